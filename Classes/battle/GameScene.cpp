/*
 * Runs one battle as a scene layer: it builds the map and the HUD, turns held keys into movement
 * and fire, and leads the fight to victory or defeat. GameScene_act moves hero and map and fires
 * the machine gun, while GameScene_update resolves hits, enemies, bullets and tasks through the
 * BattleSystems object. Both return at once while isGamePause is set. A win goes through gameOver
 * and GameScene_win_game to the settlement layer; a death goes through GameScene_player_dead to
 * the settlement, a revive offer or the failure countdown.
 */
#include "battle/GameScene.h"

#include "ZombileTools/GameIds.h"
#include "saves/GameData.h"
#include "battle/Enemy.h"
#include "battle/GameMap.h"
#include "battle/HRocker.h"
#include "data/HeroWeaponData.h"
#include "data/LuaDataMgr.h"
#include "present/MusicInterface.h"
#include "battle/PLAYER.h"
#include "battle/ScoreSettle.h"
#include "saves/PhysicalForce.h"
#include "data/ReadString.h"
#include "ZombileTools/TimeTools.h"
#include "data/TollGateData.h"
#include "battle/TouchTiming.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/Log.h"
#include "zge/Scene.h"

#include <algorithm>
#include <iterator>


namespace {

const char* const kVictoryText = "恭喜你，顺利过关！！";

} // namespace

bool GameScene::isLongContinuePress(int ms) const
{
    // Across the clock's wrap too; a press "in the future" (clock set back) has not been held.
    return elapsedMs(millisecondNow(), m_attackPressTime) >= ms;
}

// The stop request is kept, not acted on here: resolveHeroAttacks stands the hero up once the
// running swing reaches its last frame.
void GameScene::setContinuousFire(bool on, bool stopRequest)
{
    m_continuousFireOn = on;
    m_continuousStopRequest = stopRequest;
}

BattleSystems& GameScene::systems()
{
    if (!m_systems)
        m_systems = makeBattleSystems(this);
    return *m_systems;
}

// ---- creation ------------------------------------------------------------------------------------------

GameScene* GameScene::create() { return zge::createNode<GameScene>(); }

zge::Scene* GameScene::scene()
{
    zge::Scene* s = zge::Scene::create();
    s->setName("GameScene");
    GameScene* layer = create();
    // Set before the map is made, because map code such as makeChargeIcon finds the scene through
    // this global.
    gameScene = layer;
    s->addChild(layer, 0, kSceneLayerTag);
    GameMap* map = GameMap::create();
    map->setPosition(GameMap::m_mapOffset);
    layer->gameMap = map;
    map->setSystems(&layer->systems());
    layer->addChild(map);
    return s;
}

// Registered with the scene; nothing calls them.
void GameScene::GameScene_dialog_callback(uint8_t) {}
void GameScene::GameScene_progress_callback(uint8_t) {}

GameScene::~GameScene()
{
    if (gameMap)
        gameMap->setSystems(nullptr);  // the map may be held a little longer than the scene
    // Cleared only if it still names this scene: a new battle may have put its own layer there
    // before this one is destroyed.
    if (gameScene == this)
        gameScene = nullptr;
}

bool GameScene::init()
{
    if (!ParentScene::init())
        return false;
    setName("GameScene");
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    LuaDataMgr::getInstance()->loadAllLua();
    initKeyPressVariable();
    comboStep2Ready = false;  // a fresh battle starts at the first combo step only
    // isGamePause outlives a scene. A finished battle leaves it true, and both frame callbacks of
    // the next one would return at once if it weren't lowered here.
    isGamePause = false;
    dialogKind = -1;
    winSize = zge::Director::getInstance()->getWinSize();
    m_hitStarted = false;
    m_continuousFireOn = false;
    m_continuousStopRequest = false;
    m_attackPressTime = 0;
    isThrowGrenade = false;
    whitenTickCount = 0;
    successAnim = nullptr;
    m_gameOverLatch = false;
    scoreSettleIndex = {};
    PLAYER::shared()->setPlayerHitLock(false);
    static const char* const kLabels[8] = {"stage_label0", "stage_label1", "stage_label2", "stage_label6",
                                           "stage_label7", "stage_label5", "stage_label3", "stage_label4"};
    for (int i = 0; i < 8; ++i) {
        // The order is that of the table, not of the label numbers: index 3 holds stage_label6.
        // Indexes 5 to 7 get a leading space.
        std::string text = ReadString::getInstance()->parse(kLabels[i]);
        taskLabelText[i] = i < 5 ? text : " " + text;
    }
    startGameMainLogicSchedule();
    return true;
}

void GameScene::onEnter()
{
    ParentScene::onEnter();
    start();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    sceneStartTime = millisecondNow();
    placeHud();
    MusicInterface::MusicInterfaceGetInstance()->play_general_music("AndroidSound/bg_stage1.OGG");
}

void GameScene::onExit()
{
    ParentScene::onExit();
    zge::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    if (gameScene == this)
        gameScene = nullptr;  // nothing reaches a battle that has left the stage
}

// ---- what the application and the base scene reach ---------------------------------------------------

void GameScene::gamePause()
{
    // Emptied before overlays->gamePause, so that whatever this call may put on the popup layer
    // isn't swept away.
    if (zge::Layer* popup = getPopupLayer())
        popup->removeAllChildren();
    gameAllAnimatePause();
    systems().overlays->gamePause(this);
    if (gameMap) {
        if (gameMap->npc)
            gameMap->npc->pause();
        systems().tasks->pauseClock(gameMap);
        // The charge runs as an action on its icon and the task clock in its own system;
        // isGamePause alone stops neither of them.
        gameMap->handleGameSkillShortCutPause();
    }
    isGamePause = true;
    m_pauseRaised = true;
}

void GameScene::resumeFromPause()
{
    if (gameMap) {
        systems().tasks->resumeClock(gameMap);
        if (gameMap->npc)
            gameMap->npc->resume();
        gameMap->handleGameSkillShortCutResume();
    }
    createStartTime = millisecondNow();
    createStartTimeForTimeRule = createStartTime;
    gameAllAnimateResume();
    if (zge::Layer* popup = getPopupLayer()) {
        popup->removeChildByTag(kPauseLayerTag);
        popup->removeAllChildren();
    }
    isGamePause = false;
    m_pauseRaised = false;
    mainGameSceneIndex = 0;
}

// Wider than heroFallen: besides a dead hero it covers an open revive dialog and a revive still
// pending from a video. Despite its name, playerMaxLife is tested here and below as the life left.
bool GameScene::heroDownOrRevivePending() const
{
    if (mqd_player && (mqd_player->playerMaxLife <= 0 || mqd_player->actionState == PLAYER_ACTION_DEAD))
        return true;
    return isGameRevive || isReviveDialogOpen() || videoRevivePending;
}

bool GameScene::heroFallen() const { return mqd_player && (mqd_player->playerMaxLife <= 0 || heroDeathRun); }

bool GameScene::heroDeathAnimating() const { return isScheduled("GameScene::GameScene_player_dead"); }

// The signs cover different stretches: the schedule the wait before gameOver, the latch the
// victory animation, and the index 2 the time after GameScene_win_game has released the latch.
bool GameScene::levelWonPending() const
{
    return m_gameOverLatch || mainGameSceneIndex == 2 || isScheduled("GameScene::GameScene_gameOver");
}

void GameScene::willEnterForeground()
{
    if (gameMap && gateGeneralData.taskType == TASK_SURVIVE_LONGEST)
        gameMap->setTimeCountReference(millisecondNow());
    // Standing a dying hero up would let him walk and win with no life, and lose the revive offer.
    if (heroDownOrRevivePending())
        return;
    if (gameMap)
        gameMap->heroDownFlag = false;
    initKeyPressVariable();
    changeAction(PLAYER_ACTION_STAND);
}

// Gathers the sprites that a pause must stop and a resume must start again; a kind missing from
// here would keep moving in a paused battle. Getter results go in unchecked, so entries can be
// null.
void GameScene::listAnimatedSprites(std::vector<BoneSprite*>& out) const
{
    if (mqd_player) {
        out.push_back(mqd_player->getCurrentPlayerSprite());
        out.push_back(mqd_player->getCurrentBoneSpriteWeapon());
        out.push_back(mqd_player->getCurrentPlayerArmSprite());
    }
    if (!m_systems)
        return;
    m_systems->npcs->listAnimatedSprites(out);
    m_systems->hud->listAnimatedSprites(out);
    if (gameMap)
        for (size_t i = 0; i < gameMap->enemyArray.size(); ++i) {
            Person* p = gameMap->enemyArray[i];
            out.push_back(p->getCurrentBoneSprite());
            // Its club, its stone and its sparks stop with it.
            if (auto* e = dynamic_cast<Enemy*>(p)) {
                out.push_back(e->getCurrentWeaponSprite());
                out.push_back(e->getCurrentAppearanceSprite());
                out.push_back(e->getBleeding());
                // Weapons may share one spark sprite. The search keeps it from entering twice: if
                // weapons 2 and 5 return the same pointer, 5 adds nothing.
                for (int w = 0; w < WEAPON_COUNT; ++w)
                    if (BoneSprite* spark = e->getHitSpark(w); std::find(out.begin(), out.end(), spark) == out.end())
                        out.push_back(spark);
            }
        }
    m_systems->items->listAnimatedSprites(out);
    m_systems->projectiles->listAnimatedSprites(out);
}

// Answers false without a body and leaves both outputs as they were. Otherwise a body with a
// parent gives its position in world space, and a direction of 0 counts as facing 1.
bool GameScene::heroFollowPoint(zge::Vec2& position, int& facing) const
{
    // The hero-following effects (item pick-ups) track the hero's body.
    BoneSprite* body = mqd_player ? mqd_player->getCurrentPlayerSprite() : nullptr;
    if (!body)
        return false;
    position = body->getParent() ? body->getParent()->convertToWorldSpace(body->getPosition()) : body->getPosition();
    facing = mqd_player->getDirect() < 0 ? -1 : 1;
    return true;
}

zge::Node* GameScene::makeFailureLayer() { return systems().overlays->makeFailureLayer(this); }

void GameScene::pauseAllAnimations() { gameAllAnimatePause(); }

namespace {
std::vector<BoneSprite*> battleSprites()
{
    std::vector<BoneSprite*> sprites;
    if (gameScene)
        gameScene->listAnimatedSprites(sprites);
    return sprites;
}
} // namespace

void gameAllAnimatePause() { pauseSprites(battleSprites()); }
void gameAllAnimateResume() { resumeSprites(battleSprites()); }

void GameScene::registerWithTouchDispatcher()
{
    zge::Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this, 0);
}

void GameScene::placeHud()
{
    const float W = winSize.width, H = winSize.height;
    // Offsets for windows other than 960 x 640: at 1280 x 720 R is about 267 and B is 16, so the
    // attack button is asked for at (1083, 515) instead of (816, 499).
    const float R = (W / 960.f - 1.f) * 800.f;
    const float B = (H / 640.f - 1.f) * 128.f;
    if (!attackButton) {
        draw_sprite(getHudLayer(), &attackButton, "gameScene_attack.png", 816 + R, 499 + B, 10);
        if (attackButton)
            attackButton->setName("attackButton");
        systems().hud->build(this);
    }
    if (!rocker) {
        zge::Sprite* knob = zge::Sprite::createWithSpriteFrameName("gamescene_aim_wave.png");
        zge::Sprite* back = zge::Sprite::createWithSpriteFrameName("gameScene_walk.png");
        if (knob)
            knob->setScale(1.3f);
        if (back)
            back->setScale(1.5f);
        rocker = HRocker::HRockerWithCenter(zge::Vec2(200, 150), 100, knob, back, false);
        if (rocker) {
            rocker->setName("rocker");
            addChild(rocker, 101);
        }
    }
}

// Rebuilds the button's rectangle from the same 816 and 499 as placeHud, so a move of the button
// must be made in both. On a 960 x 640 window a 100 x 90 picture gives the corners (816, 499) and
// (916, 589).
bool GameScene::isInAttackButton(const zge::Vec2& p) const
{
    if (!attackButton)
        return false;
    const float R = (winSize.width / 960.f - 1.f) * 800.f;
    const float B = (winSize.height / 640.f - 1.f) * 128.f;
    const zge::Size size = attackButton->getContentSize();
    const int left = static_cast<int>(816 + R), top = static_cast<int>(499 + B);
    return pen_in_rect_1(static_cast<int>(p.x), static_cast<int>(p.y), left, top,
                                static_cast<int>(size.width + 816 + R), static_cast<int>(499 + B + size.height));
}

// ---- the frame -------------------------------------------------------------------------------------------

void GameScene::startGameMainLogicSchedule()
{
    schedule(ZGE_SELECTOR(GameScene::GameScene_act));
    schedule(ZGE_SELECTOR(GameScene::GameScene_update));
}

void GameScene::GameSceneCanselMainSchedule()
{
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_act));
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_update));
}

void GameScene::stopAllSchedule()
{
    unschedule("GameScene::GameScene_interval_RPGBoomDestroy");
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_player_dead));
    GameSceneCanselMainSchedule();
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_win_game));
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_gameOver));
}

void GameScene::changeAction(int state, bool* flag, bool value)
{
    if (flag)
        *flag = value;
    if (mqd_player)
        mqd_player->changeActionRow(state);
}

void GameScene::heroStep(float dx)
{
    if (mqd_player && mqd_player->playerMaxLife > 0)
        mqd_player->setPositionX(mqd_player->getPositionX() + dx);
}

// Asked after a trial move of the map, which the caller takes back on true. Outside hostage
// rescue, barriers count just when taskParameter3 is above 0.
bool GameScene::endlessBarrierBlocks()
{
    if (gateGeneralData.taskParameter3 <= 0 && gateGeneralData.taskType != TASK_RESCUE_HOSTAGES)
        return false;
    for (size_t i = 0; i < gameMap->enemyArray.size(); ++i)
        if (mqd_player->isCollisionWithZombieBarrier(gameMap->enemyArray[i]))
            return true;
    return false;
}

namespace {
float heroWidth()
{
    BoneSprite* body = mqd_player ? mqd_player->getCurrentPlayerSprite() : nullptr;
    return body ? body->bone_getContentSize().width : 0.f;
}
void moveNpc(GameMap* map, float dx)
{
    if (map && map->npc)
        map->npc->setPositionX(map->npc->getPositionX() + dx);
}
} // namespace

// On map 0 the hero himself walks near the ends and the map slides in between. With W 960 and a
// body 100 wide, at the map's left end he steps while x is 50 or more; with the map at -600 he
// steps back from 700 to 480, and then the map slides. On the other map he returns to 430 before
// the map starts to move.
void GameScene::moveLeft(float step)
{
    const float x = mqd_player->getPositionX(), w = heroWidth(), W = winSize.width;
    const float m = gameMap->getMapLayerPositionX();
    const int task = gateGeneralData.taskType;
    if (mapIndex == 0) {
        if ((x >= w / 2 && x < W && m >= 0) || (x < W && x >= W / 2 && -m >= W / 2)) {
            heroStep(-step);
        } else {
            gameMap->mapMove(step);
            if ((task == TASK_PROTECT_NPC || task == TASK_DEMOLITION) && gameMap->getMapLayerPositionX() < 0)
                moveNpc(gameMap, step);
        }
        return;
    }
    if (x > (W - w) / 2) {
        heroStep(-2 * step);
        return;
    }
    // The move is tried first and taken back if it brings the hero against a barrier. m_frameEnded
    // then makes GameScene_act skip the rest of its frame, and the blocked step isn't counted as
    // distance.
    gameMap->mapMove(2 * step);
    if (endlessBarrierBlocks()) {
        gameMap->mapMove(-2 * step);
        m_frameEnded = true;
        return;
    }
    if (task == TASK_RUN_DISTANCE)
        gameMap->distanceCounter -= 2 * step;
    if (task == TASK_RESCUE_HOSTAGES) {
        systems().tasks->hostageCheck(this);
        systems().npcs->hostageCheck(this);
    }
    if (task == TASK_ESCORT_NPC)
        moveNpc(gameMap, step);
}

void GameScene::moveRight(float step)
{
    const float x = mqd_player->getPositionX(), w = heroWidth(), W = winSize.width;
    const float m = gameMap->getMapLayerPositionX();
    const int task = gateGeneralData.taskType;
    if (mapIndex == 0) {
        // Mirror of moveLeft. With W 960 and a body 100 wide, at the map's right end the hero
        // walks on from 472, the 8 giving a little slack, up to 910.
        if ((x <= W / 2 && -m <= W / 2) || (x + 8 >= W / 2 && -m >= MAP_WIDTH - W && x <= W - w / 2)) {
            heroStep(step);
        } else {
            gameMap->mapMove(-step);
            if ((task == TASK_PROTECT_NPC || task == TASK_DEMOLITION) && gameMap->getMapLayerPositionX() > W - MAP_WIDTH)
                moveNpc(gameMap, -step);
        }
        return;
    }
    if (x >= (W - w) / 2) {
        gameMap->mapMove(-2 * step);
        if (endlessBarrierBlocks()) {
            gameMap->mapMove(2 * step);
            m_frameEnded = true;
            return;
        }
        if (task == TASK_RUN_DISTANCE)
            gameMap->distanceCounter += 2 * step;
        if (task == TASK_RESCUE_HOSTAGES) {
            systems().tasks->hostageCheck(this);
            systems().npcs->hostageCheck(this);
        }
        // The escorted NPC is shifted by half the map's distance: 4 against 8 when step is 4.
        if (task == TASK_ESCORT_NPC)
            moveNpc(gameMap, -step);
        return;
    }
    heroStep(2 * step);
}

void GameScene::continuousFire()
{
    auto skillRunning = [this] { return gameMap->skillRunning; };
    PLAYER* p = mqd_player;
    // Out of bullets and with no skill running, the burst ends here: key lowered, hero standing,
    // empty sound played. A running skill needs no bullets and spends none.
    if (p->bulletNum <= 0 && !skillRunning()) {
        m_continuousFireOn = false;
        changeAction(PLAYER_ACTION_STAND, &attackKeyDown, false);
        MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/weapon_none.OGG");
        m_frameEnded = true;
        return;
    }
    if (!m_continuousFireOn && isLongContinuePress(300))
        m_continuousFireOn = true;
    if (!m_continuousFireOn)
        return;
    BoneSprite* body = p->getCurrentPlayerSprite();
    // The disturb frame paces the gun: at 4, a swing at index 3 still waits and index 4 lets the
    // next shot begin. Skill and plain attack have their own value.
    const int disturb = skillRunning() ? p->weaponSkillDisturbFrame : p->weaponDisturbFrame;
    if (!body || body->GetSequenceIndex() < disturb)
        return;
    systems().combat->sortEnemies(this);
    // Opens the new shot for resolveHeroAttacks, which goes through the enemies after this sorting
    // and raises the flag again.
    m_hitStarted = false;
    const std::string table = p->currentTableName();
    const std::string current = p->getAction();
    // A hero already in the action has one set on him directly, so shots follow each other while
    // the key is held; otherwise changeAction brings him into it first.
    if (skillRunning()) {
        if (current == "skill")
            p->setAction(GetPlayerSkillAttackAction_0(table));
        else
            changeAction(PLAYER_ACTION_SKILL);
    } else {
        if (current == "attack")
            p->setAction(GetPlayerSpecialAttackAction_0(table));
        else
            changeAction(PLAYER_ACTION_ATTACK);
    }
    systems().physics->ejectCase(this, p->getDirect());
    if (!skillRunning())
        spendBullet();
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_effect(USER_ID_MACHINEGUN);
}

void GameScene::GameScene_act(float dt)
{
    if (isGamePause || !mqd_player || !gameMap || mqd_player->actionState == PLAYER_ACTION_DEAD)
        return;
    m_frameEnded = false;
    // playerSpeed is per frame at 60 frames a second: a speed of 3 moves 3 in 1/60 s and 6 in 1/30
    // s, before speedBonus is added.
    const float step = mqd_player->playerSpeed * 60.f * dt + gameMap->speedBonus;
    if (leftKeyDown && !moveLock)
        moveLeft(step);
    if (m_frameEnded)
        return;
    if (rightKeyDown && !moveLock)
        moveRight(step);
    if (m_frameEnded)
        return;
    if (mqd_player->weaponId == USER_ID_MACHINEGUN && continuPressed && attackKeyDown) {
        continuousFire();
        if (m_frameEnded)
            return;
    }
    if (!gameMap->holdFlag)
        gameMap->addEnemy();
}

void GameScene::GameScene_update(float dt)
{
    if (isGamePause || !gameMap || !mqd_player)
        return;
    const int task = gateGeneralData.taskType;
    // In these two tasks a frozen clock holds the whole update, enemies and bullets included; in
    // the others the fight goes on.
    if ((task == TASK_SURVIVE_TIME || task == TASK_PROTECT_NPC) && gameMap->taskClockFrozen)
        return;
    const int32_t now = millisecondNow();
    if (gameMap->skillRunning) {
        skillNowTime = now;
        gameMap->gameSkillSlotPosUpdate();
        // Elapsed time is cut to whole seconds, so 4999 ms still counts as 4.
        if (elapsedMs(now, skillStartTime) / 1000 >= skillAttr.continueTime / 1000) {
            // The charge restarted with the skill; one completed meanwhile is kept.
            gameMap->skillRunning = false;
            gameMap->gameSkillSlotRemove();
            skillActive = false;
        } else if (clampHeroIndex(gameHistoryData.currentHero) == USER_MODE_LION) {
            // The white flash is cleared on each fifth tick of the count, so one raised at count 3
            // lasts two ticks more.
            ++whitenTickCount;
            if (whitenTickCount % 5 == 0)
                gameSkillRemoveScreenRewhite();
        }
    }
    BattleSystems& sys = systems();
    // A fallen hero's swing must not stand him up from his death, kill, or win the level.
    if (!heroFallen())
        resolveHeroAttacks();
    sys.enemies->move(this, dt);
    if ((leftKeyDown || rightKeyDown) && !heroFallen())
        sys.items->pickup(this);
    sys.projectiles->enemyBullets(this);
    sys.tasks->display(this);
    // Asked anew because enemies and bullets have acted since the first test: a hero killed in
    // this frame doesn't win it.
    if (!heroFallen() && sys.tasks->levelWon(gameMap))
        gameOver(kVictoryText);
    if (gateGeneralData.taskType == TASK_DEMOLITION)
        sys.tasks->bombDefusal(this);
}

void GameScene::resolveHeroAttacks()
{
    BattleSystems& sys = systems();
    if (continuPressed) {
        for (size_t i = 0; i < gameMap->enemyArray.size() && attackKeyDown; ++i) {
            // One enemy is tried per shot: the first raises m_hitStarted, the others are passed
            // over, and continuousFire lowers it for the next shot. Of three enemies, index 0 is
            // tried and 1 and 2 are skipped, unless a type 2 skill is running.
            if (m_hitStarted)
                continue;
            // A skill of type 2 hits on every frame, so the swing never counts as resolved.
            if (!(gameMap->skillRunning && skillAttr.skillType == 2))
                m_hitStarted = true;
            if (!sys.combat->machineGunHit(this, gameMap->enemyArray[i]))
                break;
        }
        BoneSprite* body = mqd_player->getCurrentPlayerSprite();
        if (attackKeyDown && body && body->GetSequenceIndex() >= body->getzongzhen() - 1 && m_continuousStopRequest) {
            changeAction(PLAYER_ACTION_STAND, &attackKeyDown, false);
            m_continuousFireOn = false;
        }
    } else {
        sys.combat->playerAttacks(this);
    }
}

// Two counts go down together, the hero's own and the stock kept per weapon, and neither drops
// below 0. A weapon id outside the table touches just the first.
void GameScene::spendBullet()
{
    if (!mqd_player)
        return;
    const int w = mqd_player->weaponId;
    mqd_player->bulletNum = std::max(0, mqd_player->bulletNum - 1);
    if (w >= 0 && w < WEAPON_COUNT)
        weaponBulletCapacityItemNum[w] = std::max(0, weaponBulletCapacityItemNum[w] - 1);
    systems().hud->bulletCapacityRefresh(this);
}

// ---- victory and death ---------------------------------------------------------------------------------

void GameScene::gameOver(const std::string& text)
{
    // The latch lets the closing sequence run once, however often it's asked for, until
    // GameScene_win_game releases it.
    if (m_gameOverLatch)
        return;
    m_gameOverLatch = true;
    coverLayer = zge::LayerColor::create(zge::Color4B(0, 0, 0, 128));
    getHudLayer()->addChild(coverLayer, 51);
    if (gameMap) {
        gameMap->getEnemyGenerator()->clearCallUpArrays();
        gameMap->stopGameMapSchedule();
        gameMap->handleGameSkillShortCutPause();
    }
    systems().tasks->levelOver(this);
    GameSceneCanselMainSchedule();
    if (gameMap) {
        gameMap->stopGameAllEnemyStand();
        gameMap->stopAllItemSchedule();
        if (gameMap->npc)
            gameMap->npc->unscheduleAllCallbacks();
    }
    winStartTime = millisecondNow();
    gameOverText = text;
    playWinAnimate();
    schedule(ZGE_SELECTOR(GameScene::GameScene_win_game));
    MusicInterface::MusicInterfaceGetInstance()->play_victory_effect();
    changeAction(PLAYER_ACTION_STAND);
    mainGameSceneIndex = 2;
}

void GameScene::GameScene_gameOver(float)
{
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_gameOver));
    gameOver("");
}

void GameScene::playWinAnimate()
{
    if (successAnim)
        successAnim->removeFromParent();
    successAnim = BoneSprite::CreateSpriteSpine("uiSpine/success.json", "uiSpine/success.atlas", 0, 0);
    if (!successAnim)
        return;
    successAnim->SetAction("success", false, false);
    successAnim->SetDelay(1000);
    successAnim->setPosition(winSize.width / 2, winSize.height / 2);
    successAnim->setName("successAnim");
    addChild(successAnim, 1000);
}

void GameScene::GameScene_win_game(float)
{
    winCheckTime = millisecondNow();
    // The name test makes the switch happen once: after it the action is "ed", and later frames
    // pass by.
    if (successAnim && successAnim->GetActionName() == "success" &&
        successAnim->GetSequenceIndex() >= successAnim->getzongzhen() - 1)
        successAnim->SetAction("ed", true, false);
    // The clock alone decides when the settlement opens, so a victory picture that failed to load
    // doesn't hold up the win.
    if (elapsedMs(winCheckTime, winStartTime) < kWinAnimationMs)
        return;
    if (successAnim)
        successAnim->removeFromParent();
    successAnim = nullptr;
    if (coverLayer)
        coverLayer->removeFromParent();
    coverLayer = nullptr;
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_win_game));
    m_gameOverLatch = false;
    getPopupLayer()->removeAllChildren();
    gameAllAnimatePause();
    if (zge::Node* layer = systems().overlays->makeSettlementLayer(this))
        getPopupLayer()->addChild(layer, 0, kSettlementLayerTag);
    isGamePause = true;
    if (physicalForce <= 2)
        changePhysicalForce(1);
}

// Waits for the falling figure's last frame. In the NPC tasks that is the NPC's figure when there
// is one, otherwise the hero's; with no sprite to watch the defeat goes ahead at once.
void GameScene::GameScene_player_dead(float)
{
    BoneSprite* watched = mqd_player ? mqd_player->getCurrentPlayerSprite() : nullptr;
    const int task = gateGeneralData.taskType;
    if ((task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION) && gameMap && gameMap->npc)
        if (BoneSprite* figure = systems().npcs->figure(gameMap))
            watched = figure;
    if (watched && watched->GetSequenceIndex() < watched->getzongzhen() - 1)
        return;
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_player_dead));
    if (mqd_player)
        mqd_player->setPlayerHitLock(false);
    MusicInterface::MusicInterfaceGetInstance()->play_loser_effect();
    // This mode makes no revive offer: defeat leads straight to the settlement. In the others a
    // true from offerRevive ends the work here.
    if (modeIndex == SPECIAL_GATE_INDEX) {
        gameAllAnimatePause();
        if (zge::Node* layer = systems().overlays->makeSettlementLayer(this))
            getPopupLayer()->addChild(layer, 0, kSettlementLayerTag);
        isGamePause = true;
        mainGameSceneIndex = 2;
        return;
    }
    if (systems().overlays->offerRevive(this))
        return;
    // No revive offer: the battle stops and the base scene's countdown leads to the failure.
    isGamePause = true;
    excuteCCDirectorPause();
}

// Despite its name it halts the sprites and not the director, so a countdown measured from
// reViveStartTime can go on.
void GameScene::excuteCCDirectorPause()
{
    gameAllAnimatePause();
    isGameRevive = true;
    reViveStartTime = millisecondNow();
}

// ---- effects ---------------------------------------------------------------------------------------------

void GameScene::GameSceneScreenShake(float a, float b, float c)
{
    ++shakeCount;
    // A shake cut short leaves the scene off its place, so it's put back to 0 before the next. The
    // moves are relative: 8, -16 and 8 end where they began, while values that don't sum to 0
    // leave the scene shifted.
    stopActionByTag(kScreenShakeTag);
    setPosition(0, 0);
    zge::Action* shake = zge::Sequence::create({zge::MoveBy::create(0.03f, zge::Vec2(0, a)),
                                                zge::MoveBy::create(0.03f, zge::Vec2(0, b)),
                                                zge::MoveBy::create(0.03f, zge::Vec2(0, c))});
    shake->setTag(kScreenShakeTag);
    runAction(shake);
}

void GameScene::gameSkillScreenRewhite()
{
    if (screenWhitened)
        return;
    screenWhitened = true;
    // The flash reuses the skill slot's shade, raised from order -1 to 999. With no slot drawn
    // just the flag changes.
    if (gameMap && gameMap->shadeLayer) {
        gameMap->shadeLayer->setColor(zge::Color3B(255, 255, 255));
        gameMap->shadeLayer->setOpacity(100);
        gameMap->shadeLayer->setZOrder(999);
    }
}

void GameScene::gameSkillRemoveScreenRewhite()
{
    if (!screenWhitened)
        return;
    screenWhitened = false;
    whitenTickCount = 0;
    if (gameMap && gameMap->shadeLayer) {
        gameMap->shadeLayer->setColor(zge::Color3B(0, 0, 0));
        gameMap->shadeLayer->setOpacity(150);
        gameMap->shadeLayer->setZOrder(-1);
    }
}

// An enemy still in an appearance action keeps its present order; in other actions, or with no
// sprite to ask, it drops to 0 if it has a parent.
void GameScene::replaceEnemyLayer(BoneSprite* enemySprite, zge::Node* enemy)
{
    if (!enemy)
        return;
    if (enemySprite) {
        const std::string& action = enemySprite->GetActionName();
        if (action == "appearance_ground" || action == "appearance_air")
            return;
    }
    if (enemy->getParent())
        enemy->setZOrder(0);
}

namespace {
// Shared by the three item bonuses. The slot picks the pair of times, and key must be the calling
// callback's own name or that callback keeps running. The bonus ends past 10000 ms: at exactly
// 10000 it still holds.
void itemTimer(GameScene* scene, int slot, const char* key, const std::function<void(GameMap*)>& clear)
{
    GameMap* map = scene->gameMap;
    if (!map)
        return;
    map->itemNowTime[slot] = millisecondNow();
    if (elapsedMs(map->itemNowTime[slot], map->itemStartTime[slot]) > 10000) {
        clear(map);
        scene->unschedule(key);
    }
}
} // namespace

// speedBonus is what GameScene_act adds to the hero's step; at 0 he is back to playerSpeed alone.
void GameScene::itemUseUpdateMoveTime(float)
{
    itemTimer(this, 0, "GameScene::itemUseUpdateMoveTime", [](GameMap* m) { m->speedBonus = 0; });
}

void GameScene::itemUseUpdateDefenseTime(float)
{
    itemTimer(this, 1, "GameScene::itemUseUpdateDefenseTime", [](GameMap* m) { m->itemDefenceBonus = 0; });
}

void GameScene::itemUseUpdateTime(float)
{
    itemTimer(this, 2, "GameScene::itemUseUpdateTime", [](GameMap* m) { m->itemAttackBonus = 0; });
}
