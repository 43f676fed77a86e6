#ifndef ZOMBIE_GAMEMAP_H
#define ZOMBIE_GAMEMAP_H

// GameMap: the world of one battle. It owns the scenery and its scroll, the containers in which every
// enemy, projectile and item of the battle is kept while it exists, the spawner call of each frame,
// the hero's weapon slots and the level objects that are not spawned by waves.

#include "present/BoneSprite.h"
#include "battle/MapLayer.h"
#include "battle/Person.h"

#include "zge/Layer.h"
#include "zge/RefVector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameMap;

/// The wave generator as the map drives it. The generator implements it; until a level has one the
/// map spawns nothing.
class BattleSpawner {
public:
    virtual ~BattleSpawner() = default;
    virtual bool isOneWaveOut() const = 0;
    virtual void setOneWaveOut(bool on) = 0;
    virtual bool isWaveRuleOpen() const = 0;
    virtual void excute() = 0;
    virtual bool isTimeRuleOpen() const = 0;
    virtual void excuteForTime() = 0;
    virtual void callUpZombieGoOut() = 0;
    virtual void excuteCallbackZombie(int kind) = 0;
    virtual int getWaveEnemyCount() const = 0;
    virtual void setWaveEnemyCount() = 0;  // one wave enemy has gone
    virtual void clearCallUpArrays() {}
};
using BattleSpawnerFactory = std::function<std::unique_ptr<BattleSpawner>(GameMap*)>;
/// The generator's way in: called once per level build.
void setBattleSpawnerFactory(BattleSpawnerFactory factory);

/// An enemy the map itself places (a treasure box, a road barrier), with the values its constructor
/// takes. The enemy code installs the factory that makes it; until then the map places none.
struct MapEnemyRequest {
    int zombieId = 0;
    float speed = 0;
    int attackScope = 0;
    int life = 0;
    int attack = 0;
    int defence = 0;
    int aiType = 0;
    int skill = 0;
    std::string action;
    zge::Vec2 position;
    float facing = 1;
    bool waveEnemy = false;
    bool boxEnemy = true;
    int dropTableId = 0;
    int attackFrame = -1;
    int deadIntervalMs = 0;  // boxes: how long the broken box stays
    bool barrier = false;    // take the barrier values of enemyBatterierAttr (setBarrierAttr)
};
using MapEnemyFactory = std::function<Person*(GameMap*, const MapEnemyRequest&)>;
void setMapEnemyFactory(MapEnemyFactory factory);

/// One weapon slot of the current hero, copied from the saved record.
struct NormalWeaponLoadItem {
    uint8_t loaded = 0;
    int32_t weaponKind = 0;
};
extern NormalWeaponLoadItem normalWeaponLoadItem[4];

struct DropTableEntry {
    int32_t itemDropRate = 0;
    int32_t itemProFunc = 0;
};
constexpr int DROP_TABLE_SIZE = 10;
extern DropTableEntry dropTable[DROP_TABLE_SIZE];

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
    BattleSpawner* getEnemyGenerator() const { return enemyGenerator.get(); }
    /// A box enemy at (x, y), z-order z; null until the enemy code makes enemies.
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
    std::unique_ptr<BattleSpawner> enemyGenerator;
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
    bool allWavesShown = false;
    int explosionCounter = 0;
    bool explosionDone = false;
    /// Shifts every physics body by dx on the endless map's scroll; set by the physics holder.
    std::function<void(float dx)> updateBox2dPosition;
    zge::LayerColor* shadeLayer = nullptr;  // the skill slot's shade, while a skill runs
    zge::LayerColor* readyCover = nullptr;
    BoneSprite* readyAnimate = nullptr;

private:
    void mapLayerInitLoad(const char* frame, int z, zge::Node* parent, int count, float step, float height, float posY,
                          float x0, float speed, bool twoCopies, int decorateScene);
    void loadHeroRecords();
    std::vector<StripPair> m_strips;
};

#endif
