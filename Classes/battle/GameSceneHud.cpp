/*
 * Draws the battle screen's controls and readouts and carries out the presses behind them:
 * switching weapons, reloading for gold, starting the skill and pausing. build creates the
 * widgets, and the refresh methods later update or replace them from shared state such as
 * mqd_player, gameHistoryData and the per-weapon bullet counts. Buttons and keys end in the same
 * callbacks, and weapon changes meet in swapWithSlot, which exchanges the ids before it redraws
 * icons and reloads weapon data. The reload guide and the gold notice hold the battle by setting
 * isGamePause, stopping animations and freezing the task clock, so whatever ends them has to undo
 * all three.
 */
#include "battle/GameSceneHud.h"

#include "ZombileTools/GameIds.h"
#include "ZombileTools/TimeTools.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/NPC.h"
#include "battle/NpcSystem.h"
#include "battle/PLAYER.h"
#include "battle/TouchTiming.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "platform/UmengInterface.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "ui/BeginnerGuid.h"
#include "ui/CommonDialogue.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kFont = "reisereise.ttf";

// Decides whether the bullet counter, the reload hint and the reload button can appear at all; for
// other weapons drawGameSceneBulletCapacityRefresh shows none of them.
bool usesAmmunition(int weapon)
{
    return weapon == USER_ID_MACHINEGUN || weapon == USER_ID_GRENADE || weapon == USER_ID_LASER ||
           weapon == USER_ID_RPG;
}

// The range check that guards the per-weapon arrays: an id is usable as an index from 0 to
// WEAPON_COUNT - 1, so -1 and WEAPON_COUNT both fail.
bool validWeapon(int weapon) { return weapon >= 0 && weapon < WEAPON_COUNT; }

// WeaponTable holds three pictures per weapon, one for each stage, so weapon 2 at stage 1 reads
// entry 3 * 2 + 1 = 7. A stage outside 0 to 2 would run into another weapon's pictures. An id out
// of range gets the lock picture instead of reading past the table.
const char* weaponIcon(int weapon)
{
    return validWeapon(weapon) ? WeaponTable[3 * weapon + playerWeaponStage(weapon)] : "gameScene_lock.png";
}

GameMap* mapOf(GameScene* s) { return s ? s->gameMap : nullptr; }

} // namespace

// ---- building -------------------------------------------------------------------------------------------

void GameSceneHud::build(GameScene* scene)
{
    m_scene = scene;
    // Without a HUD layer or a map nothing is drawn, and the widget pointers keep what they held;
    // the code that uses them later tests for null.
    if (!scene || !scene->getHudLayer() || !scene->gameMap)
        return;
    // The spare weapons' magazines start full, as the one in hand does.
    for (int slot = 1; slot <= 3; ++slot)
        if (normalWeaponLoadItem[slot].loaded && validWeapon(spareWeapon(slot)))
            readWeaponBulletCapacityData(spareWeapon(slot));
    // Comes before the three buttons below, so the bullet refresh inside it cannot yet act on the
    // reload button created further down.
    drawGameSceneUI();
    zge::Layer* hud = scene->getHudLayer();
    const zge::Size win = scene->winSize;
    const float R = shiftRight(win.width), B = shiftDown(win.height);
    zge::Menu* menu = nullptr;
    // The drawing helper hands the new menu back through the pointer, which is reused for each
    // button. That is why the item has to be named before the next call overwrites it.
    scene->draw_buttom_on_layer_center(
        hud, &menu, "gamescene_exchange.png", nullptr, R + 900, B + 430, 10, 0,
        [this](zge::Ref* s) { GameSceneWeaponChangeShortCutCallback(s); }, nullptr, false, 1.2f);
    if (zge::MenuItem* item = itemOf(menu))
        item->setName("switchButton");
    scene->draw_buttom_on_layer_center(
        hud, &menu, "gamescene_skill_black.png", nullptr, R + 730, B + 547, 10, 0,
        [this](zge::Ref* s) { GameSceneSkillShortCutCallback(s); }, nullptr, false, 1.2f);
    if (zge::MenuItem* item = itemOf(menu))
        item->setName("skillButton");
    scene->draw_buttom_on_layer_center(
        hud, &menu, "gamescene_reload_button.png", nullptr, R + 780, B + 440, 10, 0,
        [this](zge::Ref* s) { GameSceneAddWeaponBulletCallback(s); }, nullptr, false, 1.2f);
    // Kept so that the ammunition display can show and hide the button. It starts out visible, and
    // the refresh that ends this method is what hides it while there are bullets left.
    m_reloadButton.reset(menu);
    if (zge::MenuItem* item = itemOf(menu))
        item->setName("reloadButton");
    // Shown by the ammunition display once the magazine is empty.
    drawGameSceneBulletCapacityRefresh(false);
}

// Returns the first child of a one-button menu, or null when the menu is missing, empty or starts
// with something other than a menu item. Callers test the result before naming it.
zge::MenuItem* GameSceneHud::itemOf(zge::Menu* menu) const
{
    if (!menu || menu->getChildren().empty())
        return nullptr;
    return dynamic_cast<zge::MenuItem*>(menu->getChildren().front());
}

void GameSceneHud::drawGameSceneUI()
{
    GameScene* s = m_scene;
    zge::Layer* hud = s->getHudLayer();
    const float W = s->winSize.width;
    zge::Menu* menu = nullptr;
    // The frame around the weapon in hand is drawn as a button for its looks; its callback is
    // empty, so a press does nothing.
    s->draw_buttom_on_layer_center(hud, &menu, "gamescene_red.png", nullptr, 74, 78, 10, 0, zge::MenuCallback());
    if (zge::MenuItem* item = itemOf(menu))
        item->setName("weaponFrame");
    static const float kSlotX[3] = {168, 255, 341};
    for (int slot = 1; slot <= 3; ++slot) {
        // Each spare slot gets its own callback, because the press has to say which slot to swap
        // with the weapon in hand.
        zge::MenuCallback cb;
        if (slot == 1)
            cb = [this](zge::Ref* r) { GameSceneBeiyongStickClickCallback(r); };
        else if (slot == 2)
            cb = [this](zge::Ref* r) { GameSceneBeiyongMschineClickCallback(r); };
        else
            cb = [this](zge::Ref* r) { GameSceneBeiyongGrenadeClickCallback(r); };
        s->draw_buttom_on_layer_center(hud, &menu, "gamescene_blue.png", nullptr, kSlotX[slot - 1], 97, 10, 0, cb);
        if (zge::MenuItem* item = itemOf(menu))
            item->setName("spareSlot" + std::to_string(slot));
    }
    drawUIStudioHpAnimateShow();
    drawGameScenePartRefresh();

    const float R = shiftRight(W), B = shiftDown(s->winSize.height);
    m_reloadHint.reset(
        BoneSprite::CreateSpriteSpine("spineAnimate/reload_2.json", "spineAnimate/reload_2.atlas", 0, 0));
    // The hint sits on the same spot as the reload button but at z 11, one above the button's 10,
    // so it is drawn over it.
    if (m_reloadHint) {
        m_reloadHint->setName("reloadHint");
        m_reloadHint->SetDelay(1000);
        m_reloadHint->SetAction("animation", false, false);
        m_reloadHint->SetPosition(R + 780, B + 440);
        hud->addChild(m_reloadHint.get(), 11);
    }
    // Hides the hint that was just created, unless the weapon in hand really is out of bullets.
    drawGameSceneBulletCapacityRefresh(false);

    zge::Sprite* gold = nullptr;
    s->draw_sprite_center(hud, &gold, "gamescene_money.png", W - 130, 64, 10);
    if (gold)
        gold->setName("goldIcon");
    zge::Label* label = nullptr;
    s->met_font_draw_on_layer(hud, &label, std::to_string(gameHistoryData.goldMoney).c_str(), W - 195, 48, false, false,
                              30, 10, 0, kFont);
    if (label) {
        label->setAnchorPoint(zge::Vec2(0, 0.5f));
        label->setName("goldCount");
    }
    // Held so that refreshDrawGoldCoin can rewrite the text in place; with no label the refresh
    // simply does nothing.
    m_goldLabel.reset(label);
    s->draw_buttom_on_layer_center(hud, &menu, "gameScene_pause.png", nullptr, W - 45, 58, 10, 0,
                                   [this](zge::Ref* r) { GameScenePauseClickCallback(r); });
    if (zge::MenuItem* item = itemOf(menu))
        item->setName("pauseButton");
}

void GameSceneHud::drawUIStudioHpAnimateShow()
{
    zge::Layer* hud = m_scene->getHudLayer();
    m_hpGroup.reset(zge::UITouchGroup::create());
    m_hpGroup->setName("hp");
    m_hpRoot.reset(zge::UILayoutReader::widgetFromJsonFile("UIStudio/hp.json"));
    // The bar takes no touches: the joystick and the buttons lie under its window-wide root.
    m_hpRoot->setTouchEnabled(false);
    // Moves the bar with the window height, measured against 640: at 640 the offset is 0, at 720
    // it is 0.125 * 560 = 70.
    m_hpGroup->setPositionY((m_scene->winSize.height / 640.f - 1.f) * 560.f);
    m_hpGroup->addWidget(m_hpRoot.get());
    hud->addChild(m_hpGroup.get(), 9);
    if (auto* bar = dynamic_cast<zge::UILoadingBar*>(m_hpRoot->seekWidgetByName("hp_blood")))
        bar->setPercent(100);
    // Remembers where the layout put the light at full life. refreshUIStudioHpAnimate measures
    // from this fixed point, so repeated refreshes do not add up.
    if (zge::UIWidget* light = m_hpRoot->seekWidgetByName("hp_light"))
        m_hpLightX = light->getPositionX();
}

// Brings the life display in line with the hero's life, on the hero's own bar or, for the three
// escort tasks, on the escort's bar.
void GameSceneHud::refreshUIStudioHpAnimate()
{
    const int task = gateGeneralData.taskType;
    // On escort levels the hero's life is the escort's, shown on the escort's own bar: at once, or
    // the blow that kills him would leave it standing (his own refresh stops with the battle).
    if (task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION) {
        if (NPC* npc = mqd_player ? NpcSystem::npcOf(m_scene ? m_scene->gameMap : nullptr) : nullptr)
            npc->update_NpcHole(static_cast<float>(mqd_player->playerMaxLife));
        return;
    }
    if (!m_hpRoot || !mqd_player || !mapOf(m_scene))
        return;
    const float maxLife = m_scene->gameMap->heroMaxLife;
    // playerMaxLife serves here as the life left and heroMaxLife as the full amount. A full amount
    // of 0 counts as an empty bar rather than dividing by zero, and the clamp keeps overkill or
    // extra life within 0 to 1.
    float r = maxLife > 0 ? static_cast<float>(mqd_player->playerMaxLife) / maxLife : 0.f;
    r = std::clamp(r, 0.f, 1.f);
    if (auto* bar = dynamic_cast<zge::UILoadingBar*>(m_hpRoot->seekWidgetByName("hp_blood")))
        bar->setPercent(static_cast<int>(r * 100));
    if (zge::UIWidget* light = m_hpRoot->seekWidgetByName("hp_light")) {
        // The light follows the end of the bar over 256 units. With 50 of 200 life left r is 0.25,
        // the bar shows 25 percent and the light stands 2 * (128 - 32) = 192 to the left of its
        // full position. At zero life it is hidden.
        light->setPositionX(m_hpLightX - 2 * (128 - 128 * r));
        light->setVisible(r > 0);
    }
}

void GameSceneHud::refreshDrawGoldCoin()
{
    if (m_goldLabel)
        m_goldLabel->setString(std::to_string(gameHistoryData.goldMoney));
}

// Redraws the icon in hand and the three spare icons from the current ids. It must run after the
// ids change, as swapWithSlot does, or the old pictures would stay.
void GameSceneHud::drawGameScenePartRefresh()
{
    zge::Layer* hud = m_scene->getHudLayer();
    // Takes the old sprite off the layer before drawing the new one, so that refreshes do not pile
    // icons on top of each other. The held pointer is reset even when drawing gives nothing, so it
    // cannot keep pointing at the removed icon.
    auto replace = [this, hud](zge::RefPtr<zge::Sprite>& held, const char* frame, float x, float y, float scale,
                               float rotation, const std::string& name) {
        if (held && held->getParent())
            held->removeFromParent();
        zge::Sprite* icon = nullptr;
        m_scene->draw_sprite_center(hud, &icon, frame, x, y, 10);
        if (icon) {
            icon->setScale(scale);
            icon->setRotation(rotation);
            icon->setName(name);
        }
        held.reset(icon);
    };
    replace(m_weaponIcon, weaponIcon(mqd_player ? mqd_player->weaponId : 0), 74, 78, 0.6f, 50, "weaponIcon");
    static const float kSlotX[3] = {168, 255, 341};
    for (int slot = 1; slot <= 3; ++slot) {
        // A slot shows its weapon when it is both loaded and holds a valid id; otherwise the lock
        // is drawn upright and at full size, not tilted and shrunk like a weapon.
        const bool loaded = normalWeaponLoadItem[slot].loaded && validWeapon(spareWeapon(slot));
        const std::string name = "spareIcon" + std::to_string(slot);
        if (loaded)
            replace(m_slotIcon[slot - 1], weaponIcon(spareWeapon(slot)), kSlotX[slot - 1], 97, 0.5f, 50, name);
        else
            replace(m_slotIcon[slot - 1], "gameScene_lock.png", kSlotX[slot - 1], 97, 1.f, 0, name);
    }
}

// Refreshes the ammunition display and, while the reload guide is still undone, opens that guide
// when the magazine is empty. The guide counts as done once a reload has been paid for in
// GameSceneAddWeaponBulletCallback, which also releases the hold set here.
void GameSceneHud::bulletCapacityRefresh(GameScene* scene)
{
    m_scene = scene;
    PLAYER* p = mqd_player;
    if (p && p->bulletNum <= 0 && !beginnerGuideData.bulletAddBeginnerGuide && mapOf(m_scene)) {
        // The first empty magazine ever: the battle waits on the reload button.
        const zge::Size win = m_scene->winSize;
        const float R = shiftRight(win.width);
        // Shifts the guide's cut-out on windows taller than 640: a height of 720 gives 0.125 * 120
        // = 15, so the cut-out starts at y 455. Lower windows keep 440.
        const float e = win.height > 640 ? (win.height / 640.f - 1.f) * 120.f : 0.f;
        m_scene->gameMap->holdFlag = true;
        isGamePause = true;
        // Clears an overlay already standing under this tag first, so a repeated refresh replaces
        // the guide instead of stacking a second one.
        m_scene->removeChildByTag(kTutorialOverlayTag);
        if (BeginnerGuid* guide = BeginnerGuid::create(
                "gamescene_reload_button.png", zge::Rect(R + 780, 440 + e, 114, 114), 0, 7, R + 780, 1.1f, 1.1f))
            m_scene->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
        gameAllAnimatePause();
        m_scene->gameMap->freezeTaskClock();
    }
    drawGameSceneBulletCapacityRefresh(false);
}

// With consume set, takes one bullet and goes through bulletCapacityRefresh, which calls back here
// with consume false; the recursion therefore ends after one round. With consume false it redraws
// the counter, the hint and the button without changing any count.
void GameSceneHud::drawGameSceneBulletCapacityRefresh(bool consume)
{
    PLAYER* p = mqd_player;
    if (!p || !m_scene)
        return;
    const int w = p->weaponId;
    if (consume) {
        // The count lives in two places, on the player for the weapon in hand and in the
        // per-weapon table. Both drop together, because changeMyWeapon reads the table when the
        // weapon comes back into the hand. Neither goes below 0.
        p->bulletNum = std::max(0, p->bulletNum - 1);
        if (validWeapon(w))
            weaponBulletCapacityItemNum[w] = std::max(0, weaponBulletCapacityItemNum[w] - 1);
        bulletCapacityRefresh(m_scene);
        return;
    }
    if (m_bulletLabel && m_bulletLabel->getParent())
        m_bulletLabel->removeFromParent();
    // Stays null for a weapon without ammunition, which writeState then reports as no counter.
    m_bulletLabel.reset();
    bool empty = false;
    if (usesAmmunition(w)) {
        zge::Label* label = nullptr;
        m_scene->met_font_draw_on_layer(m_scene->getHudLayer(), &label, std::to_string(p->bulletNum).c_str(), 74, 84,
                                        false, false, 18, 11, 0, kFont);
        if (label)
            label->setName("bulletCount");
        m_bulletLabel.reset(label);
        empty = p->bulletNum < 1;
    }
    if (m_reloadHint)
        m_reloadHint->setVisible(empty);
    if (m_reloadButton)
        m_reloadButton->setVisible(empty);
}

// ---- weapons ----------------------------------------------------------------------------------------------

int& GameSceneHud::spareWeapon(int slot)
{
    GameMap* m = m_scene->gameMap;
    return slot == 1 ? m->spareWeapon1 : slot == 2 ? m->spareWeapon2 : m->spareWeapon3;
}

// Also true when there is no hero, so a caller that has passed this test may use mqd_player.
bool GameSceneHud::heroDying() const { return !mqd_player || mqd_player->actionState == PLAYER_ACTION_DEAD; }

// Clears the way for a weapon switch and tells whether it may go on. It is more than a test: it
// stops continuous fire and empties the bullet lists. Callers run it before their other
// conditions, so those effects happen even if a later condition turns the switch down.
bool GameSceneHud::isResetCurrentStateSuccessful()
{
    if (isDoubleTouch())
        return false;
    GameMap* map = m_scene->gameMap;
    m_scene->setContinuousFire(false, false);
    const int w = mqd_player->weaponId;
    // The list is emptied before the weapon is checked, so the refused press is what removes the
    // shot; the next press finds the list empty and passes.
    if (!map->bulletArray.empty()) {
        map->bulletArray.clear();
        // A grenade, laser or rocket still in the air is let go first; the next press switches.
        if (w == USER_ID_GRENADE || w == USER_ID_LASER || w == USER_ID_RPG)
            return false;
    }
    if (!map->bulletEndArray.empty())
        map->bulletEndArray.clear();
    // Recorded while the hand still holds the old weapon; after the swap that id would be in a
    // spare slot.
    map->weaponBeforeSwitch = w;
    return true;
}

// Drops the attack state left from the previous weapon, so that a held attack or half a combo does
// not carry over to the new one.
void GameSceneHud::initChangeWeaponKeyPressVariable()
{
    GameScene* s = m_scene;
    s->comboBusy = false;
    s->attackKeyDown = false;
    s->comboStep1Ready = true;
    s->setContinuousFire(false, false);
    // The move lock stays when both direction keys are down, and is lifted in every other case.
    if (!(s->leftKeyDown && s->rightKeyDown))
        s->moveLock = false;
}

void GameSceneHud::GameSceneLaserRepairBug()
{
    if (mqd_player && mqd_player->weaponId == USER_ID_LASER)
        m_scene->laserRepair = true;
}

// Reloads everything that depends on the weapon in hand. The new id must already be in
// p->weaponId, since the frame table, the player's change and the bullet count are all looked up
// by it.
void GameSceneHud::changeMyWeapon()
{
    GameMap* map = m_scene->gameMap;
    PLAYER* p = mqd_player;
    map->clearAllContainer();
    GameMap::initWeaponLoadItem();
    initPlayerWeaponLuaData(heroWeaponFrameTableName(p->roleId, p->weaponId));
    p->player_change_weapon(p->roleId, p->weaponId, map, m_scene->leftKeyDown || m_scene->rightKeyDown);
    // Takes up the weapon's own count again, so a magazine left at 4 bullets comes back with 4 and
    // switching is no free reload.
    p->bulletNum = weaponBulletCapacityItemNum[p->weaponId];
    continuPressed = p->weaponId == USER_ID_MACHINEGUN;
}

// Exchanges the weapon in hand with the one in the slot: hand 3 and slot 5 become hand 5 and slot
// 3. The steps after the exchange read the new ids, so the order matters. It checks nothing
// itself; the caller makes sure the slot holds a usable weapon.
void GameSceneHud::swapWithSlot(int slot)
{
    std::swap(mqd_player->weaponId, spareWeapon(slot));
    drawGameScenePartRefresh();
    changeMyWeapon();
    drawGameSceneBulletCapacityRefresh(false);
}

void GameSceneHud::spareSlotPressed(int slot)
{
    if (!m_scene || !mapOf(m_scene) || !mqd_player)
        return;
    // The loaded test comes before the id test and both before the swap, so an empty slot can
    // never put an invalid id into the hand.
    if (!isResetCurrentStateSuccessful() || m_scene->gameMap->skillRunning || heroDying() ||
        !normalWeaponLoadItem[slot].loaded || !validWeapon(spareWeapon(slot)))
        return;
    swapWithSlot(slot);
    initChangeWeaponKeyPressVariable();
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/change.OGG");
}

void GameSceneHud::GameSceneWeaponChangeShortCutCallback(zge::Ref*)
{
    if (!m_scene || !mapOf(m_scene) || !mqd_player)
        return;
    GameMap* map = m_scene->gameMap;
    if (!isResetCurrentStateSuccessful() || map->skillRunning || map->loadedSlotCount <= 1 || heroDying())
        return;
    // The cursor walks from 1 to loadedSlotCount - 1, as the count includes the weapon in hand;
    // this relies on the spare slots being filled from 1 without gaps. With three weapons, A in
    // hand and B and C spare, presses swap with slots 1, 2, 1 and bring up B, C and then A again.
    ++map->slotCursor;
    if (map->slotCursor % map->loadedSlotCount == 0)
        map->slotCursor = 1;
    swapWithSlot(map->slotCursor);
    initChangeWeaponKeyPressVariable();
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/change.OGG");
    weaponSwitchGuideDone();
}

// Ends the weapon switch guide after the first switch on the level with index 1, provided the
// level before it is passed and this one is not. The flag is saved before the battle is released,
// and once set it makes later switches return early.
void GameSceneHud::weaponSwitchGuideDone()
{
    if (tollGateIdIndex != 1 || !gameHistoryData.gateData[0].passed || gameHistoryData.gateData[1].passed ||
        beginnerGuideData.weaponExchangeBeginnerGuide)
        return;
    beginnerGuideData.weaponExchangeBeginnerGuide = 1;
    saveBeginnerGuideData();
    GameMap* map = m_scene->gameMap;
    map->holdFlag = false;
    isGamePause = false;
    gameAllAnimateResume();
    map->unfreezeTaskClock();
    map->readyFinish();
    UmengInterface::getInstance()->onEvent("first_stage2_change");
}

// ---- reload ---------------------------------------------------------------------------------------------

void GameSceneHud::GameSceneAddWeaponBulletCallback(zge::Ref*)
{
    PLAYER* p = mqd_player;
    // heroDying covers a missing hero, so it has to stand before the read of p->weaponId.
    if (!m_scene || !mapOf(m_scene) || heroDying() || !validWeapon(p->weaponId))
        return;
    const int w = p->weaponId;
    // Only the missing bullets are paid for: with 30 of 40 left at a price of 2, the cost is 10 *
    // 2 = 20. At 20 gold the reload is refused, at 21 it goes through and leaves 1.
    const int missing = weaponBulletCapacityItemMax[w] - weaponBulletCapacityItemNum[w];
    const int cost = missing * weaponBulletPerItemPrice[w];
    m_scene->reloadCost = cost;
    // The gold must stay above zero: exactly enough is not enough.
    if (gameHistoryData.goldMoney - cost <= 0) {
        isGamePause = true;
        gameAllAnimatePause();
        // Kind 0 tells goldNoticeButton that the battle was held for this notice and has to go on
        // when it closes.
        m_scene->dialogKind = 0;
        openGoldNotice(ReadString::getInstance()->parse("UI4_warning2"));
        m_scene->gameMap->freezeTaskClock();
        return;
    }
    // A full magazine skips the payment, the save and the guide; the sound below plays either way.
    if (weaponBulletCapacityItemNum[w] < weaponBulletCapacityItemMax[w]) {
        gameHistoryData.goldMoney -= cost;
        refreshDrawGoldCoin();
        saveGameData();
        // The table and the player's own count are filled together, as they are lowered together
        // when firing.
        weaponBulletCapacityItemNum[w] = weaponBulletCapacityItemMax[w];
        p->bulletNum = weaponBulletCapacityItemMax[w];
        drawGameSceneBulletCapacityRefresh(false);
        // Indexed by weapon id; a null entry means the purchase is not reported for that weapon.
        static const char* const kItem[WEAPON_COUNT] = {nullptr, "0", nullptr, nullptr, nullptr, "1", "2", nullptr};
        if (kItem[w])
            UmengInterface::getInstance()->buy(kItem[w], missing, cost);
        // The first paid reload completes the guide opened by bulletCapacityRefresh and undoes its
        // hold: the flag, the pause, the animations and the task clock.
        if (!beginnerGuideData.bulletAddBeginnerGuide) {
            beginnerGuideData.bulletAddBeginnerGuide = 1;
            saveBeginnerGuideData();
            m_scene->gameMap->holdFlag = false;
            isGamePause = false;
            gameAllAnimateResume();
            m_scene->gameMap->unfreezeTaskClock();
            UmengInterface::getInstance()->onEvent("first_reload");
        }
    }
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/reload.OGG");
}

// Shows a one-button message, taking away an earlier one first. The dialog layout is shared, so
// the parts this notice does not use are hidden rather than left out.
void GameSceneHud::openGoldNotice(const std::string& text)
{
    if (m_notice && m_notice->getParent())
        m_notice->removeFromParent();
    zge::UIWidget* root = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&root, "UIStudio/dialogScene.json", "dialogScene.json",
                                                    "dialog_appear", "dialog_disappear", 0, 0);
    m_notice.reset(dialog);
    m_noticeRoot.reset(root);
    m_noticeText = text;
    if (!dialog || !root)
        return;
    dialog->setName("goldNotice");
    m_scene->addChild(dialog, 50);
    if (auto* no = dynamic_cast<zge::UIButton*>(root->seekWidgetByName("button_no"))) {
        no->setTitleText("  " + ReadString::getInstance()->parse("UI5_btn1"));
        no->setTitleFontName(kFont);
        no->setTitleFontSize(18);
        no->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { goldNoticeButton(s, t); });
    }
    for (const char* hidden :
         {"button_yes", "button_yes02", "pic01", "pic02", "dialog_pic02", "diamond", "label_number"})
        if (zge::UIWidget* w = root->seekWidgetByName(hidden))
            w->setVisible(false);
    if (auto* word = dynamic_cast<zge::UILabel*>(root->seekWidgetByName("label_word"))) {
        word->setText(text);
        word->setFontName(kFont);
        word->setFontSize(32);
    }
}

// Closes the notice when the button is let go; the other touch phases do nothing. As m_notice is
// null afterwards, a second release is ignored and cannot resume the battle twice.
void GameSceneHud::goldNoticeButton(zge::Ref*, zge::UITouchEventType type)
{
    if (type != zge::UI_TOUCH_RELEASED || !m_notice)
        return;
    // The dialog has to be told to hide before the pointer is reset, since nothing can be called
    // through it afterwards.
    m_notice->hideCommonDlg();
    m_notice.reset();
    m_noticeRoot.reset();
    m_noticeText.clear();
    if (m_scene->dialogKind == 0) {
        isGamePause = false;
        gameAllAnimateResume();
        if (m_scene->gameMap)
            m_scene->gameMap->unfreezeTaskClock();
    }
    // Cleared after the test above, so the kind of this notice does not linger once it is closed.
    m_scene->dialogKind = -1;
}

// ---- skill and pause ---------------------------------------------------------------------------------------

void GameSceneHud::GameSceneSkillShortCutCallback(zge::Ref*)
{
    if (!m_scene || !mapOf(m_scene) || !mqd_player)
        return;
    GameMap* map = m_scene->gameMap;
    PLAYER* p = mqd_player;
    // A skill needs a completed charge, none already running and a living hero.
    if (map->skillRunning || !map->skillCharged || heroDying())
        return;
    // During the first level's skill guide this press is the one the battle may be waiting for.
    // waitingSkillPress is cleared with the hold, so the battle is released once.
    if (!gameHistoryData.gateData[0].passed && beginnerGuideData.skillBeginnerGuide == 1) {
        if (map->waitingSkillPress) {
            map->waitingSkillPress = false;
            map->holdFlag = false;
            isGamePause = false;
            gameAllAnimateResume();
        }
        UmengInterface::getInstance()->onEvent("first_stage1_skill");
    }
    if (m_scene->skillActive)
        return;
    p->playerSpecialWeaponID = heroSpecialWeaponId(p->roleId);
    map->skillRunning = true;
    // Charging starts again with the skill; a charge that completes while it runs stays complete.
    map->skillCharged = false;
    m_scene->skillStartTime = millisecondNow();
    map->removeSkillCutIcon();
    map->gameSkillSlotDraw(static_cast<float>(skillAttr.continueTime / 1000));
    // Brings the hero's special weapon into the hand when it sits in a spare slot. If it is
    // neither in hand nor in a loaded slot, the skill runs with the current weapon.
    if (p->weaponId != p->playerSpecialWeaponID) {
        for (int slot = 1; slot <= 3; ++slot)
            if (normalWeaponLoadItem[slot].loaded && spareWeapon(slot) == p->playerSpecialWeaponID) {
                swapWithSlot(slot);
                // Must stop here: after the swap the slot holds the former weapon, and the search
                // is over.
                break;
            }
    }
    map->handleGameSkillShortCutUI(static_cast<float>(skillAttr.coldTime / 1000));
    m_scene->skillActive = true;
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/player_skill.OGG");
}

void GameSceneHud::GameScenePauseClickCallback(zge::Ref*)
{
    if (!m_scene || !mapOf(m_scene))
        return;
    MusicInterface::MusicInterfaceGetInstance()->play_general_btn_pressDownEffect();
    // As the Back key: a running battle pauses, a paused one goes on. A guide or a dialog holding the
    // battle is left to finish.
    if (mainGameSceneIndex == 0 && !isGamePause) {
        m_scene->gamePause();
        mainGameSceneIndex = 1;
    } else if (mainGameSceneIndex == 1) {
        m_scene->resumeFromPause();
        m_scene->systems().overlays->resumed(m_scene);
    }
}

// ---- keys ----------------------------------------------------------------------------------------------

bool GameSceneHud::key(GameScene* scene, const std::string& name, bool down)
{
    // The values also index kGuidePicture below, so both have to keep the same order.
    enum { kNone, kSwitch, kReload, kSkill, kPause } role = kNone;
    if (name == "Q" || name == "PadSwitch")
        role = kSwitch;
    else if (name == "R" || name == "PadReload")
        role = kReload;
    else if (name == "K" || name == "PadSkill")
        role = kSkill;
    else if (name == "P" || name == "PadPause")
        role = kPause;
    if (role == kNone)
        return false;
    m_scene = scene;
    if (!down) {
        // Forgetting the key on release is what lets its next press act again.
        m_heldKeys.erase(name);
        return true;
    }
    if (!m_heldKeys.insert(name).second)
        return true; // the key's own repeat
    // While a guide is open only the key of the button it points at acts, and takes the guide away
    // as a tap in its cut-out would.
    static const char* const kGuidePicture[] = {"", "gamescene_exchange.png", "gamescene_reload_button.png",
                                                "gamescene_skill_black.png", ""};
    if (auto* guide = dynamic_cast<BeginnerGuid*>(scene->getChildByTag(kTutorialOverlayTag))) {
        if (!guide->getStencil() || guide->getStencil()->getFrameName() != kGuidePicture[role])
            return true;
        // The overlay goes before the callback runs, so a guide opened as a result of the press
        // would not be removed with it.
        scene->removeChildByTag(kTutorialOverlayTag);
    }
    switch (role) {
    case kSwitch: GameSceneWeaponChangeShortCutCallback(nullptr); break;
    // A hidden button cannot be tapped, so its key must not work either; otherwise it would refill
    // a magazine that is not yet empty.
    case kReload:
        if (m_reloadButton && m_reloadButton->isVisible())
            GameSceneAddWeaponBulletCallback(nullptr);
        break;
    case kSkill: GameSceneSkillShortCutCallback(nullptr); break;
    default: GameScenePauseClickCallback(nullptr);
    }
    return true;
}

// ---- pause list and harness -----------------------------------------------------------------------------

void GameSceneHud::listAnimatedSprites(std::vector<BoneSprite*>& out)
{
    if (m_reloadHint && m_reloadHint->isVisible())
        out.push_back(m_reloadHint.get());
}

// Writes the HUD as one object under the key "hud", or null when there is no scene or map. Values
// come from the widgets where possible, so the output tells what is on screen and not just what
// the game data holds.
void GameSceneHud::writeState(zge::DumpWriter& w) const
{
    w.key("hud");
    if (!m_scene || !m_scene->gameMap) {
        w.null();
        return;
    }
    const GameMap* map = m_scene->gameMap;
    w.beginObject();
    // The numbers as the labels show them (no counter: null).
    w.field("gold", m_goldLabel ? std::atoi(m_goldLabel->getString().c_str()) : 0);
    if (m_bulletLabel)
        w.field("bullets", std::atoi(m_bulletLabel->getString().c_str()));
    else {
        w.key("bullets");
        w.null();
    }
    w.key("slots");
    w.beginArray();
    // Entry 0 is the weapon in hand, with -1 when there is no hero, and entries 1 to 3 are the
    // spare slots.
    for (int i = 0; i < 4; ++i) {
        const int weapon = i == 0 ? (mqd_player ? mqd_player->weaponId : -1)
                                  : (i == 1   ? map->spareWeapon1
                                     : i == 2 ? map->spareWeapon2
                                              : map->spareWeapon3);
        w.beginObject();
        w.field("weaponId", weapon);
        w.field("loaded", normalWeaponLoadItem[i].loaded != 0);
        w.endObject();
    }
    w.endArray();
    w.field("slotCursor", map->slotCursor);
    w.field("loadedSlotCount", map->loadedSlotCount);
    w.field("reloadHint", m_reloadHint && m_reloadHint->isVisible());
    w.field("reloadButton", m_reloadButton && m_reloadButton->isVisible());
    w.field("skillCharged", map->skillCharged);
    double remaining = 0;
    // Without a charge icon the remaining time is 0. A paused charge reports its stored rest; a
    // running one subtracts the time passed, turned from milliseconds into seconds: a duration of
    // 20 begun 5000 ms ago leaves 15. A charge past its end is held at 0.
    if (map->skillChargeIcon) {
        remaining = map->chargePaused
                        ? map->chargeRemaining
                        : map->chargeDuration - elapsedMs(millisecondNow(), map->chargeStartTime) / 1000.0;
        remaining = std::max(0.0, remaining);
    }
    w.field("chargeRemaining", remaining);
    w.field("notice", m_noticeText);
    if (m_hpRoot)
        if (auto* bar = dynamic_cast<zge::UILoadingBar*>(m_hpRoot->seekWidgetByName("hp_blood")))
            w.field("lifePercent", bar->getPercent());
    w.endObject();
}
