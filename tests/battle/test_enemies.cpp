// Zombies on the map: their walk, timers and skills, the wave generator's rules and call-ups, as a
// battle meets them; beside the pure rules (life sections, knock-back, the keep-out round the hero).
#include "battle/BattleTestSupport.h"

#include "battle/Enemy.h"
#include "battle/EnemySystem.h"
#include "battle/EnemyGenerator.h"
#include "data/EnemyData.h"
#include "present/BoneSprite.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/ProgressTimer.h"
#include "zge/SkeletonAnimation.h"

extern "C" {
#include <lauxlib.h>
}

#include <cmath>
#include <set>
#include <vector>

using battletest::BattleTest;

namespace {

// ---- pure rules -----------------------------------------------------------------------------------

TEST(EnemyRules, LifeSectionsAtTheirEdges)
{
    struct Case {
        float life;
        int section;
    } cases[] = {{100, 1}, {85, 1}, {84.9f, 2}, {40, 2}, {39.9f, 3}, {0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(enemySectionOf(c.life, 100), c.section) << "life " << c.life;
}

TEST(EnemyRules, KnockBackIsCumulativeAwayFromTheHero)
{
    const int offsets[4] = {10, 20, 30, 40};
    float xs[4];
    ASSERT_TRUE(enemyHitbackTargets(500, 1, offsets, xs));
    EXPECT_EQ(std::vector<float>(xs, xs + 4), (std::vector<float>{490, 470, 440, 400}));
    ASSERT_TRUE(enemyHitbackTargets(500, -1, offsets, xs));
    EXPECT_EQ(std::vector<float>(xs, xs + 4), (std::vector<float>{510, 530, 560, 600}));
    EXPECT_FALSE(enemyHitbackTargets(500, 0, offsets, xs));
}

TEST(EnemyRules, NoEnemyAppearsWithin200PixelsOfTheHero)
{
    struct Case {
        float asked, given;
    } cases[] = {{450, 650}, {401, 601}, {400, 200}, {250, 50}, {600, 600}, {200, 200}, {900, 900}};
    for (const Case& c : cases)
        EXPECT_EQ(EnemyGenerator::keepOutOfHero(c.asked, 400), c.given) << "asked " << c.asked;
}

TEST(EnemyRules, ReplayDrawFromTheStartIsAlwaysTheFirst)
{
    QD_resetRandom();
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(Rand(0, n), 0) << n;
    QD_resetRandom();
}

// ---- in battle ------------------------------------------------------------------------------------

class EnemyBattle : public BattleTest {
protected:
    void TearDown() override
    {
        zge::setLogSink(nullptr);
        BattleTest::TearDown();
    }

    EnemyGenerator* generator() const { return dynamic_cast<EnemyGenerator*>(map()->getEnemyGenerator()); }

    std::vector<Enemy*> enemies() const
    {
        std::vector<Enemy*> out;
        for (size_t i = 0; i < map()->enemyArray.size(); ++i)
            if (auto* e = dynamic_cast<Enemy*>(map()->enemyArray[i]))
                out.push_back(e);
        return out;
    }

    /// A zombie placed by hand, on the map as the generator places one.
    Enemy* place(int kind, int ai, float x, float facing, const std::string& action = "1st_move", float speed = 60)
    {
        Enemy* e =
            Enemy::create(kind, speed, 0, 100, 10, 0, ai, 0, action, zge::Vec2(x, 195), facing, false, false, 900, 12);
        if (!e)
            return nullptr;
        map()->worldLayer()->addChild(e, 0, 25);
        map()->enemyArray.pushBack(e);
        return e;
    }

    /// A level whose wave rule is the Lua text `rule` (named waveRule_test), and no time rule.
    void enterWithRule(const std::string& rule, int level = 1)
    {
        lua_State* L = LuaDataMgr::getInstance()->getL("lua/TollGate.lua");
        ASSERT_EQ(luaL_dostring(L, ("waveRule_test = " + rule).c_str()), 0) << lua_tostring(L, -1);
        enter(level, [] {
            std::snprintf(gateGeneralData.waveRuleName, sizeof gateGeneralData.waveRuleName, "waveRule_test");
            gateGeneralData.waveTimeRuleName[0] = '\0';
        });
        waitReady();
    }

    /// Steps of `ms` milliseconds each.
    void stepMs(double ms, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            zge::Clock::advanceMs(ms);
            director->mainLoopStep(static_cast<float>(ms / 1000.0));
        }
    }
};

std::string bundleRule(int waves, int groups, int interval, const std::string& action = "1st_move")
{
    std::string s = "{ waveMax = " + std::to_string(waves) + ",\n";
    for (int w = 1; w <= waves; ++w)
        s += "[" + std::to_string(w) +
             "] = { recycle = 1, bundleMax = 1, [1] = { bundleInterVal = " + std::to_string(interval) +
             ", timeInterVal = " + std::to_string(interval) + ", groupMax = " + std::to_string(groups) +
             ", action = \"" + action +
             "\", posX = 0.9, posY = 0, zombieTable = { enemyID = enemyRecord_zombie_1 } } },\n";
    return s + "}";
}

TEST_F(EnemyBattle, FirstLevelFillsWithZombiesThatWalkTowardTheHero)
{
    enter(0);
    EXPECT_TRUE(map()->enemyArray.empty()); // nothing during the start sequence
    waitReady();
    frames(1);
    ASSERT_EQ(enemies().size(), 1u); // the first call needs no wait
    Enemy* first = enemies()[0];
    EXPECT_TRUE(first->getIsComeWaveRule());
    EXPECT_EQ(generator()->getWaveEnemyCount(), 1);
    EXPECT_FLOAT_EQ(first->getPositionY(), 195.f);
    // Facing the hero: 1 faces left, toward a hero on its left.
    EXPECT_EQ(first->getEnemyScaleX(), heroX() < first->getPositionX() ? 1.f : -1.f);

    int32_t start = millisecondNow();
    while (enemies().size() < 2 && millisecondNow() - start < 4000)
        frames(1);
    ASSERT_EQ(enemies().size(), 2u);
    EXPECT_NEAR(millisecondNow() - start, 2600, 49); // the group interval of the level's first bundle

    // Once out of the ground it walks, and the gap to the hero closes.
    for (int i = 0; i < 200 && !first->getIsWalking(); ++i)
        frames(1);
    ASSERT_TRUE(first->getIsWalking());
    EXPECT_EQ(first->getZOrder(), 0);
    const float gap = std::fabs(first->getPositionX() - heroX());
    frames(30);
    EXPECT_LT(std::fabs(first->getPositionX() - heroX()), gap);
}

TEST_F(EnemyBattle, ChaserSwingsAroundTheHeroAndPatrollerTurnsAtTheEdge)
{
    use<EnemySystem>(&BattleSystems::enemies); // walking only: a zombie in reach would stop to attack
    enter(1);
    waitReady();
    map()->enemyArray.clear();
    Enemy* chaser = place(0, 1, heroX() + 300, 1, "1st_move", 120);
    Enemy* patroller = place(0, 0, 80, 1, "1st_move", 120);
    ASSERT_TRUE(chaser && patroller);
    const float w = patroller->getEnemyContentWidth();
    const float a = map()->getMapOffsetX();
    int chaserTurns = 0;
    float lastFacing = chaser->getEnemyScaleX();
    float minX = 1e9f, maxX = -1e9f;
    bool patrollerTurned = false;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        if (chaser->getEnemyScaleX() != lastFacing) {
            ++chaserTurns;
            lastFacing = chaser->getEnemyScaleX();
        }
        if (i > 200) {
            minX = std::min(minX, chaser->getPositionX());
            maxX = std::max(maxX, chaser->getPositionX());
        }
        if (!patrollerTurned && patroller->getEnemyScaleX() == -1.f) {
            patrollerTurned = true;
            EXPECT_FLOAT_EQ(patroller->getPositionX(), w / 2 - a); // placed at the edge as it turns
        }
    }
    EXPECT_GE(chaserTurns, 3);
    const float cw = chaser->getEnemyContentWidth();
    EXPECT_LT(minX, heroX());
    EXPECT_GT(maxX, heroX());
    EXPECT_LT(maxX - minX, 2 * cw + 2 * 120.f / 60.f * 2); // it keeps close around the hero
    EXPECT_TRUE(patrollerTurned);
}

TEST_F(EnemyBattle, GroupIntervalWindowAndItsRestart)
{
    enterWithRule(bundleRule(1, 5, 1000));
    frames(1);
    ASSERT_EQ(enemies().size(), 1u);
    // Steps of 7 ms: the next enemy comes on the first step within 49 ms of the planned moment.
    int32_t from = createStartTime;
    while (enemies().size() < 2)
        stepMs(7);
    const int32_t e = millisecondNow() - from;
    EXPECT_GE(e, 951);
    EXPECT_LE(e, 957);

    // A step that jumps from before the window to 1060 misses it: the wait starts again there.
    from = createStartTime;
    stepMs(900);
    ASSERT_EQ(enemies().size(), 2u);
    stepMs(160); // e = 1060
    EXPECT_EQ(enemies().size(), 2u);
    EXPECT_EQ(createStartTime, millisecondNow());
    const int32_t restart = millisecondNow();
    while (enemies().size() < 3)
        stepMs(10);
    EXPECT_NEAR(millisecondNow() - restart, 1000, 49);
}

TEST_F(EnemyBattle, NextWaveStartsOnTheFrameAfterTheLastEnemyOfTheWaveIsGone)
{
    enterWithRule(bundleRule(2, 3, 100));
    for (int i = 0; i < 120 && !generator()->isOneWaveOut(); ++i)
        frames(1);
    ASSERT_TRUE(generator()->isOneWaveOut());
    ASSERT_EQ(enemies().size(), 3u);
    EXPECT_EQ(generator()->getWaveIndex(), 2);
    frames(60);
    EXPECT_EQ(enemies().size(), 3u); // the wave waits for its enemies
    for (Enemy* e : enemies()) {
        e->setIsDead(true);
        e->startDeadTime(0);
    }
    int removedAt = -1, nextAt = -1;
    for (int f = 0; f < 10 && nextAt < 0; ++f) {
        frames(1);
        if (removedAt < 0 && generator()->getWaveEnemyCount() == 0)
            removedAt = f;
        if (removedAt >= 0 && !enemies().empty())
            nextAt = f;
    }
    ASSERT_GE(removedAt, 0);
    // The death timers run after the scene's step of the frame that removes the last one; the map
    // sees the count at 0 on the next frame and lets the rule run on the one after, without a wait.
    EXPECT_EQ(nextAt, removedAt + 2);
    EXPECT_EQ(generator()->getWaveIndex(), 2);
    EXPECT_EQ(map()->killedEnemyCount, 3);
}

TEST_F(EnemyBattle, TimeRuleReplaysLeaveTheWaveRuleAlone)
{
    // The time rule replays its one short wave again and again while the wave rule's long bundle runs.
    lua_State* L = LuaDataMgr::getInstance()->getL("lua/TollGateTime.lua");
    ASSERT_EQ(luaL_dostring(L, "timeRule_test = { waveMax = 1, [1] = { recycle = 1, bundleMax = 1, waveInterVal = 100,"
                               " [1] = { bundleInterVal = 100, timeInterVal = 100, groupMax = 1, action = \"1st_move\","
                               " posX = 0.9, posY = 0, zombieTable = { enemyID = enemyRecord_zombie_1 } } } }"),
              0)
        << lua_tostring(L, -1);
    lua_State* W = LuaDataMgr::getInstance()->getL("lua/TollGate.lua");
    ASSERT_EQ(luaL_dostring(W, ("waveRule_test = " + bundleRule(1, 50, 500)).c_str()), 0);
    enter(1, [] {
        std::snprintf(gateGeneralData.waveRuleName, sizeof gateGeneralData.waveRuleName, "waveRule_test");
        std::snprintf(gateGeneralData.waveTimeRuleName, sizeof gateGeneralData.waveTimeRuleName, "timeRule_test");
    });
    waitReady();
    frames(6 * 60);
    EXPECT_TRUE(generator()->isTimeReplaying());
    EXPECT_EQ(generator()->getWaveIndex(), 1);
    EXPECT_GE(generator()->getWaveGroupIndex(), 11); // one group every 500 ms, never restarted
    EXPECT_EQ(generator()->getWaveEnemyCount(), generator()->getWaveGroupIndex() - 1);
}

TEST_F(EnemyBattle, CallUpsComeOutOnePerFrameInTurn)
{
    enterWithRule(bundleRule(1, 1, 100000));
    frames(1);
    map()->enemyArray.clear();
    callUpZombie = CallUpZombie{1, 1, 1, 1, 0, 0, 0};
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) {
        const size_t before = map()->enemyArray.size();
        frames(1);
        ASSERT_LE(map()->enemyArray.size(), before + 1);
        if (map()->enemyArray.size() > before)
            kinds.push_back(map()->enemyArray[before]->personZombieId());
    }
    EXPECT_EQ(kinds, (std::vector<int>{11, 3, 8}));
    EXPECT_EQ(callUpZombie.active, 0); // emptied once nothing is pending
    for (Enemy* e : enemies()) {
        EXPECT_FALSE(e->getIsComeWaveRule());
        EXPECT_EQ(e->getTag(), 25);
    }
}

TEST_F(EnemyBattle, LadyZombieCallsOnlyOnScreen)
{
    enterWithRule(bundleRule(1, 1, 100000));
    frames(1);
    map()->enemyArray.clear();
    Enemy* away = place(ZOMBILE_ID_LADY, 0, -600, 1, "1st_stand");
    Enemy* near = place(ZOMBILE_ID_LADY, 0, 600, 1, "1st_stand");
    ASSERT_TRUE(away && near);
    bool awaySkill = false, nearSkill = false, calledUp = false;
    for (int i = 0; i < 5200 / 16 + 90; ++i) {
        frames(1);
        awaySkill = awaySkill || away->getEnemyZombieActionState() == 5;
        nearSkill = nearSkill || near->getEnemyZombieActionState() == 5;
        calledUp = calledUp || map()->ladyCallFlag || callUpZombie.active;
    }
    EXPECT_FALSE(awaySkill);
    EXPECT_TRUE(nearSkill);
    EXPECT_TRUE(calledUp); // past frame 27 of her skill the map is asked to call
}

TEST_F(EnemyBattle, OnlyTheArmoredBossShowsItsLifeBar)
{
    enter(1);
    waitReady();
    for (int kind = 0; kind < 12; ++kind) {
        Enemy* e = place(kind, 1, 600, 1);
        ASSERT_NE(e, nullptr) << kind;
        ASSERT_NE(e->getBossBar(), nullptr);
        EXPECT_EQ(e->getBossBar()->isVisible(), kind == 10) << kind;
        if (kind == 10) {
            EXPECT_EQ(e->getCurrentBoneSprite()->spineNode()->skeletonData()->file(), "spineAnimate/armor_zombie.json");
        }
    }
    // A boss without a life of its own shows an empty bar, not NaN.
    Enemy* hollow = Enemy::create(10, 0, 0, 0, 0, 0, 1, 0, "1st_move", zge::Vec2(300, 195), 1, false, false, 900, 12);
    ASSERT_NE(hollow, nullptr);
    hollow->updateEnemyHpHole(50);
    EXPECT_EQ(hollow->getBossBar()->getPercentage(), 0.f);
}

TEST_F(EnemyBattle, WeaponReachesTheHeroOnlyOnTheSideItFaces)
{
    enter(1);
    waitReady();
    map()->enemyArray.clear();
    BoneSprite* hero = mqd_player->getCurrentPlayerSprite();
    struct Case {
        float dx, facing;
        bool reaches;
    } cases[] = {{60, 1, true}, {-60, -1, true}, {60, -1, false}, {600, 1, false}, {60, 0, false}};
    for (const Case& c : cases) {
        Enemy* e = place(0, 1, heroX() + c.dx - map()->getMapOffsetX(), c.facing == 0 ? 1.f : c.facing);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->isCollosionWithHero(hero, c.facing), c.reaches) << "dx " << c.dx << " facing " << c.facing;
        e->removeFromParent();
    }
}

TEST_F(EnemyBattle, DeadIntervalRemovesTheEnemyOnTheFirstFramePastIt)
{
    enter(1);
    waitReady();
    Enemy* e = place(0, 1, 700, 1);
    ASSERT_NE(e, nullptr);
    zge::RefPtr<Enemy> keep(e);
    e->setIsDead(true);
    const int32_t start = millisecondNow();
    e->startDeadTime(500);
    int32_t lastPresent = start;
    while (map()->enemyArray.contains(e) && millisecondNow() - start < 2000) {
        lastPresent = millisecondNow();
        frames(1);
    }
    EXPECT_FALSE(map()->enemyArray.contains(e));
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_LE(lastPresent - start, 500);
    EXPECT_GT(millisecondNow() - start, 500);
}

TEST_F(EnemyBattle, BadTablesAndIdsMakeNoEnemy)
{
    std::vector<std::string> errors;
    zge::setLogSink([&](zge::LogLevel level, const std::string& line) {
        if (level == zge::LogLevel::Error)
            errors.push_back(line);
    });
    enter(1);
    waitReady();
    map()->enemyArray.clear();
    zge::clearMessageBoxHistory();

    // A box id outside the box table: nothing made, nothing registered. A box asked for at x < 50 moves in.
    EXPECT_EQ(map()->addTreasureBox(950, 100, 300, 195, 10), nullptr);
    EXPECT_TRUE(map()->enemyArray.empty());
    Person* box = map()->addTreasureBox(900, 100, 30, 195, 10);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getPositionX(), 80.f);
    map()->enemyArray.clear();

    // A wave table naming no zombie kind: skipped, said once.
    _ENEMY_ATTR attr = enemyAttr;
    attr.enemyId = 42;
    errors.clear();
    EXPECT_EQ(generator()->createEnemy(attr, true, false), nullptr);
    EXPECT_EQ(generator()->createEnemy(attr, true, false), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(generator()->getWaveEnemyCount(), 0);

    // An unknown AI type: one message box, one line, and the enemy stays where it is.
    Enemy* lost = place(0, 7, 600, 1);
    ASSERT_NE(lost, nullptr);
    errors.clear();
    frames(120);
    EXPECT_FLOAT_EQ(lost->getPositionX(), 600.f);
    EXPECT_EQ(zge::messageBoxHistory().size(), 1u);
    EXPECT_EQ(errors.size(), 1u);

    // Risen zombies that no lady called never take the count below none.
    map()->ladyCallUpCount = 0;
    map()->ladyCalledZombieGone();
    EXPECT_EQ(map()->ladyCallUpCount, 0);
}

TEST_F(EnemyBattle, HitStateEndsInAWalkAndKnockBackMovesTheWholeFigure)
{
    enter(1);
    waitReady();
    Enemy* e = place(0, 1, 700, 1);
    ASSERT_NE(e, nullptr);
    e->sethitBackOffsetX0Value(10);
    e->sethitBackOffsetX1Value(20);
    e->sethitBackOffsetX2Value(30);
    e->sethitBackOffsetX3Value(40);
    e->sethitBackTime0Value(0.05f);
    e->sethitBackTime1Value(0.05f);
    e->sethitBackTime2Value(0.05f);
    e->sethitBackTime3Value(0.05f);
    e->setIsHit(true);
    e->setEnemyAction(0, e->getEnemyZombieSectionState(), 2);
    e->startHitTime(e->gethitIntervalValue());
    e->enemyHitbackOff(1);
    e->setEnemyHitspEffectAction(1);
    e->setEnemyHitBleedingAction(1);
    BoneSprite* spark = e->getHitSpark(mqd_player->weaponId);
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->isVisible());
    EXPECT_TRUE(e->getBleeding()->isVisible());
    EXPECT_FALSE(e->getIsWalking());
    frames(20);
    EXPECT_FLOAT_EQ(e->getPositionX(), 600.f);
    EXPECT_FALSE(spark->isVisible());
    EXPECT_FALSE(e->getBleeding()->isVisible());
    for (int i = 0; i < 60 && e->getEnemyZombieActionState() == 2; ++i)
        frames(1);
    EXPECT_EQ(e->getEnemyZombieActionState(), 0);
    EXPECT_FALSE(e->getIsHit());
    EXPECT_TRUE(e->getIsWalking());
}

} // namespace
