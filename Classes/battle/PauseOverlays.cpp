/*
 * Stops a battle and sets it going again, through the pause layer, the revive offer and the notice
 * dialog. The battle in use is kept in m_scene, which the button and video callbacks read later,
 * since they receive no scene of their own. A revive paid in diamonds runs at once, while a
 * video's revive is first marked on the scene as pending and carried out when play resumes. Both
 * ways end in gameReliveFunc followed by reviveEffects. The global flags isGamePause and
 * isGameRevive are shared with the rest of the battle, so each way out of an overlay has to leave
 * them right.
 */
#include "battle/PauseOverlays.h"

#include "battle/GameFaild.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/NPC.h"
#include "battle/NpcSystem.h"
#include "battle/PLAYER.h"
#include "battle/gamePauseLayer.h"
#include "data/HeroWeaponData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "ui/CommonDialogue.h"
#include "ui/SceneRegistry.h"
#include "data/GameDataTables.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

// The task types for which a revive also restarts the map's NPC.
bool npcTask(int task) { return task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION; }

MusicInterface* sound() { return MusicInterface::MusicInterfaceGetInstance(); }

template <class T>
T* seek(zge::UIWidget* root, const char* name)
{
    // A null root, an unknown name and a widget of another class all give null, so callers test
    // the result and skip what the layout lacks.
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

void restartWaveClocks()
{
    // Both marks take the same reading, so whatever is measured from them starts again at zero
    // together.
    createStartTime = millisecondNow();
    createStartTimeForTimeRule = createStartTime;
}

} // namespace

int revivePrice(int reviveCount)
{
    // offerRevive raises the count before asking, so a level that starts from 0 charges 20 first,
    // then 40, 80 and 160, and stays at 160. The 10 is reached only with a count of 0 or less.
    static const int kPrices[5] = {10, 20, 40, 80, 160};
    return kPrices[std::clamp(reviveCount, 0, 4)];
}

PauseOverlays::~PauseOverlays()
{
    // A video that ends after the battle has gone must not reach it.
    NativeTools::getInstance()->removeListenFor(this);
    // Gives back the reference initGameSceneDialogue took, if the notice was never closed.
    if (m_notice)
        m_notice->release();
}

bool PauseOverlays::paused(GameScene* s) const
{
    return s && s->getPopupLayer() && s->getPopupLayer()->getChildByTag(kPauseLayerTag);
}

void PauseOverlays::freezeClock(GameScene* s)
{
    if (s && s->gameMap)
        s->systems().tasks->pauseClock(s->gameMap);
}

void PauseOverlays::resumeClock(GameScene* s)
{
    if (s && s->gameMap)
        s->systems().tasks->resumeClock(s->gameMap);
}

// ---- pause ---------------------------------------------------------------------------------------------

void PauseOverlays::gamePause(GameScene* s)
{
    // The scene has emptied the pop-up layer, stopped the animations, the character, the clock and
    // the skill's charge.
    m_scene = s;
    zge::Layer* popup = s->getPopupLayer();
    if (!popup)
        return;
    // The callback keeps plain pointers to this object and to the scene, so both must outlive the
    // pause layer. Any choice other than kContinue leaves the battle.
    if (gamePauseLayer* layer = gamePauseLayer::create([this, s](int choice) {
            if (choice == gamePauseLayer::kContinue)
                continueGameCallback(s);
            else
                mainMenuCallback(s);
        }))
        popup->addChild(layer, 0, kPauseLayerTag);
}

void PauseOverlays::continueGameCallback(GameScene* s)
{
    m_scene = s;
    if (zge::Layer* popup = s->getPopupLayer())
        if (auto* layer = dynamic_cast<gamePauseLayer*>(popup->getChildByTag(kPauseLayerTag)))
            layer->initFunc();
    s->resumeFromPause();
    sound()->play_general_btn_pressDownEffect();
    // Comes last because it may stop the battle again or end the level, and that has to stand
    // after resumeFromPause.
    resumed(s);
}

// The cases are tested in order and the first that applies decides: a video's revive that is due,
// a video without a result, a fall still playing, an offer still standing. When none applies, play
// simply goes on.
void PauseOverlays::resumed(GameScene* s)
{
    m_scene = s;
    // A watched video's revive waits for this, whichever way play resumes.
    if (s->videoRevivePending) {
        handleADBackResult("continueGame");
        return;
    }
    // handleADBackResult clears this flag when it takes a result, so finding it set here means
    // that none has come.
    if (m_videoRequested) {
        // The video closed without its reward: the level is lost.
        m_videoRequested = false;
        s->missionFailedFunc();
        saveGameData();
        return;
    }
    if (s->heroDeathAnimating()) {
        // The death step opens the offer once the fall has played: stopping it here would leave the
        // hero on the ground for good. The next zombie to reach him stops the battle again.
        return;
    }
    if (s->heroDownOrRevivePending()) {
        // The revive offer goes on: the battle stays stopped under it.
        gameAllAnimatePause();
        isGamePause = true;
    }
}

void PauseOverlays::mainMenuCallback(GameScene* s)
{
    s->setTouchEnabled(true);
    // The director and the two flags below are global, so a stop left in them would outlast this
    // battle.
    zge::Director::getInstance()->resume();
    s->stopAllSchedule();
    isGamePause = false;
    // Leaving under a revive offer (paused from the background) must not carry its countdown along.
    isGameRevive = false;
    sound()->play_general_btn_closeEffect();
    // The same two destinations that a won level's settlement leads to.
    ui_change(modeIndex == SPECIAL_GATE_INDEX ? MQD_UI_LOGIN : MQD_UI_SELECT_GATE);
}

zge::Node* PauseOverlays::makeFailureLayer(GameScene*) { return GameFaild::create(); }

// ---- revive -------------------------------------------------------------------------------------------

bool PauseOverlays::offerRevive(GameScene* s)
{
    // Returns false only when there is no map; otherwise the battle is stopped and the offer is on
    // screen.
    m_scene = s;
    GameMap* map = s->gameMap;
    if (!map)
        return false;
    // While this is set, enemy blasts are no longer tested against the hero.
    map->heroDownFlag = true;
    // Raised before the price is looked up and held at 4, the last entry of the price table.
    map->reviveCount = std::min(map->reviveCount + 1, 4);
    s->excuteCCDirectorPause();
    isGamePause = true;
    NativeTools* native = NativeTools::getInstance();
    // The destructor takes this listener away again.
    native->addBuyListen(this, &PauseOverlays::handleADBackResult);
    // Kept in a member so that the amount charged on a tap is the amount the dialog showed.
    m_price = revivePrice(map->reviveCount);
    // Both must hold: no video has been asked for in this level yet, and one is ready to play.
    m_videoOffered = !s->videoReviveUsed && native->isVideoPrepare();
    zge::UITouchHandler ok = [this](zge::Ref* b, zge::UITouchEventType t) { reviveDialogOkCallback(b, t); };
    // Stays empty when no video can be offered, and is passed on that way.
    zge::UITouchHandler video;
    if (m_videoOffered)
        video = [this](zge::Ref* b, zge::UITouchEventType t) { reviveDialogClose(b, t); };
    s->initReviveCommonDialogueLayer(s->getHudLayer(), ok, video, m_price);
    return true;
}

void PauseOverlays::reviveEffects(GameScene* s)
{
    // Both callers run gameReliveFunc first, so the bullet display refreshed below already sees
    // the refilled weapon.
    if (s->gameMap)
        s->gameMap->handleGameSkillShortCutFull();
    s->systems().hud->bulletCapacityRefresh(s);
    isGamePause = false;
    restartWaveClocks();
    sound()->play_weapon_attack_effect("AndroidSound/revive_1.OGG");
}

void PauseOverlays::reviveDialogOkCallback(zge::Ref*, zge::UITouchEventType type)
{
    // The scene is also compared with the current one, so a tap that arrives after the battle was
    // replaced does nothing.
    GameScene* s = m_scene;
    // Only the open offer pays: a tap on the closing dialog must not charge twice.
    if (type != zge::UI_TOUCH_RELEASED || !s || !isGameRevive || gameScene != s)
        return;
    s->commonDialogueDisappear();
    s->setTouchEnabled(true);
    const int price = m_price;
    // A balance equal to the price is enough: 40 - 40 is 0 and pays, while 30 - 40 is -10 and
    // brings the notice instead.
    if (gameHistoryData.blueDiamond - price < 0) {
        isGameRevive = false;
        // With kind 1, closing the notice loses the level; see uiGameCancelButton.
        s->dialogKind = 1;
        initGameSceneDialogue(s, ReadString::getInstance()->parse("UI4_warning1"));
        freezeClock(s);
        return;
    }
    // Taken off before gameReliveFunc, whose save at the end then stores the new balance as well.
    gameHistoryData.blueDiamond -= price;
    gameReliveFunc(s, true);
    reviveEffects(s);
    char item[16];
    // The item number follows the revive count: 1 gives "24" and 4 gives "27".
    std::snprintf(item, sizeof item, "%d", s->gameMap->reviveCount + 23);
    UmengInterface::getInstance()->buy(item, s->gameMap->reviveCount, price);
}

// Starts the rewarded video, in spite of its name. The offer is closed and the flags are set
// before the video is shown, so a result that comes back during the call is already expected.
void PauseOverlays::reviveDialogClose(zge::Ref*, zge::UITouchEventType type)
{
    GameScene* s = m_scene;
    if (type != zge::UI_TOUCH_RELEASED || !s || s->videoReviveUsed || !isGameRevive || gameScene != s)
        return;
    isGameRevive = false;
    s->commonDialogueDisappear();
    // Spent by asking, not by the reward: a video that brings nothing still uses up the level's
    // one chance.
    s->videoReviveUsed = true;
    m_videoRequested = true;
    NativeTools::getInstance()->showAD(2);
}

// Works in two steps. Any text but "continueGame" is the video's reward and only marks the revive
// as pending; "continueGame", sent by resumed or by this method itself, carries it out.
void PauseOverlays::handleADBackResult(std::string text)
{
    GameScene* s = m_scene;
    if (!s || gameScene != s)
        return;
    if (text != "continueGame") {
        // Only the video this offer asked for revives, and only while its level is still on.
        if (!m_videoRequested)
            return;
        s->videoRevivePending = true;
        m_videoRequested = false;
        // Watching went through the background and its pause layer; without one (a video that
        // played in the window) nothing would be left to resume from, so the revive comes now.
        if (!paused(s))
            handleADBackResult("continueGame");
        return;
    }
    if (!s->videoRevivePending)
        return;
    // Cleared before the work, so a second "continueGame" finds nothing pending and the hero is
    // revived once per reward.
    s->videoRevivePending = false;
    // reviveDialogClose lowered this flag. It is up again while gameReliveFunc runs, which lowers
    // it itself.
    isGameRevive = true;
    s->setTouchEnabled(true);
    gameReliveFunc(s, true);
    reviveEffects(s);
}

// Puts the hero back on his feet and restarts the battle's animations, schedules and clock. `full`
// also refills the weapon in hand and adds to the saved revive total. Without a map or a hero it
// returns before changing anything.
void PauseOverlays::gameReliveFunc(GameScene* s, bool full)
{
    GameMap* map = s->gameMap;
    PLAYER* p = mqd_player;
    if (!map || !p)
        return;
    // playerMaxLife is the life left, the value that hits reduce; the upper limit is the map's
    // heroMaxLife.
    p->playerMaxLife = static_cast<int>(map->heroMaxLife);
    const int w = p->weaponId;
    if (full && w >= 0 && w < WEAPON_COUNT) {
        // The hero's own count and the per-weapon table are filled together so that they agree. A
        // weapon id outside the table is passed over by the test above.
        p->bulletNum = weaponBulletCapacityItemMax[w];
        weaponBulletCapacityItemNum[w] = weaponBulletCapacityItemMax[w];
    }
    const int task = gateGeneralData.taskType;
    if (npcTask(task))
        if (NPC* npc = NpcSystem::npcOf(map)) {
            npc->start_NPC_scheduler();
            npc->reviveStandby();
        }
    s->changeAction(PLAYER_ACTION_STAND);
    // The revive animation keeps him down (untouchable) until it ends.
    map->playerRevive();
    isGameRevive = false;
    s->initKeyPressVariable();
    if (full)
        ++gameHistoryData.reviveCount;
    gameAllAnimateResume();
    s->startGameMainLogicSchedule();
    s->systems().hud->lifeBarRefresh(s);
    // Only these two tasks have their clock set going again by a revive.
    if (task == TASK_SURVIVE_TIME || task == TASK_PROTECT_NPC)
        resumeClock(s);
    // Saved last, so the record holds the raised revive count too.
    saveGameData();
}

// ---- notice ----------------------------------------------------------------------------------------------

void PauseOverlays::initGameSceneDialogue(GameScene* s, const std::string& text)
{
    m_scene = s;
    // One notice at a time: an earlier one is taken off the scene and its reference given back
    // before the new one is made.
    if (m_notice) {
        m_notice->removeFromParent();
        m_notice->release();
        m_notice = nullptr;
    }
    zge::UIWidget* root = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&root, "UIStudio/dialogScene.json", "dialogScene.json",
                                                    "dialog_appear", "dialog_disappear", 0, 0);
    if (!dialog)
        return;
    dialog->setName("noticeDialog");
    s->addChild(dialog, 50);
    // This extra reference keeps m_notice valid even if the scene drops the dialog first. Whoever
    // clears the pointer must release it.
    dialog->retain();
    m_notice = dialog;
    if (auto* no = seek<zge::UIButton>(root, "button_no")) {
        no->addTouchEventListener(this, &PauseOverlays::uiGameCancelButton);
        no->setTitleText("  " + ReadString::getInstance()->parse("UI5_btn1"));
        no->setTitleFontName("reisereise.ttf");
        no->setTitleFontSize(18);
    }
    // A notice has a single button, so the layout's other buttons, its pictures and its number are
    // hidden.
    for (const char* hidden :
         {"button_yes", "button_yes02", "pic01", "pic02", "dialog_pic02", "diamond", "label_number"})
        if (zge::UIWidget* widget = seek<zge::UIWidget>(root, hidden))
            widget->setVisible(false);
    if (auto* word = seek<zge::UILabel>(root, "label_word")) {
        word->setText(text);
        word->setFontName("reisereise.ttf");
        word->setFontSize(32);
    }
}

void PauseOverlays::uiGameCancelButton(zge::Ref*, zge::UITouchEventType type)
{
    GameScene* s = m_scene;
    // A dialog already on its way out ignores further taps.
    if (type != zge::UI_TOUCH_RELEASED || !s || !m_notice || m_notice->isHiding())
        return;
    // Hidden before the release, so the reference still holds the dialog during this call.
    m_notice->hideCommonDlg();
    m_notice->release();
    m_notice = nullptr;
    // Kind 0 goes back to the battle and kind 1 loses the level. Any other kind just closes the
    // notice.
    if (s->dialogKind == 0) {
        isGamePause = false;
        gameAllAnimateResume();
        resumeClock(s);
    } else if (s->dialogKind == 1) {
        isGameRevive = false;
        s->missionFailedFunc();
        saveGameData();
    }
}

// ---- harness ----------------------------------------------------------------------------------------------

void PauseOverlays::writePauseState(zge::DumpWriter& w) const
{
    // Falls back to the current battle when no overlay has been used yet.
    GameScene* s = m_scene ? m_scene : gameScene;
    const GameMap* map = s ? s->gameMap : nullptr;
    w.field("reviveCount", map ? map->reviveCount : -1);
    w.key("reviveOffer");
    w.beginObject();
    const bool open = s && s->isReviveDialogOpen();
    w.field("open", open);
    // m_price keeps its value after the offer closes, so 0 is written unless the dialog is open.
    // The video field below follows the same rule.
    w.field("price", open ? m_price : 0);
    int percent = 0;
    if (open)
        if (auto* bar = seek<zge::UILoadingBar>(s->getReviveDialogRoot(), "dialog_bar01"))
            percent = bar->getPercent();
    w.field("percent", percent);
    w.field("videoAvailable", open && m_videoOffered);
    w.endObject();
    w.field("videoReviveUsed", s && s->videoReviveUsed);
    zge::Layer* popup = s ? s->getPopupLayer() : nullptr;
    w.field("failure", popup && popup->getChildByTag(kFailureLayerTag) != nullptr);
    w.field("paused", popup && popup->getChildByTag(kPauseLayerTag) != nullptr);
    w.field("notice", m_notice != nullptr);
}
