#ifndef ZOMBIE_GAMESCENE_H
#define ZOMBIE_GAMESCENE_H

// GameScene: the battle. It owns the frame of a level: the two per-frame routines (movement, fire and
// spawning first; then resolution and the rules), the hero's walking and the map's scroll, the key
// states that touches, keys and a game controller set, and the two ends of a level: victory (3 s of
// success animation, then the settlement) and the hero's death (the revive offer).

#include "battle/BattleLifecycle.h"
#include "present/BoneSprite.h"
#include "ui/ParentScene.h"

#include "zge/Layer.h"
#include "zge/Sprite.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zge {
class DumpWriter;
class Scene;
}

class GameMap;
class HRocker;
class Person;

extern class GameScene* gameScene;
/// The machine gun fires while the attack is held (true exactly with the machine gun in hand).
extern bool continuPressed;
extern bool isThrowGrenade;
/// 999 in the special endless mode.
extern int32_t modeIndex;
/// The level being played (0-29, or 999 for the special mode).
extern int32_t tollGateIdIndex;
extern int32_t createStartTime;
extern int32_t createStartTimeForTimeRule;

/// Tags of the pop-up layers.
constexpr int kPauseLayerTag = 80000;
constexpr int kSettlementLayerTag = 80001;
/// Action tag of the screen shake.
constexpr int kScreenShakeTag = 1001;
/// How long the success animation plays before the settlement.
constexpr int32_t kWinAnimationMs = 3000;

/// Makes the settlement layer (another part of the game installs it); until then the victory only
/// pauses the battle.
using SettlementLayerFactory = std::function<zge::Node*()>;
void setSettlementLayerFactory(SettlementLayerFactory factory);
/// Opens the revive offer after the hero's death (installed by the revive code); until then a death
/// goes straight to the failure step of the base scene.
using ReviveOfferHandler = std::function<void(class GameScene*)>;
void setReviveOfferHandler(ReviveOfferHandler handler);
/// The escorted character's figure (installed by the NPC code): on escort levels a death waits for
/// its animation rather than the hero's. Until then, and when it gives none, the hero's is watched.
using NpcFigureSource = std::function<BoneSprite*(GameMap*)>;
void setNpcFigureSource(NpcFigureSource source);
/// The map's victory checks of each frame (time limit, waves, distance, demolition, hostages), in
/// order; the first that holds wins the level. The task code installs them.
using BattleVictoryCheck = std::function<bool(GameMap*)>;
void setBattleVictoryChecks(std::vector<BattleVictoryCheck> checks);

/// What the combat, enemy, item and task code does inside GameScene_update, in this order, after the
/// skill clock; each step may be empty. With the machine gun held, `machineGunHit` resolves the shot
/// against one enemy and returns false when nothing more is to be resolved this frame; with any other
/// weapon `playerAttacks` runs the melee, long-range, grenade and sword-light collisions.
struct BattleFrameSteps {
    std::function<bool(GameScene*, Person*)> machineGunHit;
    std::function<void(GameScene*)> playerAttacks;
    std::function<void(GameScene*, float)> enemyMove;
    std::function<void(GameScene*)> itemPickup;  // only while a movement key is held
    std::function<void(GameScene*)> enemyBullets;
    std::function<void(GameScene*)> taskDisplay;
    std::function<void(GameScene*)> bombDefusal;  // demolition levels, every frame
    std::function<void(GameScene*)> hostageCheck;  // hostage levels, after each endless scroll (in GameScene_act)
};
BattleFrameSteps& battleFrameSteps();

/// What the combat and physics code adds to an attack press and to each held machine-gun shot; each
/// may be empty (the swing then plays without aim, shell or punch wave).
struct BattleAttackHooks {
    std::function<void(GameScene*)> aimNearest;                     // every attack press
    std::function<void(GameScene*)> sortEnemies;                    // each held shot, before it fires
    std::function<void(GameScene*, float facing)> ejectCase;        // a spent case, thrown that way
    std::function<void(GameScene*, const std::string&)> punchWave;  // the boxing claws' combo step
};
BattleAttackHooks& battleAttackHooks();

// File-local battle state, readable for the combat code and tests.
bool battleHitStarted();
void setBattleHitStarted(bool on);
bool battleContinuousFireOn();
bool battleGameOverLatch();
void setBattleAttackPressTime(int32_t now);
void setBattleContinuousFire(bool on, bool stopRequest);
void setBattleContinuousStopRequest(bool on);

class GameScene : public ParentScene {
public:
    static zge::Scene* scene();
    static GameScene* create();
    static void GameScene_dialog_callback(uint8_t code);
    static void GameScene_progress_callback(uint8_t code);

    ~GameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    const char* kindName() const override { return "GameScene"; }

    // ---- frame ----------------------------------------------------------------------------------
    void startGameMainLogicSchedule();
    void GameSceneCanselMainSchedule();
    void stopAllSchedule();
    void GameScene_act(float dt);
    void GameScene_update(float dt);
    /// Hero action row, with an optional key flag written on the way.
    void changeAction(int state, bool* flag = nullptr, bool value = false);

    // ---- end of a level -------------------------------------------------------------------------
    void gameOver(const std::string& text);
    void GameScene_gameOver(float dt);
    void GameScene_win_game(float dt);
    void playWinAnimate();
    void GameScene_player_dead(float dt);
    void excuteCCDirectorPause();

    // ---- effects --------------------------------------------------------------------------------
    void GameSceneScreenShake(float a, float b, float c);
    void gameSkillScreenRewhite();
    void gameSkillRemoveScreenRewhite();
    void replaceEnemyLayer(BoneSprite* enemySprite, zge::Node* enemy);
    void itemUseUpdateMoveTime(float dt);
    void itemUseUpdateDefenseTime(float dt);
    void itemUseUpdateTime(float dt);

    // ---- controls -------------------------------------------------------------------------------
    void onTouchesBegan(const std::vector<zge::Touch*>& touches, zge::TouchEvent* event) override;
    void onTouchesMoved(const std::vector<zge::Touch*>& touches, zge::TouchEvent* event) override;
    void onTouchesEnded(const std::vector<zge::Touch*>& touches, zge::TouchEvent* event) override;
    void onTouchesCancelled(const std::vector<zge::Touch*>& touches, zge::TouchEvent* event) override;
    void onKeyDown(const std::string& key) override;
    void onKeyUp(const std::string& key) override;
    void keyBackClicked() override;

    bool getLeftPressKeyIsDown() const { return leftKeyDown; }
    bool getRightPressKeyIsDown() const { return rightKeyDown; }
    bool getAttackPressKeyIsDown() const { return attackKeyDown; }
    void initKeyPressVariable();
    bool isLongContinuePress(int ms) const;
    void gameLeftMoveButtonDownFunc();
    void gameRightMoveButtonDownFunc();
    void gameLeftMoveButtonUpFunc();
    void gameRightMoveButtonUpFunc();
    void gameAttackButtonResetFunc();
    void changeAction_1();
    void changeAction_2();
    void changeSkillAction_1();
    void changeSkillAction_2();
    /// Whether a point (top-left origin, y down) lies inside the attack button.
    bool isInAttackButton(const zge::Vec2& topLeftPoint) const;
    void GameScene_attackBeginnerGuide(float dt);

    GameMap* getGameMap() const { return gameMap; }
    HRocker* getRocker() const { return rocker; }
    zge::Sprite* getAttackButton() const { return attackButton; }
    /// The harness `state` object "battle".
    void writeBattleState(zge::DumpWriter& w) const;

    // ---- state (roles as the battle code names them) --------------------------------------------
    zge::Size winSize;
    int32_t sceneStartTime = 0;
    int32_t winStartTime = 0;
    int32_t winCheckTime = 0;
    int32_t skillStartTime = 0, skillNowTime = 0;
    GameMap* gameMap = nullptr;

    bool leftKeyDown = false;
    bool rightKeyDown = false;
    bool attackKeyDown = false;
    bool comboStep1Ready = true;
    bool comboStep2Ready = false;
    bool comboStep3Ready = false;
    bool comboBusy = false;
    bool moveLock = false;
    bool laserRepair = false;
    bool skillActive = false;
    bool screenWhitened = false;
    bool moveAttackBusy = false;
    bool swingEnded = false;

    int previousDirect = 1;
    zge::Vec2 lastRockerPoint;
    HRocker* rocker = nullptr;
    zge::Sprite* attackButton = nullptr;
    zge::LayerColor* coverLayer = nullptr;
    BoneSprite* successAnim = nullptr;
    std::string gameOverText;
    int whitenTickCount = 0;
    std::string taskLabelText[8];
    int dialogKind = -1;
    int reloadCost = 0;
    bool videoReviveUsed = false;
    bool videoRevivePending = false;

private:
    void moveLeft(float step);
    void moveRight(float step);
    bool endlessBarrierBlocks();
    void continuousFire();
    void endSwingAtLastFrame();
    void moveGuide();
    void fireGuide();
    void attackPress();
    void comboTap();
    void normalAttack();
    void attackRelease();
    void heroStep(float dx);
    void placeHud();
    // Keys and controller: the same flags as the joystick and the attack button.
    void desktopMove(int direction, bool down);
    void desktopAttack(bool down);
    static int keyRole(const std::string& key);
    int heldKeysOfRole(int role) const;
    std::set<std::string> m_heldKeys;
    bool m_frameEnded = false;  // a step of GameScene_act ended the routine for this frame
};

/// Enters level `level` (0-29, or 999 for the special mode) as the task dialog does, without
/// spending energy: reads the level record and switches to the battle. False for another number.
bool startLevelDirect(int level);
/// The harness `state` object "battle"; with a level (`--start-level N`) the game starts in it.
void registerBattleHarness(int startLevel = -1);

#endif
