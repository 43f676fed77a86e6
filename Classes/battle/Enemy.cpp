/*
 * Builds one battle figure, either a zombie or a breakable box, and drives it until it leaves the
 * map. The factory fills in the values and then builds the body, the weapon, the hidden hit
 * effects and a life bar as child sprites. After that, named per-frame callbacks watch the frame
 * index of the body's animation and decide when an entrance, flinch, skill or death is over.
 * Choosing an action also decides whether the figure walks, so movement follows from the action
 * state. Kills, skill flags and removal go to the map, which is looked up through the global scene
 * on each use and may be null.
 */
#include "battle/Enemy.h"

#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "battle/ScoreSettle.h"
#include "data/EnemyData.h"
#include "data/GameDataTables.h"
#include "data/TollGateData.h"
#include "present/BoneSprite.h"
#include "state/BattleState.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/ProgressTimer.h"
#include "zge/Sprite.h"

#include <map>
#include <new>

namespace {

// Keys for the scheduled callbacks. Each callback is stopped through the key it was scheduled
// under, so the two uses must match.
const char* const kBoxTimer = "Enemy_box";
const char* const kAppearanceTimer = "Enemy_appearance";
const char* const kHitTimer = "Enemy_hit";
const char* const kDeadTimer = "Enemy_dead";
const char* const kSkillTimer = "Enemy_skill";
const char* const kBoxDestroyTimer = "Enemy_boxDestroy";
const char* const kSparkTimer = "Enemy_spark";
const char* const kBleedingTimer = "Enemy_bleeding";
// Tags the running push, so that a new hit can replace it and personStand can stop it.
const int kHitbackTag = 7301;

struct BoxKind {
    const char* skeleton;
    const char* atlas;
    // Passed as both width and height when the box figure is made.
    float size;
};

/// The box table; a null skeleton for ids outside it.
BoxKind boxKind(int id)
{
    if (id == 900)
        return {"spineAnimate/item_box_wood_appearance.json", "spineAnimate/item_all.atlas", 150};
    // The id ranges have gaps: 905 and 920 are iron boxes, while 910 matches no branch and gets
    // the null skeleton, which isBoxId reports as no box.
    if ((id >= 901 && id <= 905) || (id >= 920 && id <= 938))
        return {"spineAnimate/item_box_iron_appearance.json", "spineAnimate/item_all.atlas", 120};
    if (id == 960)
        return {"spineAnimate/item_bomb_box_appearance.json", "spineAnimate/item_all.atlas", 120};
    if (id == 1000)
        return {"spineAnimate/road_barrier.json", "spineAnimate/road_barrier.atlas", 120};
    return {nullptr, nullptr, 0};
}

struct SparkKind {
    // Skeleton name without folder or extension; sharedSkeleton adds both when it has to read the
    // files.
    const char* name;
    const char* action;
    // First frame index at which the spark is hidden again: with 3, frames 0 to 2 are shown.
    int hideFrom;
};

// One spark per hero weapon group: pistol, machine gun, sword, grenade, laser, rocket, the rest.
const SparkKind kSparks[7] = {
    {"pistol_hit", "pistol_hit", 3},  {"pistol_hit", "pistol_hit", 3}, {"sword_hit_03", "sword_hit", 4},
    {"pistol_hit", "pistol_hit", 4},  {"laser_hit", "laser_hit", 8},   {"pistol_hit", "pistol_hit", 4},
    {"stick_hit_05", "stick_hit", 2},
};

// The result indexes both kSparks and m_hitSparks, so the numbers here must keep the order of that
// table. An unlisted weapon falls into group 6, which keeps the index in range for any id.
int sparkGroup(int weapon)
{
    switch (weapon) {
    case USER_ID_PISTOL: return 0;
    case USER_ID_MACHINEGUN: return 1;
    case USER_ID_SWORD: return 2;
    case USER_ID_GRENADE: return 3;
    case USER_ID_LASER: return 4;
    case USER_ID_RPG: return 5;
    default: return 6;
    }
}

/// Skeletons read once per process and shared by every enemy: a zombie wave would otherwise read the
/// same files for each figure it brings.
const zge::SkeletonData* sharedSkeleton(const std::string& name)
{
    // Never destroyed, like the skeletons it holds: a static map would drop them at exit, and the
    // leak check would call them leaked.
    static auto& cache = *new std::map<std::string, zge::SkeletonData*>;
    // Three sources are tried in turn: this cache, the skeletons already held in globals, and last
    // the files on disk.
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    zge::SkeletonData* data = nullptr;
    // Row 10 is matched as "armor_zombie" instead of its table name. The loop does not stop at a
    // match, so the last loaded row with the name wins.
    for (int i = 0; i < ZOMBIE_KIND_COUNT; ++i)
        if (name == (i == 10 ? "armor_zombie" : ZombieTable[i]) && zombieSkeleton[i])
            data = zombieSkeleton[i];
    if (!data && name == "zombie_attack")
        data = zombieAttackSkeleton;
    if (!data && name == "stone")
        data = zombieAppearanceStoneSkeleton;
    if (!data && name == "pistol_hit")
        data = zombiePistolHitSkeleton;
    if (!data && name == "stick_hit_05")
        data = zombieStickHitSkeleton;
    if (!data && name == "sword_hit_03")
        data = zombieSwordHitSkeleton;
    if (!data && name == "laser_hit")
        data = zombieLaserHitSkeleton;
    if (!data)
        readSpineSkeletonData(&data, ("spineAnimate/" + name + ".json").c_str(),
                              ("spineAnimate/" + name + ".atlas").c_str());
    // A failed read is stored too: if data is still null, later calls for that name return null
    // from the cache without reading the files again.
    cache[name] = data;
    return data;
}

// Returns null for an empty name or a skeleton that could not be had. Callers treat that as "no
// such part"; only a missing body makes the build fail.
BoneSprite* makeSpine(const std::string& name, float w, float h)
{
    const zge::SkeletonData* data = name.empty() ? nullptr : sharedSkeleton(name);
    return data ? BoneSprite::createSpriteSpineFromSkeletonData(data, w, h) : nullptr;
}

// True from the last frame on: with 20 frames, from index 19. A missing sprite never counts as
// finished, so a callback waiting on it simply goes on waiting.
bool reachedEnd(BoneSprite* s) { return s && s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

// Turns remaining life into the damage stage that selects the animation row. Of 100 life, 85 and
// more is stage 1, 40 up to 85 is stage 2, and less is stage 3. An original life of 0 gives ratio
// 0 and so stage 3, without a division.
int enemySectionOf(float life, int originLife)
{
    const float ratio = originLife != 0 ? life / static_cast<float>(originLife) : 0.f;
    if (ratio >= 0.85f)
        return 1;
    if (ratio >= 0.4f)
        return 2;
    return 3;
}

// The offsets add up, each step starting where the last one ended. From x 500 with offsets 10, 20,
// 5, 0 and facing 1 the targets are 490, 470, 465, 465; with facing -1 they are 510, 530, 535,
// 535. Any other facing returns false and leaves out unwritten.
bool enemyHitbackTargets(float x, float facing, const int offsets[4], float out[4])
{
    if (facing != 1.f && facing != -1.f)
        return false;
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
        sum += static_cast<float>(offsets[k]);
        out[k] = facing < 0 ? x + sum : x - sum;
    }
    return true;
}

bool Enemy::isBoxId(int id) { return boxKind(id).skeleton != nullptr; }

// The result is autoreleased, so the caller must add it to a parent or array, or retain it, to
// keep it. Null means that memory ran out or that the figure could not be built.
Enemy* Enemy::create(int zombieId, float speed, int attackScope, int lifeMax, int attackValue, int defenceValue,
                     int aiType, int specialSkillId, const std::string& appearanceAction, const zge::Vec2& position,
                     float facing, bool waveEnemy, bool boxEnemy, int dropTableId, int attackFrame)
{
    auto* e = new (std::nothrow) Enemy();
    if (!e)
        return nullptr;
    if (!e->initEnemy(zombieId, speed, attackScope, lifeMax, attackValue, defenceValue, aiType, specialSkillId,
                      appearanceAction, position, facing, waveEnemy, boxEnemy, dropTableId, attackFrame)) {
        // Drops the only owning reference, which also frees whatever a half-finished init had
        // already attached.
        e->release();
        return nullptr;
    }
    e->autorelease();
    return e;
}

bool Enemy::initEnemy(int zombieId, float speed, int attackScope, int lifeMax, int attackValue, int defenceValue,
                      int aiType, int specialSkillId, const std::string& appearanceAction, const zge::Vec2& position,
                      float facing, bool waveEnemy, bool boxEnemy, int dropTableId, int attackFrame)
{
    if (!Person::init())
        return false;
    m_zombieId = zombieId;
    m_speed = speed;
    m_attackScope = attackScope;
    // Life starts full. m_originLife keeps the starting value, against which the life bar measures
    // its percentage.
    m_life = static_cast<float>(lifeMax);
    m_originLife = lifeMax;
    m_attackValue = attackValue;
    m_defenceValue = defenceValue;
    m_aiType = aiType;
    m_specialSkillId = specialSkillId;
    m_appearanceAction = appearanceAction;
    m_waveEnemy = waveEnemy;
    m_boxEnemy = boxEnemy;
    m_sectionStateValue = 1;
    m_baoXiangIDValue = dropTableId;
    m_enemyAttackCollosionFrameIndexValue = attackFrame;
    m_winSize = zge::Director::getInstance()->getWinSize();
    setName(boxEnemy ? "enemyBox" : "enemy");
    setPosition(position);

    // The body has to exist before the end of this method, which takes the node's size from it. A
    // failed build ends the init here, before the life bar is made.
    if (boxEnemy) {
        if (!buildBox(facing))
            return false;
    } else if (!buildZombie(facing)) {
        return false;
    }
    m_bossBoard = zge::Sprite::createWithFrameOrFile("gamescene_boss_hp_board.png");
    zge::Sprite* barPicture = zge::Sprite::createWithFrameOrFile("gamescene_boss_hp.png");
    m_bossBar = barPicture ? zge::ProgressTimer::create(barPicture) : nullptr;
    // The board and bar are made for every figure, boxes included, but shown for this one kind
    // only. updateEnemyHpHole can therefore set the percentage without asking which kind it has.
    const bool boss = zombieId == ZOMBILE_ID_ARMOR_01;
    if (m_bossBoard) {
        m_bossBoard->setName("bossBoard");
        m_bossBoard->setPosition(0, 300);
        m_bossBoard->setVisible(boss);
        addChild(m_bossBoard, 11);
    }
    if (m_bossBar) {
        m_bossBar->setName("bossBar");
        m_bossBar->setType(zge::ProgressTimer::Type::Bar);
        // Midpoint 0 with a change rate on x only anchors the bar at its left edge, so it empties
        // from right to left at full height.
        m_bossBar->setMidpoint(zge::Vec2(0, 0));
        m_bossBar->setBarChangeRate(zge::Vec2(1, 0));
        m_bossBar->setPosition(0, 300);
        m_bossBar->setPercentage(100);
        m_bossBar->setVisible(boss);
        addChild(m_bossBar, 11);
    }
    if (m_body)
        setContentSize(m_body->bone_getContentSize());
    return true;
}

bool Enemy::buildBox(float facing)
{
    const BoxKind kind = boxKind(m_zombieId);
    if (!kind.skeleton) {
        zge::logError("enemy: %d is no box id; no box is made", m_zombieId);
        return false;
    }
    m_body = BoneSprite::CreateSpriteSpine(kind.skeleton, kind.atlas, kind.size, kind.size);
    if (!m_body) {
        zge::logError("enemy: box %d has no figure (%s)", m_zombieId, kind.skeleton);
        return false;
    }
    m_body->setName("body");
    m_body->SetDelay(1000);
    m_body->SetAction(m_appearanceAction.c_str(), true, false);
    m_body->setScaleX(facing);
    addChild(m_body, 10);
    // A box has no separate weapon or entrance effect, so both pointers alias the body. Code that
    // works on m_weapon, such as the collision test, then uses the box's own figure, and the body
    // must not be added as a child twice.
    m_weapon = m_body;
    m_appearanceSprite = m_body;
    schedule([this](float dt) { boxTimer(dt); }, kBoxTimer);
    m_shadow = zge::Sprite::createWithFrameOrFile("shadow01.png");
    if (m_shadow) {
        m_shadow->setVisible(false);
        addChild(m_shadow, 9);
    }
    m_IsTreasureBoxDestroy = false;
    // Among the boxes only ids from 1000 up get sparks of their own; for the others
    // setEnemyHitspEffectAction has no spark to show.
    if (m_zombieId >= 1000)
        makeHitSparks();
    return true;
}

bool Enemy::buildZombie(float facing)
{
    // Must come first: the kind indexes ZombieTable just below, and a value outside the table
    // would read past it.
    if (m_zombieId < 0 || m_zombieId >= ZOMBIE_KIND_COUNT) {
        zge::logError("enemy: zombie kind %d does not exist", m_zombieId);
        return false;
    }
    const int k = m_zombieId;
    const std::string name = k == ZOMBILE_ID_ARMOR_01 ? "armor_zombie" : ZombieTable[k];
    m_body = makeSpine(name, static_cast<float>(getZombieBodyContentWidthSpine(k)),
                       static_cast<float>(getZombieBodyContentHeightSpine(k)));
    if (!m_body) {
        zge::logError("enemy: zombie kind %d has no figure (%s)", k, name.c_str());
        return false;
    }
    m_body->setName("body");
    m_body->SetDelay(1000);
    m_body->SetAction(m_appearanceAction.c_str(), false, false);
    m_body->setScaleX(facing);
    addChild(m_body, 10);

    // The weapon is optional. Kinds without one leave m_weapon null, which is why later uses check
    // it.
    m_weapon = makeSpine(getCurrentZombieAssistantName(k), static_cast<float>(getZombieWeaponContentWidthSpine(k)),
                         static_cast<float>(getZombieWeaponContentHeightSpine(k)));
    if (m_weapon) {
        m_weapon->setName("weapon");
        m_weapon->SetDelay(1000);
        m_weapon->SetAction(getCurrentZombieAssistantAction(k).c_str(), false, false);
        // The club is held in the hand: it comes out of the ground or the air with the body.
        if (m_appearanceAction == "appearance_ground" || m_appearanceAction == "appearance_air")
            m_weapon->SetAction(m_appearanceAction.c_str(), false, false);
        m_weapon->setScaleX(facing);
        addChild(m_weapon, 10);
    }
    appearanceEffect();
    makeHitSparks();
    m_bleeding = BoneSprite::CreateSpriteExt("bleeding04.ExportJson", "bleeding04");
    if (m_bleeding) {
        m_bleeding->setName("bleeding");
        m_bleeding->SetAction("black", false, false);
        m_bleeding->SetDelay(1000);
        m_bleeding->setVisible(false);
        addChild(m_bleeding, 29);
    }
    m_shadow = zge::Sprite::createWithFrameOrFile(k == ZOMBILE_ID_FAT ? "shadow02.png" : "shadow01.png");
    if (m_shadow) {
        m_shadow->setName("shadow");
        addChild(m_shadow, 9);
    }
    // A figure that enters with the walking action moves at once. One that climbs out or drops in
    // stands still until appearanceTimer sees the body's entrance finish.
    m_walking = m_appearanceAction == "1st_move";
    m_zombieAttackChangeValue = 0;
    m_zombieHitChangeValue = 0;
    m_zombieAttackPlayerOnceValue = false;
    m_zombieAttackCollisionIndexFramePlayerOnceValue = false;
    if (k == ZOMBILE_ID_LADY || k == ZOMBILE_ID_NURSE || k == ZOMBILE_ID_ARMOR || k == ZOMBILE_ID_ARMOR_01) {
        // The clock starts at creation, so the first skill comes only after a full waiting period
        // and not on entering.
        m_skillClock = millisecondNow();
        schedule([this](float dt) { skillTimer(dt); }, kSkillTimer);
    }
    m_assistantOffsetX = getCurrentZombieAssistantOffserX(k);
    m_assistantOffsetY = getCurrentZombieAssistantOffserY(k);
    return true;
}

// All seven sparks are made up front and kept hidden, so a hit only has to switch one on. An entry
// whose skeleton fails stays null and is skipped when used.
void Enemy::makeHitSparks()
{
    for (int i = 0; i < 7; ++i) {
        BoneSprite* s = makeSpine(kSparks[i].name, 0, 0);
        m_hitSparks[i] = s;
        if (!s)
            continue;
        s->setName("hitSpark");
        s->SetAction("black", false, false);
        s->setVisible(false);
        if (i == 4)
            s->setPosition(0, -getEnemyContentHeight() / 2);
        addChild(s, 30);
    }
}

// Only the air and ground entrances start the timer that ends them. The ground one adds a stone
// effect, drawn at level 11 in front of the body at 10.
void Enemy::appearanceEffect()
{
    if (m_appearanceAction == "appearance_air") {
        m_IsAppearance = true;
        schedule([this](float dt) { appearanceTimer(dt); }, kAppearanceTimer);
    } else if (m_appearanceAction == "appearance_ground") {
        m_IsAppearance = true;
        m_appearanceSprite = makeSpine("stone", 0, 0);
        if (m_appearanceSprite) {
            m_appearanceSprite->setName("stone");
            m_appearanceSprite->SetDelay(1000);
            const bool large = m_zombieId == ZOMBILE_ID_FAT || m_zombieId == ZOMBILE_ID_PRISONER;
            m_appearanceSprite->SetAction(large ? "stone_l" : "stone_s", false, false);
            addChild(m_appearanceSprite, 11);
        }
        schedule([this](float dt) { appearanceTimer(dt); }, kAppearanceTimer);
    }
}

void Enemy::appearanceTimer(float)
{
    // The stone effect may end before the body's climb. It is then hidden early, but walking still
    // waits for the body's last frame below.
    if (m_appearanceSprite && m_appearanceSprite->isVisible() && reachedEnd(m_appearanceSprite)) {
        m_appearanceSprite->setVisible(false);
        m_IsAppearance = false;
    }
    if (!reachedEnd(m_body))
        return;
    m_body->SetAction("1st_move", false, false);
    if (m_weapon)
        m_weapon->SetAction("1st_move", false, false);
    m_walking = true;
    // Covers the opposite case, in which the body finishes first and the stone is still playing.
    if (m_appearanceSprite)
        m_appearanceSprite->setVisible(false);
    m_IsAppearance = false;
    unschedule(kAppearanceTimer);
}

// Once the opening animation has ended, switches to the standing one and stops itself; left
// running, it would restart "stand" at each end.
void Enemy::boxTimer(float)
{
    if (!reachedEnd(m_body))
        return;
    m_body->SetAction("stand", false, false);
    unschedule(kBoxTimer);
}

// Maps a state number and damage stage to an animation: state 1 in stage 2 asks for the attack
// action of row 2. A stage outside 1 to 3 falls back to row 1. Boxes ignore the call, since they
// have no such rows.
void Enemy::setEnemyAction(int zombieId, int section, int state)
{
    if (m_boxEnemy || !m_body)
        return;
    const int row = section >= 1 && section <= 3 ? section : 1;
    std::string action;
    switch (state) {
    case 1: action = getCurrentAttackAction(row, zombieId); break;
    case 2: action = getCurrentHitAction(row, zombieId); break;
    case 3: action = getCurrentDeadAction(zombieId); break;
    case 4: action = "1st_stand"; break;
    case 5: action = getCurrentSkill0Action(row, zombieId); break;
    case 6: action = getCurrentSkill1Action(row, zombieId); break;
    case 7: action = getCurrentSkill2Action(row, zombieId); break;
    case 8: action = getCurrentStandAction(row, zombieId); break;
    case 9: action = getCurrentAirAction(zombieId); break;
    case 10: action = getCurrentGroundAction(zombieId); break;
    case 11: action = getCurrentHit01Action(row, zombieId); break;
    case 12: action = getCurrentAttack01Action(row, zombieId); break;
    case 13: action = "vertigo"; break;
    default: action = getCurrentMoveAction(row, zombieId); break;
    }
    m_actionState = state;
    // Only state 0 walks. An unknown state also plays the move action through the default case,
    // but the figure stays in place.
    m_walking = state == 0;
    m_body->SetAction(action.c_str(), false, false);
    // State 13 exists for the body alone, so the weapon keeps the action it had.
    if (m_weapon && state != 13)
        m_weapon->SetAction(action.c_str(), false, false);
}

void Enemy::personStand()
{
    if (m_boxEnemy)
        return;
    // Stops a push still under way, otherwise the figure would go on sliding while it stands.
    stopActionByTag(kHitbackTag);
    setEnemyAction(m_zombieId, getEnemyZombieSectionState(), 4);
}

// The position is the middle of the feet: x 200 with width 80 gives a box from 160 to 240, rising
// from the position's y. It is in the parent's coordinates, not the world's.
zge::Rect Enemy::personHitBox() const
{
    const float w = getEnemyContentWidth();
    return zge::Rect(getPositionX() - w / 2, getPositionY(), w, getEnemyContentHeight());
}

// ---- walking --------------------------------------------------------------------------------------

void Enemy::enemyMove(float mapOffsetX, float dt)
{
    // Boxes, dead figures and any action other than walking stop here, so an attack or flinch
    // holds the figure still without a flag of its own.
    if (m_boxEnemy || m_isDead || !m_walking)
        return;
    enemyAIRun(mapOffsetX, dt);
}

void Enemy::enemyAIRun(float mapOffsetX, float dt)
{
    if (m_aiType == 0) {
        enemyNormalTypeMode(mapOffsetX, dt);
    } else if (m_aiType == 1) {
        enemyDirectTraceTypeMode(mapOffsetX, dt);
    } else if (!m_aiTypeReported) {
        // Once per enemy: a box on every frame would stop the battle under a pile of them.
        m_aiTypeReported = true;
        zge::logError("enemy: kind %d has AI type %d, which does not exist; it stays where it is", m_zombieId,
                      m_aiType);
        zge::MessageBox("无效的AIType配置", "警告");
    }
}

// Patrols between the screen edges. Adding a to the map position gives the screen position, and
// scale 1 walks left, -1 right. With W 960, w 80 and a -200 it turns at x 240 on the left (screen
// 40) and at x 1080 on the right (screen 880).
void Enemy::enemyNormalTypeMode(float a, float dt)
{
    const float W = m_winSize.width;
    const float w = getEnemyContentWidth();
    float x = getPositionX();
    const float facing = getEnemyScaleX();
    if (facing == 1.f) {
        x -= dt * m_speed;
        if (x + a <= w / 2) {
            setEnemyScaleX(-1);
            setEnemyWeaponScaleX(-1);
            x = w / 2 - a;
        }
    } else if (facing == -1.f) {
        x += dt * m_speed;
        if (x + w + a >= W) {
            setEnemyScaleX(1);
            setEnemyWeaponScaleX(1);
            x = W - a - w;
        }
    } else {
        return;
    }
    setPositionX(x);
}

void Enemy::enemyDirectTraceTypeMode(float a, float dt)
{
    const float W = m_winSize.width;
    const float w = getEnemyContentWidth();
    const int task = gateGeneralData.taskType;
    // The hero is the default target; without one the target is 0. On the protect, escort and
    // demolition tasks the NPC takes his place when the map has one.
    float t = mqd_player ? mqd_player->getPositionX() : 0.f;
    GameMap* m = map();
    if ((task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION) && m && m->npc)
        t = m->npc->getPositionX();
    float x = getPositionX();
    const float facing = getEnemyScaleX();
    if (facing == 1.f) {
        x -= dt * m_speed;
        // Turns only after passing the target by more than half a width: with w 80 and screen x
        // 300, walking left, the target must be beyond 340. The margin keeps the figure from
        // flipping on every frame while it stands on its target.
        if (t > x + a + w / 2) {
            // The screen limits apply only at the moment of turning. A figure whose target lies
            // further out keeps walking past the edge.
            if (x + a <= w / 2)
                x = w / 2 - a;
            setEnemyScaleX(-1);
            setEnemyWeaponScaleX(-1);
        }
    } else if (facing == -1.f) {
        x += dt * m_speed;
        if (x + a > t + w / 2) {
            if (W <= x + w + a)
                x = W - a - w;
            setEnemyScaleX(1);
            setEnemyWeaponScaleX(1);
        }
    } else {
        return;
    }
    setPositionX(x);
}

// ---- hits -----------------------------------------------------------------------------------------

void Enemy::startHitTime(int)
{
    schedule([this](float dt) { hitCheck(dt); }, kHitTimer);
}

void Enemy::hitCheck(float)
{
    if (!m_body)
        return;
    if (m_isDead) {
        // Killed while still flinching: the death plays on, the flinch must not stand it up again.
        unschedule(kHitTimer);
        m_isHit = false;
        return;
    }
    // The frame after which m_isHit is cleared, although the flinch plays on. With a pistol that
    // is from frame 4, with sword or stick from frame 13. The weapon is read anew on each call, so
    // switching it changes the limit mid-flinch.
    int limit = 0;
    const int weapon = mqd_player ? mqd_player->weaponId : 0;
    if (weapon == USER_ID_PISTOL)
        limit = 3;
    else if (weapon == USER_ID_MACHINEGUN)
        limit = 1;
    else if (weapon == USER_ID_SWORD || weapon == USER_ID_STICK)
        limit = 12;
    else
        limit = mqd_player ? mqd_player->weaponCollisionFrame : 0;
    if (!reachedEnd(m_body)) {
        if (m_body->GetSequenceIndex() > limit)
            m_isHit = false;
        return;
    }
    // Below 1000 the figure goes back to walking, and for a box that call does nothing. From 1000
    // up the body gets its standing action directly, with "st" after any stage number: stage 2
    // plays "2st_stand".
    if (m_zombieId < 1000) {
        setEnemyAction(m_zombieId, getEnemyZombieSectionState(), 0);
    } else {
        const std::string stand = std::to_string(getEnemyZombieSectionState()) + "st_stand";
        m_body->SetAction(stand.c_str(), false, false);
    }
    unschedule(kHitTimer);
    m_isHit = false;
}

void Enemy::enemyHitbackOff(float heroFacing)
{
    const int offsets[4] = {m_hitBackOffsetX0Value, m_hitBackOffsetX1Value, m_hitBackOffsetX2Value,
                            m_hitBackOffsetX3Value};
    const float times[4] = {m_hitBackTime0Value, m_hitBackTime1Value, m_hitBackTime2Value, m_hitBackTime3Value};
    float xs[4];
    if (!enemyHitbackTargets(getPositionX(), heroFacing, offsets, xs))
        return;
    std::vector<zge::FiniteTimeAction*> moves;
    // The targets are absolute and worked out from the position at the moment of the hit; y stays
    // at its current value through all four steps.
    for (int k = 0; k < 4; ++k)
        moves.push_back(zge::MoveTo::create(times[k], zge::Vec2(xs[k], getPositionY())));
    // An older push must go first: two sequences with absolute targets would pull the figure to
    // different places.
    stopActionByTag(kHitbackTag);
    zge::Action* seq = zge::Sequence::create(moves);
    seq->setTag(kHitbackTag);
    runAction(seq);
}

void Enemy::setEnemyHitspEffectAction(float heroFacing)
{
    const int group = sparkGroup(mqd_player ? mqd_player->weaponId : 0);
    // A weapon switched mid-spark: the old spark would stay on screen with nothing to hide it.
    if (group != m_sparkWeapon && m_hitSparks[m_sparkWeapon]) {
        m_hitSparks[m_sparkWeapon]->SetAction("black", false, false);
        m_hitSparks[m_sparkWeapon]->setVisible(false);
    }
    m_sparkWeapon = group;
    BoneSprite* s = m_hitSparks[m_sparkWeapon];
    if (!s)
        return;
    zge::Vec2 at(-getPositionX(), -getPositionY()); // the parent's origin
    // The x offset is mirrored with the hero's facing. The y value is negated, so a positive
    // setting places the spark below the node's origin.
    if (heroFacing == 1.f)
        at = zge::Vec2(static_cast<float>(m_hitSpecialSkillBeatingPosXValue),
                       static_cast<float>(-m_hitSpecialSkillBeatingPosYValue));
    else if (heroFacing == -1.f)
        at = zge::Vec2(static_cast<float>(-m_hitSpecialSkillBeatingPosXValue),
                       static_cast<float>(-m_hitSpecialSkillBeatingPosYValue));
    s->setScaleX(heroFacing);
    s->SetAction(kSparks[m_sparkWeapon].action, false, false);
    s->setVisible(true);
    s->setPosition(at);
    schedule(
        [this](float) {
            // The group is looked up on each call, not captured, so after a weapon switch the
            // callback watches the new spark and its own hiding frame.
            BoneSprite* spark = m_hitSparks[m_sparkWeapon];
            if (!spark || spark->GetSequenceIndex() >= kSparks[m_sparkWeapon].hideFrom) {
                if (spark) {
                    spark->SetAction("black", false, false);
                    spark->setVisible(false);
                }
                unschedule(kSparkTimer);
            }
        },
        kSparkTimer);
}

void Enemy::setEnemyHitBleedingAction(float heroFacing)
{
    if (!m_bleeding)
        return;
    zge::Vec2 at(-getPositionX(), -getPositionY());
    if (heroFacing == 1.f)
        at = zge::Vec2(static_cast<float>(m_hitSpecialSkillBleedingPosXValue),
                       static_cast<float>(-m_hitSpecialSkillBleedingPosYValue));
    else if (heroFacing == -1.f)
        at = zge::Vec2(static_cast<float>(-m_hitSpecialSkillBleedingPosXValue),
                       static_cast<float>(-m_hitSpecialSkillBleedingPosYValue));
    m_bleeding->setVisible(true);
    m_bleeding->SetAction("bleeding", false, false);
    m_bleeding->setScaleX(heroFacing);
    m_bleeding->setPosition(at);
    schedule(
        [this](float) {
            // Frames 0 to 2 are shown; from index 3 the effect is hidden and its callback ends.
            if (m_bleeding->GetSequenceIndex() > 2) {
                m_bleeding->SetAction("black", false, false);
                m_bleeding->setVisible(false);
                unschedule(kBleedingTimer);
            }
        },
        kBleedingTimer);
}

// ---- skills, death, boxes -------------------------------------------------------------------------

void Enemy::skillTimer(float)
{
    if (m_isDead || !m_body)
        return;
    const int32_t now = millisecondNow();
    const int32_t since = elapsedMs(now, m_skillClock);
    const int section = getEnemyZombieSectionState();
    const int k = m_zombieId;
    // Waiting times in milliseconds: 5000 for this kind, 10000 for the nurse, 30000 for the
    // remaining two. The clock restarts when the skill starts, not when it ends.
    if (k == ZOMBILE_ID_LADY) {
        if (since > 4999) {
            m_skillClock = now;
            const float worldX = getParent() ? getParent()->convertToWorldSpace(getPosition()).x : getPositionX();
            const float w = getEnemyContentWidth();
            // Casts only when at least one body width inside both screen edges: with width 80 on a
            // 960 screen, between 80 and 880. The clock was already reset, so a turn missed off
            // screen costs another full wait.
            if (worldX > w && worldX < m_winSize.width - w)
                setEnemyAction(k, section, 5);
        }
    } else if (k == ZOMBILE_ID_NURSE) {
        if (since > 9999) {
            m_skillClock = now;
            setEnemyAction(k, section, 5);
        }
    } else if (since > 29999) {
        m_skillClock = now;
        setEnemyAction(k, section, 5);
    }
    // States 5 to 7 are the skill actions; in any other state there is no flag to raise.
    if (m_actionState < 5 || m_actionState > 7)
        return;
    GameMap* m = map();
    // Points at the map's flag for this kind. The flag belongs to the map, so all figures of one
    // kind share it, and without a map it stays null.
    bool* flag = nullptr;
    if (m)
        flag = k == ZOMBILE_ID_LADY    ? &m->ladyCallFlag
               : k == ZOMBILE_ID_NURSE ? &m->nurseHealFlag
               : k == ZOMBILE_ID_ARMOR ? &m->armorCallFlag
                                       : &m->armorCall01Flag;
    if (reachedEnd(m_body)) {
        // Lowers the flag before walking resumes, so that the skill's signal does not outlast its
        // animation.
        if (flag)
            *flag = false;
        setEnemyAction(k, section, 0);
        return;
    }
    const int frame = m_body->GetSequenceIndex();
    // This kind holds its flag up from frame 28 until the end. The others raise it on the last
    // frame but one: frame 28 of a 30-frame animation.
    if (k == ZOMBILE_ID_LADY) {
        if (frame > 27 && flag)
            *flag = true;
    } else if (frame == m_body->getzongzhen() - 2 && flag) {
        *flag = true;
    }
}

// Keeps the dead figure on the map for deadInterval milliseconds, so that the death animation can
// be seen before it is removed.
void Enemy::startDeadTime(int deadInterval)
{
    m_deadStart = millisecondNow();
    m_deadInterval = deadInterval;
    schedule([this](float dt) { deadTimer(dt); }, kDeadTimer);
}

void Enemy::deadTimer(float)
{
    const int32_t since = elapsedMs(millisecondNow(), m_deadStart);
    // The wait must be exceeded: with an interval of 500 the figure goes on the first call that
    // measures 501 or more.
    if (since <= m_deadInterval)
        return;
    unschedule(kDeadTimer);
    GameMap* m = map();
    if (m_waveEnemy && m)
        m->setWaveEnemyCount();
    if (m)
        ++m->killedEnemyCount;
    // Counted even without a map, unlike the two counters above it. All counting comes before
    // leaveMap, after which this object may no longer exist.
    ++scoreSettleIndex.levelKills;
    leaveMap();
}

void Enemy::startTreasureBoxDestroy()
{
    if (!m_boxEnemy || !m_body)
        return;
    m_body->SetAction("dead", false, false);
    schedule([this](float dt) { boxDestroyCheck(dt); }, kBoxDestroyTimer);
}

void Enemy::boxDestroyCheck(float)
{
    // Acts slightly before the end: with 20 frames, from index 17. A box leaves by this path
    // without adding to the kill counters.
    if (m_body->GetSequenceIndex() < m_body->getzongzhen() - 3)
        return;
    unschedule(kBoxDestroyTimer);
    m_IsTreasureBoxDestroy = true;
    GameMap* m = map();
    if (m)
        m->treasureBoxArray.clear();
    leaveMap();
}

// Removes the figure from its owners. Callers must make this their last step, because the final
// release may delete the object.
void Enemy::leaveMap()
{
    // Keep this enemy alive until the end of the call: the array may hold the last reference.
    retain();
    unscheduleAllCallbacks();
    if (GameMap* m = map())
        m->enemyArray.eraseObject(this);
    removeFromParentAndCleanup(true);
    release();
}

// Null outside a battle scene, so each caller has to check the result.
GameMap* Enemy::map() const { return gameScene ? gameScene->gameMap : nullptr; }

bool Enemy::isCollosionWithHero(zge::Node* target, float facing) const
{
    // A skeleton figure reports its size through bone_getContentSize, so it is sent to the other
    // overload. A null target fails the cast and then the check below, giving false.
    if (auto* figure = dynamic_cast<BoneSprite*>(target))
        return isCollosionWithHero(figure, facing);
    return target && weaponReaches(target, target->getContentSize(), facing);
}

bool Enemy::isCollosionWithHero(BoneSprite* figure, float facing) const
{
    return figure && weaponReaches(figure, figure->bone_getContentSize(), facing);
}

// Tests the weapon's box against the target's box, both converted to world coordinates, since the
// two may hang under different parents. A figure without a weapon reaches nothing.
bool Enemy::weaponReaches(const zge::Node* target, const zge::Size& ts, float facing) const
{
    if (!m_weapon)
        return false;
    zge::Rect targetRect(target->getPositionX() - ts.width / 2, target->getPositionY(), ts.width, ts.height);
    if (target->getParent())
        targetRect = target->getParent()->getNodeToWorldTransform().apply(targetRect);
    const zge::Size ws = m_weapon->bone_getContentSize();
    const zge::Vec2 wp = m_weapon->getPosition();
    zge::Rect weaponRect;
    // The flip is set on the sprites, not on this node, so the box is mirrored by hand. With the
    // weapon at 0, offset 60 and width 50, facing 1 covers x -60 to -10 and facing -1 covers 10 to
    // 60.
    if (facing == 1.f)
        weaponRect = zge::Rect(wp.x - static_cast<float>(m_assistantOffsetX),
                               wp.y + static_cast<float>(m_assistantOffsetY), ws.width, ws.height);
    else if (facing == -1.f)
        weaponRect = zge::Rect(wp.x + static_cast<float>(m_assistantOffsetX) - ws.width,
                               wp.y + static_cast<float>(m_assistantOffsetY), ws.width, ws.height);
    else
        return false;
    weaponRect = getNodeToWorldTransform().apply(weaponRect);
    return weaponRect.intersectsRect(targetRect);
}

void Enemy::updateEnemyHpHole(float life)
{
    if (!m_bossBar)
        return;
    // A boss without a life of its own would give a bar of NaN.
    float percent = m_originLife > 0 ? life / static_cast<float>(m_originLife) * 100.f : 0.f;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0. Life below zero after a heavy hit does the same.
    if (!(percent >= 0.f))
        percent = 0.f;
    if (percent > 100.f)
        percent = 100.f;
    m_bossBar->setPercentage(percent);
}

// Counts the level's remaining kills down in global state. The checks against 0 keep extra kills
// from driving a counter negative, and other task types are unaffected.
void Enemy::gameWinTaskTypeLogistic(int taskType)
{
    if (taskType == TASK_KILL_KIND) {
        if (m_zombieId == specialEnemyStruct.enemyKind && specialEnemyStruct.enemyNum > 0)
            --specialEnemyStruct.enemyNum;
    } else if (taskType == TASK_KILL_COUNT) {
        if (gateGeneralData.taskParameter0 > 0)
            --gateGeneralData.taskParameter0;
    }
}

void Enemy::removeShadow()
{
    if (m_shadow) {
        m_shadow->removeFromParent();
        // Clearing the pointer makes a second call harmless and keeps the removed sprite from
        // being used again.
        m_shadow = nullptr;
    }
}

// ---- access ---------------------------------------------------------------------------------------

float Enemy::getEnemyWeaponPositionX() const { return getPositionX() + (m_weapon ? m_weapon->getPositionX() : 0.f); }
// The weapon is a child of this node, so the sum gives its place in the parent's coordinates;
// without a weapon it is the node's own position.
float Enemy::getEnemyWeaponPositionY() const { return getPositionY() + (m_weapon ? m_weapon->getPositionY() : 0.f); }
float Enemy::getEnemyContentWidth() const { return m_body ? m_body->bone_getContentSize().width : 0.f; }
float Enemy::getEnemyContentHeight() const { return m_body ? m_body->bone_getContentSize().height : 0.f; }
float Enemy::getEnemyWeaponContentWidth() const { return m_weapon ? m_weapon->bone_getContentSize().width : 0.f; }
float Enemy::getEnemyWeaponContentHeight() const { return m_weapon ? m_weapon->bone_getContentSize().height : 0.f; }
// Facing is kept as the body's scale, not the node's, so turning does not mirror the life bar or
// the effects. Without a body, getEnemyScaleX reports 1.
void Enemy::setEnemyScaleX(float s)
{
    if (m_body)
        m_body->setScaleX(s);
}
float Enemy::getEnemyScaleX() const { return m_body ? m_body->getScaleX() : 1.f; }
void Enemy::setEnemyWeaponScaleX(float s)
{
    if (m_weapon)
        m_weapon->setScaleX(s);
}
float Enemy::getEnemyWeaponScaleX() const { return m_weapon ? m_weapon->getScaleX() : 1.f; }

BoneSprite* Enemy::getHitSpark(int weapon) const { return m_hitSparks[sparkGroup(weapon)]; }

void Enemy::dumpFields(zge::DumpWriter& w) const
{
    Person::dumpFields(w);
    w.field("zombieId", m_zombieId);
    w.field("life", static_cast<double>(m_life));
    w.field("actionState", m_actionState);
}
