#ifndef ZOMBIE_GAMESCENE_H
#define ZOMBIE_GAMESCENE_H

// GameScene: the battle. It owns the frame of a level: the two per-frame routines (movement, fire and
// spawning first; then resolution and the rules), the hero's walking and the map's scroll, the key
// states that touches, keys and a game controller set, and the two ends of a level: victory (3 s of
// success animation, then the settlement) and the hero's death (the revive offer).

#include "battle/BattleSystems.h"
#include "state/BattleState.h"
#include "ui/LayerTags.h"
#include "present/BoneSprite.h"
#include "ui/ParentScene.h"

#include "zge/Layer.h"
#include "zge/Sprite.h"

#include <cstdint>
#include <memory>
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

/// Action tag of the screen shake.
constexpr int kScreenShakeTag = 1001;
/// How long the success animation plays before the settlement.
constexpr int32_t kWinAnimationMs = 3000;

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

    /// The battle's systems, built through the factory when the scene is made.
    BattleSystems& systems();

    // ---- the application's background and foreground ----------------------------------------------
    /// Raises the pause layer (the pause system's).
    void gamePause();
    /// Back from the pause: the task clock, the wave clocks and the animations go on.
    void resumeFromPause();
    /// Coming back from the background while the battle runs: the survival clock skips the time
    /// away, and a living hero is stood up with his keys released.
    void willEnterForeground();
    /// The hero has died or is dying, or a revive offer or its video is still open.
    bool heroDownOrRevivePending() const;
    /// The hero (or the character he escorts) has no life left and is not yet revived: he can
    /// neither be hurt nor fight, and the level cannot be won meanwhile.
    bool heroFallen() const;
    /// The death step waits for the fall (or the escort's) to play out before the revive offer.
    bool heroDeathAnimating() const;
    /// The level's task is done: victory is on its way or shown.
    bool levelWonPending() const;

    // ---- frame ----------------------------------------------------------------------------------
    void startGameMainLogicSchedule();
    void GameSceneCanselMainSchedule();
    void stopAllSchedule();
    void GameScene_act(float dt);
    void GameScene_update(float dt);
    /// The hero's attacks of this frame: the machine gun's stream, or the other weapons' swings and
    /// their projectiles.
    void resolveHeroAttacks();
    /// Hero action row, with an optional key flag written on the way.
    void changeAction(int state, bool* flag = nullptr, bool value = false);

    // ---- end of a level -------------------------------------------------------------------------
    void gameOver(const std::string& text);
    void GameScene_gameOver(float dt);
    void GameScene_win_game(float dt);
    void playWinAnimate();
    void GameScene_player_dead(float dt);
    void excuteCCDirectorPause();
    bool gameOverLatched() const { return m_gameOverLatch; }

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
    /// The held machine gun's burst: fire on, and a stop asked for at the end of the swing.
    bool continuousFireOn() const { return m_continuousFireOn; }
    void setContinuousFire(bool on, bool stopRequest);
    /// The current swing or shot has been resolved against an enemy (machine gun: once per shot).
    bool hitStarted() const { return m_hitStarted; }
    void setHitStarted(bool on) { m_hitStarted = on; }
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
    /// The battle's animated sprites in the order the battle-wide pause takes them: hero body, weapon
    /// and arm; the escort; the HUD's; every enemy's (body, club, stone, bleeding, sparks); the items';
    /// the projectiles'. May hold nulls.
    void listAnimatedSprites(std::vector<BoneSprite*>& out) const;
    // What the base scene's effects, failure and revive countdown ask of the battle.
    bool heroFollowPoint(zge::Vec2& position, int& facing) const override;
    zge::Node* makeFailureLayer() override;
    void pauseAllAnimations() override;
    /// The harness `state` object "battle".
    void writeBattleState(zge::DumpWriter& w) const;
    /// The enemies, the dying count and the generator's counters.
    void writeEnemyState(zge::DumpWriter& w) const;
    /// The hero's projectiles in flight or ending, then the enemies'.
    void writeProjectileState(zge::DumpWriter& w) const;

    // ---- state of this battle (roles as the battle code names them) ------------------------------
    // All of the scene's per-battle state is here and in the private part below; a new battle is a
    // new scene, so nothing of it outlives its level.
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

    // ---- the fight (combat and the zombies' attacks) ---------------------------------------------
    int32_t lastHitTime = 0;      // a zombie was last hit (ms)
    int32_t lastKillTime = 0;     // a zombie was last killed
    int32_t lastAttackTime = 0;   // a zombie last reached the hero
    int battleKills = 0;          // zombies killed in this battle, by any means
    int killsByKind[12] = {};     // the same by zombie kind
    int shakeCount = 0;           // screen shakes started in this battle
    bool heroDeathRun = false;    // the death step has run: once per death, cleared when he lives again
    float attackFacing = 1;       // the facing a grenade, laser or rocket attack started with
    bool projectileFired = false; // this attack's projectile has left
    bool comboStep1Hit = false, comboStep2Hit = false, comboStep3Hit = false;
    bool freshAttack = false; // the last attack press started an attack or a stage of its own
    /// One shot of the current weapon spent: the hero's count and the weapon's stored count, never
    /// below 0, and the ammunition counter refreshed.
    void spendBullet();

private:
    void moveLeft(float step);
    void moveRight(float step);
    bool endlessBarrierBlocks();
    void continuousFire();
    void moveGuide();
    void fireGuide();
    void attackPress();
    /// The attack chosen by a press from standing, or on the move: the first stage, or the second
    /// once the running first one may be cut (`busy` clear); `busy` is set when something plays.
    void normalAttackAndSkillAttackChange(const std::string& base);
    void moveAttackAndSkillAttackChange(const std::string& base);
    void chainAttackChange(const std::string& base, bool& busy);
    void comboTap();
    void normalAttack();
    void attackRelease();
    void heroStep(float dx);
    void placeHud();
    // Keys and controller: the same flags as the joystick and the attack button.
    void desktopMove(int direction, bool down);
    void desktopAttack(bool down);
    enum KeyRole { kNoKey, kLeftKey, kRightKey, kAttackKey };
    static KeyRole keyRole(const std::string& key);
    int heldKeysOfRole(KeyRole role) const;
    // State the rest of the game reaches only through the accessors above.
    std::set<std::string> m_heldKeys;
    bool m_frameEnded = false;  // a step of GameScene_act ended the routine for this frame
    bool m_gameOverLatch = false;  // one victory per level, however many checks hold at once
    bool m_pauseRaised = false;    // gamePause holds the battle (not a guide or a dialog)
    bool m_hitStarted = false;
    bool m_continuousFireOn = false;
    bool m_continuousStopRequest = false;
    int32_t m_attackPressTime = 0;
    bool m_attackGuideScheduled = false;
    std::unique_ptr<BattleSystems> m_systems;
};

/// Pause and resume every animated sprite of the running battle (nothing without one).
void gameAllAnimatePause();
void gameAllAnimateResume();

/// Enters level `level` (0-29, or 999 for the special mode) as the task dialog does, without
/// spending energy: reads the level record and switches to the battle. False for another number.
bool startLevelDirect(int level);
/// The harness `state` object "battle"; with a level (`--start-level N`) the game starts in it.
void registerBattleHarness(int startLevel = -1);

#endif
