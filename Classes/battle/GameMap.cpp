/*
 * Builds one battle's world when the node enters the scene, then scrolls it and feeds it enemies
 * until it leaves. Entering sets up the hero and spawner, places level objects, plays the start
 * animation and lays the scenery strips. Scrolling takes one of two paths: a bounded map slides
 * two layers between fixed ends, while an endless one wraps paired strips and shifts the world
 * objects one by one. Spawning stays shut until the start sequence sets readyDone, which a
 * tutorial guide can delay. Much of the level and hero data lives in globals shared with other
 * battle code.
 */
#include "battle/GameMap.h"

#include "ui/BeginnerGuid.h"
#include "data/EnemyData.h"
#include "ZombileTools/GameIds.h"
#include "saves/GameData.h"
#include "data/GameDataTables.h"
#include "battle/GameScene.h"
#include "data/HeroWeaponData.h"
#include "data/LuaDataMgr.h"
#include "battle/PLAYER.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"
#include "data/TollGateData.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/ParticleSystem.h"
#include "zge/SpriteFrame.h"

#include <string>

zge::Vec2 GameMap::m_mapOffset(0, 0);

namespace {

const char* const kLevelPlists[] = {"uiNew/weapon_ui.plist", "uiNew/gamescene.plist", "uiCommon/ui_common.plist",
                                    "uiNew/gamescene_shadow.plist"};
const char* const kScenePlists[] = {"map/scene1.plist", "map/scene2.plist", "map/scene3.plist",
                                    "map/scene4_1.plist", "map/scene4_2.plist"};
const std::string kReadyKey = "GameMap::gameReady_act";
const std::string kHitBloodKey = "GameMap::playerHitBloodTimer";
const std::string kComboKey = "GameMap::playerComboTimer";

// Two points wider than MAP_WIDTH. mapLayerMoveRecycle takes those 2 points off again, so a strip
// of this width repeats every 2042 points.
constexpr float kStripWidth = 2044.f;
// Ground height, 195. The 125 is the same value that initGameMap gives the hero as groundOffsetY,
// so the two must change together.
constexpr float kGroundY = 320.f - 125.f;

void addPlist(const char* plist)
{
    // The last six characters are taken to be ".plist": "map/scene1.plist" becomes
    // "map/scene1.png". A name shorter than six characters would make size() - 6 wrap around and
    // replace() throw.
    std::string png(plist);
    png.replace(png.size() - 6, 6, ".png");
    zge::SpriteFrameCache::instance().addSpriteFramesWithFile(plist, png);
}

bool endless() { return mapIndex == 1; }

} // namespace

GameMap* GameMap::create() { return zge::createNode<GameMap>(); }

GameMap::~GameMap() = default;

BattleSystems& GameMap::systems() const
{
    // The scene's set wins whenever one is given. Otherwise a default set is built on first use
    // and kept for the life of the map, so later calls reach the same generator, physics and enemy
    // systems. The member is mutable because this getter is const.
    if (m_systems)
        return *m_systems;
    if (!m_ownSystems)
        m_ownSystems = makeBattleSystems(nullptr);
    return *m_ownSystems;
}

bool GameMap::init()
{
    if (!zge::Layer::init())
        return false;
    winSize = zge::Director::getInstance()->getWinSize();
    mainGameSceneIndex = 0;
    initExplosionPos();
    mapLayer = zge::Layer::create();
    mapLayer->setName("mapLayer");
    addChild(mapLayer, 1);
    frontLayer = zge::Layer::create();
    frontLayer->setName("frontLayer");
    addChild(frontLayer, 199);
    // Must come before the slot count below, which reads the array this call fills.
    initWeaponLoadItem();
    QD_srandFromTime();
    const int task = gateGeneralData.taskType;
    if (task == TASK_SURVIVE_TIME || task == TASK_PROTECT_NPC)
        taskStartTime = millisecondNow();
    if (task == TASK_ESCORT_NPC || task == TASK_RUN_DISTANCE)
        distanceCounter = 0;
    loadedSlotCount = 0;
    // Counts loaded slots from the front and stops at the first gap: loaded values 1, 1, 0, 1 give
    // 2, not 3.
    for (const NormalWeaponLoadItem& slot : normalWeaponLoadItem) {
        if (slot.loaded != 1)
            break;
        ++loadedSlotCount;
    }
    return true;
}

void GameMap::onEnter()
{
    zge::Layer::onEnter();
    // The order here matters. initGameMap puts the hero in place, initBarrier measures from his
    // position and drawReadyAnimate pauses his sprite, so both need him first. loadPlistRes
    // registers the scene's frames before the strips that name them are created.
    initGameMap();
    initNpcData();
    initHostageData();
    initBarrier();
    loadPlistRes(sceneId);
    drawReadyAnimate();
    if (endless())
        initRecycleMapType(sceneId);
    else
        initLimitedMapType(sceneId);
    initBox2dFunc();
}

void GameMap::onExit()
{
    zge::Layer::onExit();
    for (const char* plist : kLevelPlists)
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    // Goes through the sheets of all scenes, so the exit does not depend on which sceneId was
    // loaded.
    for (const char* plist : kScenePlists)
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    // The pairs hold plain pointers, so the strips are detached before the list is cleared. On the
    // bounded map b is null, as only one copy is made.
    for (StripPair& pair : m_strips) {
        if (pair.a)
            pair.a->removeFromParent();
        if (pair.b)
            pair.b->removeFromParent();
    }
    m_strips.clear();
    enemyArray.clear();
    dyingEnemyArray.clear();
    bulletArray.clear();
    bulletEndArray.clear();
    treasureBoxArray.clear();
    itemArray.clear();
    pickedItemArray.clear();
    enemyBulletArray.clear();
    // The charge icon sits on the scene's HUD and calls back into this map.
    removeSkillCutIcon();
    // The hero outlives the battle; his figures do not.
    if (mqd_player)
        mqd_player->clearSpriteHandles();
}

// On the bounded map, children of mapLayer are carried along when it scrolls. On the endless map
// the parent stays still and mapMove shifts the objects itself, so a world object added to the
// wrong parent would not follow the ground.
zge::Node* GameMap::worldLayer() { return endless() ? static_cast<zge::Node*>(this) : mapLayer; }

float GameMap::getMapLayerPositionX() const
{
    // The endless map never moves its layer, so its objects' x values need no correction and the
    // offset is 0.
    return endless() || !mapLayer ? 0.f : mapLayer->getPositionX();
}

// ---- scroll -------------------------------------------------------------------------------------------

void GameMap::mapMove(float dx)
{
    const float W = winSize.width;
    if (!endless()) {
        // Both layers take the same step and are clamped separately, which keeps the foreground
        // aligned with the world behind it.
        for (zge::Layer* layer : {mapLayer, frontLayer}) {
            if (!layer)
                continue;
            float x = layer->getPositionX() + dx;
            bool atEnd;
            // Moving right stops at 0. From x = -4 with dx = 10 the sum is 6, so the layer is put
            // at 0 and atEnd is set.
            if (dx > 0) {
                atEnd = x >= 0;
                if (atEnd)
                    x = 0;
            } else {
                // Moving left stops when the map's right edge meets the window's. With a 960-point
                // window the lowest x is -(2042 - 960) = -1082.
                atEnd = x + MAP_WIDTH <= W;
                if (atEnd)
                    x = -(MAP_WIDTH - W);
            }
            layer->setPositionX(x);
            // The frame that reaches an end keeps the old offset.
            if (layer == mapLayer && !atEnd)
                mapOffsetX += dx;
        }
        return;
    }
    recycleMapMove(dx);
    // Objects move at half of dx, the rate of the ground-level strips with speed 0.5 in the tables
    // below, so they seem to stand on the ground. The physics bodies get the same shift, or debris
    // would slide against the enemies. mapOffsetX does not change on this path.
    const float half = 0.5f * dx;
    for (size_t i = 0; i < enemyArray.size(); ++i)
        enemyArray[i]->setPositionX(enemyArray[i]->getPositionX() + half);
    for (size_t i = 0; i < itemArray.size(); ++i)
        itemArray[i]->setPositionX(itemArray[i]->getPositionX() + half);
    for (size_t i = 0; i < enemyBulletArray.size(); ++i)
        enemyBulletArray[i]->setPositionX(enemyBulletArray[i]->getPositionX() + half);
    systems().physics->shiftBodies(half);
}

void GameMap::mapLayerMoveRecycle(StripPair& pair, float d, float windowWidth)
{
    // Wrapping needs two copies. A pair in which a strip could not be created stays where it is.
    if (!pair.a || !pair.b)
        return;
    const float period = pair.width - 2;  // the copies overlap by 2 points to hide the seam
    // The second copy is placed from the first, so rounding never opens the seam over a long run.
    const float side = pair.b->getPositionX() > pair.a->getPositionX() ? period : -period;
    pair.a->setPositionX(pair.a->getPositionX() + d);
    pair.b->setPositionX(pair.a->getPositionX() + side);
    // x is treated as the strip's left edge. With period 2042 and window 960, a at 955 and b at
    // -1087 move by 10 to 965 and -1077. Now a is past the right edge and jumps to -1077 - 2042 =
    // -3119, while b covers the window. At most one copy wraps per call, so a step must stay well
    // below one period.
    if (d > 0) {
        if (pair.a->getPositionX() > windowWidth)
            pair.a->setPositionX(pair.b->getPositionX() - period);
        else if (pair.b->getPositionX() > windowWidth)
            pair.b->setPositionX(pair.a->getPositionX() - period);
    } else {
        // The mirror case: a copy that has left completely on the left goes behind the other. With
        // a at -2043 and b at -1, a moves to 2041.
        if (pair.a->getPositionX() + period < 0)
            pair.a->setPositionX(pair.b->getPositionX() + period);
        else if (pair.b->getPositionX() + period < 0)
            pair.b->setPositionX(pair.a->getPositionX() + period);
    }
}

void GameMap::recycleMapMove(float dx)
{
    // Each strip moves by its own share of dx, which gives depth: for dx = 12, speeds 1, 0.5 and
    // 0.25 move 12, 6 and 3 points.
    for (StripPair& pair : m_strips)
        mapLayerMoveRecycle(pair, pair.speed * dx, winSize.width);
}

// ---- scenery --------------------------------------------------------------------------------------------

namespace {

// One scenery strip. A row with several pictures spaces them by step so that they fill the strip:
// 4 x 511 and 2 x 1022 both give 2044, the value of kStripWidth. The speed counts only on the
// endless map, as initLimitedMapType passes 1 instead.
struct StripRow {
    const char* frame;
    int z;
    int count;
    float step;
    float height;
    float posY;
    float x0;
    float speed;
};

// Row order carries meaning: the bounded map puts the first row of a table into frontLayer and the
// rest into mapLayer, so the foreground strip must stay first. A scene outside 0 to 3 gets an
// empty table and thus no scenery. The tables are static, so the returned reference stays valid.
const std::vector<StripRow>& sceneTable(int scene)
{
    static const std::vector<StripRow> tables[4] = {
        {
            {"scene1_01.png", 200, 2, 1022, 224, 112, 512, 1.f},
            {"scene1_02.png", -2, 1, 0, 195, 97, 1022, 0.5f},
            {"scene1_03.png", -3, 1, 0, 102, 285, 392, 0.5f},
            {"scene1_04.png", -4, 1, 0, 80, 279, 1178, 0.5f},
            {"scene1_05.png", -5, 1, 0, 593, 472, 1022, 0.5f},
            {"scene1_06.png", -6, 4, 511, 268, 360, 256, 1.f / 3},
            {"scene1_07.png", -7, 4, 511, 548, 495, 256, 0.25f},
        },
        {
            {"scene2_01.png", 200, 2, 1022, 215, 106, 512, 1.f},
            {"scene2_02.png", -2, 2, 1022, 195, 97, 512, 0.5f},
            {"scene2_03.png", -3, 1, 0, 337, 404, 493, 0.5f},
            {"scene2_04.png", -4, 1, 0, 94, 286, 228, 0.5f},
            {"scene2_06.png", -6, 2, 1022, 64, 221, 512, 0.5f},
            {"scene2_08.png", -8, 1, 0, 288, 397, 1745, 0.5f},
            {"scene2_09.png", -9, 1, 0, 361, 433, 1427, 1.f / 3},
            {"scene2_10.png", -10, 1, 0, 124, 310, 168, 0.25f},
            {"scene2_11.png", -11, 1, 0, 154, 327, 968, 0.25f},
            {"scene2_12.png", -12, 1, 0, 126, 311, 1955, 0.25f},
            {"scene2_13.png", -13, 1, 0, 339, 418, 1022, 0.2f},
            {"scene2_14.png", -14, 2, 1022, 548, 494, 512, 1.f / 6},
        },
        {
            {"scene3_01.png", 200, 1, 0, 222, 111, 1022, 1.f},
            {"scene3_02.png", -2, 1, 0, 272, 632, 1022, 1.f},
            {"scene3_03.png", -3, 1, 0, 195, 97, 1022, 0.5f},
            {"scene3_04.png", -4, 1, 0, 236, 339, 274, 0.5f},
            {"scene3_05.png", -5, 1, 0, 283, 376, 1810, 0.5f},
            {"scene3_06.png", -6, 1, 0, 258, 350, 1431, 0.5f},
            {"scene3_07.png", -7, 1, 0, 110, 489, 1162, 0.5f},
            {"scene3_08.png", -8, 1, 0, 595, 471, 1022, 0.5f},
            {"scene3_09.png", -9, 1, 0, 162, 375, 614, 1.f / 3},
            {"scene3_10.png", -10, 1, 0, 235, 400, 615, 0.25f},
            {"scene3_11.png", -11, 1, 0, 161, 598, 386, 0.2f},
            {"scene3_12.png", -12, 2, 1022, 576, 480, 512, 0.2f},
        },
        {
            {"scene4_01.png", 200, 1, 0, 224, 110, 1022, 1.f},
            {"scene4_02.png", -2, 1, 0, 195, 97, 1022, 0.5f},
            {"scene4_03.png", -3, 1, 0, 224, 346, 181, 0.5f},
            {"scene4_04.png", -4, 1, 0, 589, 474, 1022, 0.5f},
            {"scene4_05.png", -5, 1, 0, 278, 610, 1022, 0.5f},
            {"scene4_06.png", -6, 1, 0, 242, 369, 1022, 1.f / 3},
            {"scene4_07.png", -7, 1, 0, 512, 490, 723, 0.25f},
            {"scene4_08.png", -8, 2, 1022, 568, 484, 512, 0.25f},
        },
    };
    static const std::vector<StripRow> none;
    return scene >= 0 && scene < 4 ? tables[scene] : none;
}

// An ornament tied to one strip by its frame name. Scenes count from 0, so scene 1 goes with the
// scene2 files. The position is relative to the strip, because the node becomes its child and
// scrolls and wraps with it.
struct Decoration {
    int scene;
    const char* strip;
    const char* file;    // particle plist, or the Spine pair's base path
    const char* action;  // null for a particle
    float x, y;
};

// The endless map's animated scenery, on both copies of its strip.
const Decoration kDecorations[] = {
    {1, "scene2_03.png", "particle/scene2_fire", nullptr, 410, -110},
    {1, "scene2_06.png", "uiSpine/scene2_ballon", "scene2_ballon", 1860, 80},
    {1, "scene2_06.png", "uiSpine/scene2_lamp", "scene2_lamp", 1227, 192},
    {1, "scene2_11.png", "uiSpine/scene2_monster", "scene2_monster", 72, 0},
    {1, "scene2_13.png", "uiSpine/scene2_wheel", "scene2_wheel", 278, 10},
    {2, "scene3_04.png", "particle/scene3_fire", nullptr, 260, -70},
    {2, "scene3_05.png", "particle/scene3_ele", nullptr, 1810, 0},
    {2, "scene3_12.png", "particle/scene3_rain", nullptr, 1023, 0},
};

void decorate(MapLayer* strip, int scene)
{
    // A strip can match several rows and gets a node for each. If a Spine file cannot be loaded,
    // only that ornament is left out.
    for (const Decoration& d : kDecorations) {
        if (d.scene != scene || strip->frameName() != d.strip)
            continue;
        const std::string base = d.file;
        zge::Node* node = nullptr;
        if (!d.action) {
            zge::ParticleSystem* particles = zge::ParticleSystem::create(base + ".plist", base + ".png");
            particles->setPositionType(zge::ParticleSystem::PositionType::Relative);
            node = particles;
        } else if (BoneSprite* spine = BoneSprite::CreateSpriteSpine((base + ".json").c_str(),
                                                                     (base + ".atlas").c_str(), 0, 0)) {
            spine->SetDelay(1000);
            spine->SetAction(d.action, false, false);
            node = spine;
        }
        if (!node)
            continue;
        node->setPosition(d.x, d.y);
        strip->addChild(node, 1);
    }
}

} // namespace

void GameMap::loadPlistRes(int scene)
{
    // Scenes 0 to 2 use one sheet each, at the same index in kScenePlists, while scene 3 is split
    // over two. Other numbers load nothing, in step with the empty table sceneTable returns for
    // them.
    if (scene >= 0 && scene < 3)
        addPlist(kScenePlists[scene]);
    if (scene == 3) {
        addPlist("map/scene4_1.plist");
        addPlist("map/scene4_2.plist");
    }
}

void GameMap::mapLayerInitLoad(const char* frame, int z, zge::Node* parent, int count, float step, float height,
                               float posY, float x0, float speed, bool twoCopies, int decorateScene)
{
    StripPair pair;
    pair.speed = speed;
    // The second copy starts one MAP_WIDTH to the left, which is the period used for wrapping. If
    // a strip cannot be created its pointer stays null, yet the pair is still stored.
    for (int copy = 0; copy < (twoCopies ? 2 : 1); ++copy) {
        MapLayer* strip = MapLayer::create(frame, count, step, kStripWidth, height, x0);
        if (!strip)
            continue;
        parent->addChild(strip, z);
        pair.width = strip->getContentSize().width;
        strip->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
        strip->setPosition(copy == 0 ? 0.f : -MAP_WIDTH, posY);
        (copy == 0 ? pair.a : pair.b) = strip;
        if (decorateScene >= 0)
            decorate(strip, decorateScene);
    }
    // Stored for the bounded map too, where nothing wraps, because onExit finds the strips to
    // detach through this list.
    m_strips.push_back(pair);
}

void GameMap::initLimitedMapType(int scene)
{
    bool first = true;
    for (const StripRow& r : sceneTable(scene)) {
        // Single copies without ornaments; the -1 turns decorate off. The first row goes to
        // frontLayer, which init adds at z 199 above mapLayer's 1, so it covers the world objects.
        mapLayerInitLoad(r.frame, r.z, first ? frontLayer : mapLayer, r.count, r.step, r.height, r.posY, r.x0, 1.f,
                         false, -1);
        first = false;
    }
}

void GameMap::initRecycleMapType(int scene)
{
    // Everything hangs directly on the map, so the z values of the rows alone order the strips
    // against the enemies and barriers added to the same parent.
    for (const StripRow& r : sceneTable(scene))
        mapLayerInitLoad(r.frame, r.z, this, r.count, r.step, r.height, r.posY, r.x0, r.speed, true, scene);
}

// ---- the hero and the spawner ------------------------------------------------------------------------------

void GameMap::initWeaponLoadItem()
{
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    for (int i = 0; i < 4; ++i) {
        const int weapon = gameHistoryData.heroData[hero].weaponSlot[i].weaponIndex;
        // A slot naming no real weapon counts as empty: its index would reach past every weapon table.
        const bool real = weapon >= 0 && weapon < WEAPON_COUNT;
        normalWeaponLoadItem[i].loaded = real ? gameHistoryData.heroData[hero].weaponSlot[i].used : 0;
        // The index is kept even when it is not real, so readers must test loaded first. A slot
        // with weapon -1 marked as used ends up with loaded 0 and weaponKind -1.
        normalWeaponLoadItem[i].weaponKind = weapon;
    }
}

void GameMap::loadHeroRecords()
{
    // Needs mqd_player with roleId and weaponId already clamped, since both index the tables
    // below. It has to run again whenever the weapon changes.
    PLAYER* p = mqd_player;
    initPlayerLuaData(PlayerAttrTable[p->roleId]);
    const int skillLevel = clampSkillLevel(gameHistoryData.heroData[p->roleId].skillLevel);
    initSkillData(skillTableName(p->roleId, skillLevel).c_str());
    weaponNormalAttrLuaData(RoleWeaponNormalTable[p->weaponId]);
    initPlayerWeaponLuaData(heroWeaponFrameTableName(p->roleId, p->weaponId));
    readWeaponBulletCapacityData(p->weaponId);
}

void GameMap::initGameMap()
{
    for (const char* plist : kLevelPlists)
        addPlist(plist);
    PLAYER* p = PLAYER::shared();
    p->roleId = clampHeroIndex(gameHistoryData.currentHero);
    // The saved weapon is checked against the hero just chosen, so roleId has to be set first.
    p->weaponId = clampHeroWeapon(p->roleId, gameHistoryData.currentWeapon, heroSpecialWeaponId(p->roleId));
    p->actionState = PLAYER_ACTION_STAND;
    // The rate is a share of the window width: 0.5 on a 960-point window starts the hero at 480.
    p->startPosX = gateGeneralData.rolePosXRate * winSize.width;
    p->groundOffsetY = 125.f;
    p->comboNum = 0;
    loadHeroRecords();
    continuPressed = p->weaponId == USER_ID_MACHINEGUN;
    // Works from the playerMaxLife that loadHeroRecords has just read, adds the hero's life bonus
    // and writes the result back below. Doing this twice without a fresh read would build on an
    // already raised value.
    heroMaxLife = static_cast<float>(
        heroBattleMaxLife(p->roleId, p->playerMaxLife, gameHistoryData.heroData[p->roleId].lifeBonus));
    p->playerMaxLife = static_cast<int32_t>(heroMaxLife);
    const int before = p->weaponId;
    initWeaponSlot();
    // Reading the records again resets the maximum life to its table value, so the raised value is
    // saved before the call and put back after it.
    if (p->weaponId != before) {
        // Slot 0 holds another weapon than the saved one: its records must match what he holds.
        const int life = p->playerMaxLife;
        loadHeroRecords();
        p->playerMaxLife = life;
    }
    // Comes after the slots are settled, so the magazine matches the weapon he really holds.
    p->bulletNum = weaponBulletCapacityItemMax[p->weaponId];
    removeLastPlayer();
    // RoleTable is flat, with WEAPON_COUNT entries per hero: hero 2 with weapon 3 is entry 2 *
    // WEAPON_COUNT + 3. The old figure is removed just before, so that two are not left on the
    // map.
    p->init_player(this, RoleTable[p->roleId * WEAPON_COUNT + p->weaponId], RoleTableAtlasName[p->roleId], 1,
                   p->weaponId, zge::Vec2(p->startPosX, kGroundY), 1.f);
    systems().generator->levelStart(this);
}

void GameMap::removeLastPlayer()
{
    if (mqd_player)
        mqd_player->removeSprites();
}

void GameMap::initWeaponSlot()
{
    PLAYER* p = PLAYER::shared();
    // Each slot's weapon is limited to what this hero may carry. Slots that are not loaded leave
    // the current weapon or the spare as it was.
    auto kind = [p](int i) {
        return clampHeroWeapon(p->roleId, normalWeaponLoadItem[i].weaponKind, heroSpecialWeaponId(p->roleId));
    };
    if (normalWeaponLoadItem[0].loaded)
        p->weaponId = kind(0);
    if (normalWeaponLoadItem[1].loaded)
        spareWeapon1 = kind(1);
    if (normalWeaponLoadItem[2].loaded)
        spareWeapon2 = kind(2);
    if (normalWeaponLoadItem[3].loaded)
        spareWeapon3 = kind(3);
    continuPressed = p->weaponId == USER_ID_MACHINEGUN;
}

void GameMap::clearAllContainer()
{
    // Resets only the grenade and held-fire flags. The enemy, bullet and item lists are emptied in
    // onExit.
    isThrowGrenade = false;
    continuPressed = mqd_player && mqd_player->weaponId == USER_ID_MACHINEGUN;
}

void GameMap::addEnemy()
{
    if (!readyDone || isGamePause)
        return;
    BattleGenerator& g = *systems().generator;
    // While the wave is not fully out and the rule is open, each call lets the generator spawn.
    // Otherwise, once no wave enemy is left, the mark is cleared so the next wave can begin. The
    // time rule below runs independently of this.
    if (!g.isOneWaveOut() && g.isWaveRuleOpen())
        g.excute();
    else if (getWaveEnemyCount() <= 0)
        g.setOneWaveOut(false);
    if (g.isTimeRuleOpen())
        g.excuteForTime();
    g.callUpZombieGoOut();
    // The flag is cleared before the limit is tested, so a call made while more than three risen
    // zombies are counted is dropped, not kept for later. A count of 3 still passes.
    if (ladyCallFlag) {
        ladyCallFlag = false;
        if (ladyCallUpCount <= 3)
            g.excuteCallbackZombie(2);
    }
    if (armorCallFlag) {
        armorCallFlag = false;
        g.excuteCallbackZombie(9);
    }
    if (armorCall01Flag) {
        armorCall01Flag = false;
        g.excuteCallbackZombie(10);
    }
}

void GameMap::ladyCalledZombieGone()
{
    // Risen zombies not called by a lady die too; the count must not go below none.
    if (ladyCallUpCount > 0)
        --ladyCallUpCount;
}

void GameMap::setWaveEnemyCount() { systems().generator->setWaveEnemyCount(); }

int GameMap::getWaveEnemyCount() const { return systems().generator->getWaveEnemyCount(); }

Person* GameMap::addTreasureBox(int boxId, int life, int x, int y, int z)
{
    // Moves a box away from the left edge by a fixed 50 rather than to a minimum: 20 becomes 70
    // and 49 becomes 99, while 50 stays.
    if (x < 50)
        x += 50;
    MapEnemyRequest r;
    r.zombieId = boxId;
    r.speed = 2.f;
    r.life = life;
    r.attack = 10;
    r.defence = 10;
    r.aiType = 1;
    r.action = "appearance";
    r.position = zge::Vec2(static_cast<float>(x), static_cast<float>(y));
    // The box id also selects the drop table, so each kind of box needs a table of the same
    // number.
    r.dropTableId = boxId;
    r.deadIntervalMs = 3000;
    Person* box = systems().enemies->makeMapEnemy(this, r);
    if (!box)
        return nullptr;
    worldLayer()->addChild(box, z);
    // Boxes live in the enemy list, so they scroll with the enemies on the endless map and are
    // released with them on exit.
    enemyArray.pushBack(box);
    return box;
}

std::vector<int> GameMap::barrierPositions(float h, int s, int n)
{
    // For h = 480, s = 300 and n = 2 the result is 630, 930, 330, 30: half a spacing from the
    // hero, then full spacings. An odd s loses its half point in s / 2. With n = 0 the list is
    // empty.
    std::vector<int> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(static_cast<int>(h + static_cast<float>(s / 2 + i * s)));
    for (int i = 0; i < n; ++i)
        xs.push_back(static_cast<int>(h - static_cast<float>(i * s + s / 2)));
    return xs;
}

void GameMap::initBarrier()
{
    // Barriers belong to the endless map only. taskParameter3 is the number per side and
    // taskParameter2 the spacing, so a count below 1 means none.
    if (!endless() || gateGeneralData.taskParameter3 < 1 || gateGeneralData.taskType == TASK_RESCUE_HOSTAGES)
        return;
    readBatterierOrSchemeZombieData(&enemyBatterierAttr, "obstacleAttr");
    const int n = gateGeneralData.taskParameter3;
    std::vector<int> xs = barrierPositions(mqd_player ? mqd_player->getPositionX() : 0.f,
                                           gateGeneralData.taskParameter2, n);
    for (size_t i = 0; i < xs.size(); ++i) {
        MapEnemyRequest r;
        r.zombieId = 1000;
        r.life = enemyBatterierAttr.enemyLifeMax;
        r.action = "1st_stand";
        r.position = zge::Vec2(static_cast<float>(xs[i]), 155);
        // Relies on barrierPositions returning the right side first: the first n entries face 1
        // and the rest -1.
        r.facing = i < static_cast<size_t>(n) ? 1.f : -1.f;
        r.dropTableId = 900;
        r.attackFrame = 23;
        r.barrier = true;
        Person* barrier = systems().enemies->makeMapEnemy(this, r);
        if (!barrier)
            continue;
        addChild(barrier, 10);
        enemyArray.pushBack(barrier);
    }
}

void GameMap::initNpcData()
{
    // The escort itself comes with the NPC code; the demolition soldiers are the map's own.
    explosionDone = false;
    if (gateGeneralData.taskType == TASK_DEMOLITION)
        initNpcExplosionPointData();
    systems().npcs->levelStart(this);
}

void GameMap::initNpcExplosionPointData()
{
    // Both dynamiteSoldier and explosionPosX have five places. The limit is written back to the
    // level data, so later readers see the same count as was placed.
    if (gateGeneralData.taskParameter0 > 5)
        gateGeneralData.taskParameter0 = 5;
    for (int k = 0; k < gateGeneralData.taskParameter0; ++k) {
        // Detaches the figure of an earlier run before its pointer is overwritten; otherwise
        // entering again would leave a second soldier at the spot.
        if (dynamiteSoldier[k] && dynamiteSoldier[k]->getParent())
            dynamiteSoldier[k]->removeFromParent();
        dynamiteSoldier[k] = BoneSprite::CreateSpriteSpine("spineAnimate/soldier_dynamit.json",
                                                           "spineAnimate/soldier_dynamit.atlas", 0, 0);
        if (!dynamiteSoldier[k])
            continue;
        dynamiteSoldier[k]->setPosition(static_cast<float>(explosionPosX[k]), kGroundY);
        dynamiteSoldier[k]->SetDelay(1000);
        dynamiteSoldier[k]->SetAction("play", false, false);
        mapLayer->addChild(dynamiteSoldier[k], 50);
    }
    if (whiteFlash && whiteFlash->getParent())
        whiteFlash->removeFromParent();
    whiteFlash = BoneSprite::CreateSpriteSpine("spineAnimate/white_bg.json", "spineAnimate/white_bg.atlas", 0, 0);
    if (whiteFlash) {
        whiteFlash->setPosition(winSize.width / 2, winSize.height / 2);
        whiteFlash->SetDelay(1000);
        addChild(whiteFlash, 105);
        // Prepared in advance and kept hidden, above the map's own layers except the front one.
        whiteFlash->SetAction("black", false, false);
        whiteFlash->setVisible(false);
    }
}

void GameMap::initHostageData() {}

void GameMap::initExplosionPos()
{
    static const int kPositions[6] = {200, 650, 1000, 1350, 1700, 1900};
    bool taken[6] = {};
    int k = 0;
    // A position already taken is drawn again without advancing k. The draws give five indexes and
    // five are needed, so each of the first five positions is used once and only their order is
    // random. A narrower range would never end the loop.
    while (k < 5) {
        int i = RandomInt(0, 5);  // the upper bound is excluded: 1900 is never drawn
        if (taken[i])
            continue;
        taken[i] = true;
        explosionPosX[k++] = kPositions[i];
    }
}

// ---- start sequence -----------------------------------------------------------------------------------------

void GameMap::drawReadyAnimate()
{
    if (mqd_player && mqd_player->getCurrentPlayerSprite())
        mqd_player->getCurrentPlayerSprite()->spx_pause();
    // Without a scene there is no cover and no animation, but the check is still scheduled and
    // finishes on its first call.
    zge::Node* hud = gameScene ? gameScene->getHudLayer() : nullptr;
    if (readyCover && readyCover->getParent())
        readyCover->removeFromParent();
    if (readyAnimate && readyAnimate->getParent())
        readyAnimate->removeFromParent();
    readyCover = nullptr;
    readyAnimate = nullptr;
    if (hud) {
        readyCover = zge::LayerColor::create(zge::Color4B(0, 0, 0, 210));
        hud->addChild(readyCover, 100);
        readyAnimate = BoneSprite::CreateSpriteSpine("spineAnimate/ready.json", "spineAnimate/ready.atlas", 0, 0);
        if (readyAnimate) {
            readyAnimate->SetDelay(1000);
            readyAnimate->setPosition(winSize.width / 2, winSize.height / 2);
            readyAnimate->SetAction("ready", false, false);
            hud->addChild(readyAnimate, 101);
        }
    }
    schedule(ZGE_SELECTOR(GameMap::gameReady_act));
}

void GameMap::gameReady_act(float)
{
    // Waits for the last frame: when getzongzhen() gives 30, the sequence goes on once the index
    // reaches 29. A missing animation does not hold up the start.
    if (readyAnimate && readyAnimate->GetSequenceIndex() < readyAnimate->getzongzhen() - 1)
        return;
    // Stopped before anything else, so that the steps below run once and no second guide is added.
    unschedule(ZGE_SELECTOR_KEY(GameMap::gameReady_act));
    if (readyCover)
        readyCover->removeFromParent();
    if (readyAnimate)
        readyAnimate->removeFromParent();
    readyCover = nullptr;
    readyAnimate = nullptr;
    if (!gameHistoryData.gateData[0].passed && !beginnerGuideData.moveBeginnerGuide && tollGateIdIndex == 0) {
        // The first level waits for the player's first step (the move guide finishes the sequence).
        waitingFirstMove = true;
        // Moves the guide up on windows taller than 640: a height of 720 gives (1.125 - 1) * 120 =
        // 15. Returning without readyFinish leaves readyDone false, so addEnemy spawns nothing
        // meanwhile.
        const float e = winSize.height > 640 ? (winSize.height / 640.f - 1.f) * 120.f : 0.f;
        if (gameScene)
            if (BeginnerGuid* guide = BeginnerGuid::create("common_hole_s.png", zge::Rect(200, 495 + e, 265, 122), 0,
                                                           3, 240, 1.15f, 0.8f))
                gameScene->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
        return;
    }
    if (!gameHistoryData.gateData[0].passed) {
        readyFinish();
        return;
    }
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    const auto& spare = gameHistoryData.heroData[hero].weaponSlot[1];
    if (!gameHistoryData.gateData[1].passed && tollGateIdIndex == 1 && !beginnerGuideData.weaponExchangeBeginnerGuide &&
        hero == USER_MODE_LION && spare.used && spare.weaponIndex == USER_ID_SWORD) {
        // The second level waits for the first weapon switch (the switch finishes the sequence).
        holdFlag = true;
        isGamePause = true;
        gameAllAnimatePause();
        // Shifts the guide with the window width: 1136 gives about 147, so it sits near x = 1047,
        // while 960 gives 0. Unlike e, this value goes negative on narrower windows.
        const float R = (winSize.width / 960.f - 1.f) * 800.f;
        const float e = winSize.height > 640 ? (winSize.height / 640.f - 1.f) * 120.f : 0.f;
        if (gameScene)
            if (BeginnerGuid* guide = BeginnerGuid::create("gamescene_exchange.png",
                                                           zge::Rect(R + 900, 428 + e, 93, 93), 0, 6, R + 900, 1, 1))
                gameScene->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
        // Keeps the time spent on the guide from counting against a timed task.
        freezeTaskClock();
        return;
    }
    readyFinish();
}

void GameMap::readyFinish()
{
    if (mqd_player && mqd_player->getCurrentPlayerSprite())
        mqd_player->getCurrentPlayerSprite()->spx_resume();
    // The division comes before the cast, so an integer coldTime of 2500 ms gives a charge of 2
    // seconds.
    handleGameSkillShortCutUI(static_cast<float>(skillAttr.coldTime / 1000));
    // Opens the gate in addEnemy, together with isGamePause being off.
    readyDone = true;
}

// ---- stopping ---------------------------------------------------------------------------------------------

void GameMap::stopGameMapSchedule()
{
    // Timers are removed by key, so these strings must equal the ones they were scheduled under.
    unschedule(kHitBloodKey);
    unschedule(kComboKey);
}

void GameMap::stopGameAllEnemyStand()
{
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Person* e = enemyArray[i];
        // Ids from ZOMBILE_ID_BOX_WOOD upward are left as they are, although they share the enemy
        // list.
        if (e->personZombieId() < ZOMBILE_ID_BOX_WOOD)
            e->personStand();
    }
}

void GameMap::stopAllItemSchedule()
{
    for (size_t i = 0; i < itemArray.size(); ++i)
        itemArray[i]->unscheduleAllCallbacks();
}

// ---- queries ------------------------------------------------------------------------------------------------

Person* GameMap::getShortestDistanceEnemy(std::vector<Person*>& list, int direction)
{
    const size_t n = list.size();
    // Sorts the caller's list in place: direction 1 puts the smallest x first and -1 the largest,
    // so x values 3, 1, 2 become 1, 2, 3 for direction 1. The hero's position is not consulted, so
    // the first entry is the nearest only if the list holds just enemies on the side he faces. Any
    // other direction keeps the order, and an empty list gives null.
    if (direction == 1 || direction == -1) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                float xi = list[i]->getPositionX(), xj = list[j]->getPositionX();
                if (direction == 1 ? xj > xi : xj < xi)
                    std::swap(list[i], list[j]);
            }
    }
    return n ? list[0] : nullptr;
}

int GameMap::initItemDropLuaData(int tableId)
{
    // Clears all rows first, so a shorter table does not leave entries of the previous box behind.
    for (DropTableEntry& e : dropTable)
        e = DropTableEntry();
    const std::string name = "dropTable_" + std::to_string(tableId);
    int n = 0;
    // A box without its table (or with a broken row) drops nothing.
    const bool read = ELuna::guardedRead("box drops", "the box drops nothing", [&] {
        ELuna::LuaTable t(LuaDataMgr::getInstance()->getL("lua/dropAttr.lua"), name.c_str());
        n = t.size();
        if (n > DROP_TABLE_SIZE) {
            // The record holds ten rows; more would run past it.
            zge::logError("%s: %d rows, only the first %d are used", name.c_str(), n, DROP_TABLE_SIZE);
            n = DROP_TABLE_SIZE;
        }
        for (int i = 0; i < n; ++i) {
            // Lua rows count from 1, the record from 0.
            ELuna::LuaTable row = t.get<ELuna::LuaTable>(i + 1);
            dropTable[i].itemDropRate = row.get<int>("itemDropRate");
            dropTable[i].itemProFunc = row.get<int>("itemProFunc");
            row.releaseRef();
        }
        t.releaseRef();
    });
    // A read that fails midway may already have set n and some rows, so the count is forced to 0.
    return read ? n : 0;
}

int GameMap::getItemId(int roll, int n)
{
    // The rates are rising lower bounds, tested from the last row down. With 0, 50 and 80, a roll
    // of 90 takes row 2, 60 takes row 1 and 30 falls through to row 0. A negative roll gives 0
    // here, whereas with two rows it takes row 0.
    if (n >= 3 && n <= 6) {
        for (int i = n - 1; i >= 1; --i)
            if (roll >= dropTable[i].itemDropRate)
                return dropTable[i].itemProFunc;
        return roll < 0 ? 0 : dropTable[0].itemProFunc;
    }
    if (n == 2)
        return roll >= dropTable[1].itemDropRate ? dropTable[1].itemProFunc : dropTable[0].itemProFunc;
    return dropTable[0].itemProFunc;
}

void GameMap::dumpFields(zge::DumpWriter& w) const
{
    zge::Layer::dumpFields(w);
    w.field("mapOffsetX", static_cast<double>(mapOffsetX));
    w.field("readyDone", readyDone);
}
