#ifndef ZOMBIE_GAMEMAP_H
#define ZOMBIE_GAMEMAP_H

// GameMap: the world of one battle. It owns the scenery and its scroll, the containers in which every
// enemy, projectile and item of the battle is kept while it exists, the spawner call of each frame,
// the hero's weapon slots and the level objects that are not spawned by waves.

#include "battle/BattleSystems.h"
#include "present/BoneSprite.h"
#include "state/BattleState.h"
#include "battle/MapLayer.h"
#include "battle/Person.h"

#include "zge/Layer.h"
#include "zge/ProgressTimer.h"
#include "zge/Ref.h"
#include "zge/Sprite.h"
#include "zge/RefVector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Width of the bounded map and the period of the endless map's strips.
constexpr float MAP_WIDTH = 2042.f;

class GameMap : public zge::Layer {
public:
    static GameMap* create();
    static zge::Vec2 m_mapOffset;
    ~GameMap() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GameMap"; }
    void dumpFields(zge::DumpWriter& w) const override;

    // ---- scroll ---------------------------------------------------------------------------------
    /// dx > 0 shows more of the left side.
    void mapMove(float dx);
    float getMapOffsetX() const { return mapOffsetX; }
    float getMapLayerPositionX() const;
    zge::Layer* getMapLayer() const { return mapLayer; }
    zge::Layer* getFrontLayer() const { return frontLayer; }
    /// The parent of world objects: the scrolling layer on the bounded map, the map itself otherwise.
    zge::Node* worldLayer();

    // ---- scenery --------------------------------------------------------------------------------
    struct StripPair {
        MapLayer* a = nullptr;
        MapLayer* b = nullptr;
        float width = 0;
        float speed = 1;
    };
    void loadPlistRes(int scene);
    void initLimitedMapType(int scene);
    void initRecycleMapType(int scene);
    void recycleMapMove(float dx);
    static void mapLayerMoveRecycle(StripPair& pair, float d, float windowWidth);
    const std::vector<StripPair>& strips() const { return m_strips; }

    // ---- level build and spawning ---------------------------------------------------------------
    void initGameMap();
    void removeLastPlayer();
    static void initWeaponLoadItem();
    void initWeaponSlot();
    void clearAllContainer();
    void addEnemy();
    void setWaveEnemyCount();
    int getWaveEnemyCount() const;
    BattleGenerator* getEnemyGenerator() const { return systems().generator.get(); }
    /// The battle's systems, given by the scene that holds them (cleared when it goes). A map on
    /// its own keeps a default set.
    void setSystems(BattleSystems* systems) { m_systems = systems; }
    BattleSystems& systems() const;
    /// A box enemy at (x, y), z-order z; null while the enemy system makes none.
    Person* addTreasureBox(int boxId, int life, int x, int y, int z);
    void initBarrier();
    /// x of the road barriers for hero x `h`, spacing `s`, `n` per side: right side first.
    static std::vector<int> barrierPositions(float h, int s, int n);
    void initNpcData();
    void initNpcExplosionPointData();
    void initHostageData();
    void initExplosionPos();

    // ---- start sequence -------------------------------------------------------------------------
    void drawReadyAnimate();
    void gameReady_act(float dt);
    void readyFinish();

    // ---- overlays of the map: banner, skill charge and slot, hit blood, revive ----------------------
    /// The next-wave banner; only once the start sequence is done.
    void drawNextWaveEnemyCome();
    void nextWaveBannerCheck(float dt);
    /// Starts charging the skill for `seconds`; the HUD's skill icon fills meanwhile.
    void handleGameSkillShortCutUI(float seconds);
    /// Completes the charge at once (after a revive).
    void handleGameSkillShortCutFull();
    void handleGameSkillShortCutPause();
    void handleGameSkillShortCutResume();
    void handleGameSkillShortCutRemove();
    void removeSkillCutIcon();
    void handleGameSkillShortCutXuliFullCallback();
    /// The running skill's slot around the hero, with its countdown of `seconds`.
    void gameSkillSlotDraw(float seconds);
    void gameSkillSlotPosUpdate();
    void gameSkillSlotRemove();
    /// The red flash when the hero is hurt.
    void playerHitBloodAction();
    void playerHitBloodTimer(float dt);
    /// The revive animation; touches wait until it has played ten frames.
    void playerRevive();
    void playerReviveTime(float dt);
    /// Task types 2 and 6 stop their clock while a guide or a notice holds the battle.
    void freezeTaskClock();
    void unfreezeTaskClock();

    // ---- debris (the physics system's world) ------------------------------------------------------
    void initBox2dFunc();
    void load_enemy_hitBox2dEffect(float x, float y, int n, float density, float friction, float restitution,
                                   float strength);
    void load_enemyBarrier_hitBox2dEffect(float x, float y, int n, float density, float friction, float restitution,
                                          float strength);
    void load_weapon_attackBox2dBulletShell(float x, float y, int direction, float strength);

    /// The survival clock counts from `now` (time spent in the background is not counted).
    void setTimeCountReference(int32_t now) { taskStartTime = now; }

    // ---- stopping -------------------------------------------------------------------------------
    void stopGameMapSchedule();
    void stopGameAllEnemyStand();
    void stopAllItemSchedule();

    // ---- queries --------------------------------------------------------------------------------
    static Person* getShortestDistanceEnemy(std::vector<Person*>& list, int direction);
    static int initItemDropLuaData(int tableId);
    static int getItemId(int roll, int n);

    // ---- state (roles as the battle code names them) --------------------------------------------
    zge::Size winSize;
    zge::Layer* mapLayer = nullptr;
    zge::Layer* frontLayer = nullptr;
    float mapOffsetX = 0;
    zge::Node* npc = nullptr;
    zge::Node* hostage = nullptr;
    BoneSprite* dynamiteSoldier[5] = {};
    BoneSprite* whiteFlash = nullptr;
    int explosionPosX[5] = {};
    zge::RefVector<Person> enemyArray;
    zge::RefVector<Person> dyingEnemyArray;
    zge::RefVector<zge::Node> bulletArray;
    zge::RefVector<zge::Node> bulletEndArray;
    zge::RefVector<zge::Node> treasureBoxArray;
    zge::RefVector<zge::Node> itemArray;
    zge::RefVector<zge::Node> pickedItemArray;
    zge::RefVector<zge::Node> enemyBulletArray;
    float heroMaxLife = 0;
    int spareWeapon1 = 0, spareWeapon2 = 0, spareWeapon3 = 0;
    int loadedSlotCount = 0;
    int slotCursor = 0;
    int weaponBeforeSwitch = 0;
    float speedBonus = 0;
    float itemAttackBonus = 0, itemDefenceBonus = 0;
    int32_t itemStartTime[3] = {}, itemNowTime[3] = {};
    float distanceCounter = 0;
    int32_t taskStartTime = 0, taskNowTime = 0;
    bool taskClockFrozen = false;
    int32_t frozenRemaining = 0;
    bool readyDone = false;
    bool holdFlag = false;
    bool heroDownFlag = false;
    int reviveCount = -1;
    bool skillRunning = false, skillCharged = false;
    bool waitingFirstMove = false, waitingFirstShot = false;
    bool nurseHealFlag = false, ladyCallFlag = false, armorCallFlag = false, armorCall01Flag = false;
    int ladyCallUpCount = 0;
    /// A risen zombie has been killed: one fewer counts as called up by a lady (never below 0).
    void ladyCalledZombieGone();
    int waveStatistic = 0;    // waves the wave rule has finished while enemies were still out
    int killedEnemyCount = 0; // enemies whose death timer has run out
    bool allWavesShown = false;
    int explosionCounter = 0;
    bool explosionDone = false;
    zge::LayerColor* shadeLayer = nullptr;  // the skill slot's shade, while a skill runs
    zge::LayerColor* readyCover = nullptr;
    BoneSprite* readyAnimate = nullptr;
    // The overlays (held, so a parent that goes first leaves nothing dangling).
    zge::RefPtr<BoneSprite> nextWaveBanner;
    zge::RefPtr<zge::ProgressTimer> skillChargeIcon;
    int32_t chargeStartTime = 0;
    float chargeDuration = 0;
    float chargeRemaining = 0;
    bool chargePaused = false;
    bool moveGuideShown = false, skillGuideShown = false, waitingSkillPress = false;
    zge::RefPtr<zge::Sprite> countdownBack;
    zge::RefPtr<zge::ProgressTimer> countdownRing;
    zge::RefPtr<zge::Node> slotRedParticle, slotLineParticle;
    zge::RefPtr<BoneSprite> skillOpenAnimate, tyantSkillAnimate;
    zge::RefPtr<BoneSprite> hitBlood;
    int32_t hitBloodStartTime = 0;
    zge::RefPtr<BoneSprite> reviveAnimate;

private:
    void mapLayerInitLoad(const char* frame, int z, zge::Node* parent, int count, float step, float height, float posY,
                          float x0, float speed, bool twoCopies, int decorateScene);
    void loadHeroRecords();
    std::vector<StripPair> m_strips;
    BattleSystems* m_systems = nullptr;
    mutable std::unique_ptr<BattleSystems> m_ownSystems;
};

#endif
