// The battle as a player meets it: walking to the map's ends, the scroll, the endless strips, a road
// barrier, pause, a dying hero, and victory into the settlement.
#include "battle/BattleTestSupport.h"

#include "ZombileTools/GameIds.h"
#include "battle/HRocker.h"
#include "saves/PhysicalForce.h"
#include "ZombileTools/TimeTools.h"

#include "zge/DumpWriter.h"

#include <cmath>

using namespace battletest;

namespace {

/// A road barrier as the enemy code will make it: zombie id 1000 and a 60 x 150 hit box.
class TestBarrier : public Person {
public:
    static TestBarrier* make(float x, float y)
    {
        auto* b = zge::createNode<TestBarrier>();
        b->setPosition(x, y);
        b->setContentSize(zge::Size(60, 150));
        return b;
    }
    int personZombieId() const override { return 1000; }
};

/// An enemy with one walking figure, as the enemy code will hold it.
class FigureEnemy : public Person {
public:
    static FigureEnemy* make(float x)
    {
        auto* e = zge::createNode<FigureEnemy>();
        e->body = BoneSprite::CreateSpriteSpine("spineAnimate/zombie.json", "spineAnimate/zombie.atlas", 90, 200);
        if (e->body) {
            e->body->SetDelay(1000);
            e->body->SetAction("1st_move", false, false);
            e->addChild(e->body);
        }
        e->setPosition(x, 195);
        return e;
    }
    BoneSprite* getCurrentBoneSprite() override { return body; }
    BoneSprite* body = nullptr;
};

/// A map figure that counts how often it was told to stand.
class StandingFigure : public Person {
public:
    static StandingFigure* make(int id)
    {
        auto* f = zge::createNode<StandingFigure>();
        f->m_id = id;
        return f;
    }
    int personZombieId() const override { return m_id; }
    void personStand() override { ++stands; }
    int stands = 0;

private:
    int m_id = 0;
};

} // namespace

TEST_F(BattleTest, BoundedMapWalksToTheLeftEdgeThenScrollsAndStopsAtTheRightEnd)
{
    enter(0);
    waitReady();
    ASSERT_EQ(mapIndex, 0);
    const float w = heroWidth();
    const float step = mqd_player->playerSpeed;  // per frame at 60 frames a second
    ASSERT_GT(step, 0);
    EXPECT_FLOAT_EQ(heroX(), gateGeneralData.rolePosXRate * 960);

    key("Left", true);
    frames(200);
    EXPECT_EQ(mqd_player->getAction(), "move");
    EXPECT_EQ(mqd_player->getDirect(), -1);
    EXPECT_LT(heroX(), w / 2);
    EXPECT_GE(heroX(), w / 2 - step);
    EXPECT_EQ(map()->getMapLayerPositionX(), 0);  // the map is at its left end and stays there
    EXPECT_EQ(map()->getMapOffsetX(), 0);
    key("Left", false);
    EXPECT_EQ(mqd_player->getAction(), "standby");

    // Right: the hero walks to the centre, then the world scrolls under him.
    key("D", true);
    float lastLayer = 0;
    bool scrolled = false;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        float layer = map()->getMapLayerPositionX();
        if (layer < lastLayer) {
            scrolled = true;
            EXPECT_GT(heroX(), 480 - step);
            EXPECT_LE(heroX(), 480 + step);
        }
        lastLayer = layer;
    }
    ASSERT_TRUE(scrolled);
    // The layer stops at exactly W - 2042; the frame that reached the end kept the old offset.
    EXPECT_EQ(map()->getMapLayerPositionX(), 960.f - 2042.f);
    EXPECT_GT(map()->getMapOffsetX(), 960.f - 2042.f);
    EXPECT_LE(map()->getMapOffsetX(), 960.f - 2042.f + step);
    const float offsetAtEnd = map()->getMapOffsetX();
    frames(300);  // at the end the hero walks on to the right edge
    EXPECT_EQ(map()->getMapLayerPositionX(), 960.f - 2042.f);
    EXPECT_EQ(map()->getMapOffsetX(), offsetAtEnd);
    EXPECT_GT(heroX(), 960 - w / 2);
    EXPECT_LE(heroX(), 960 - w / 2 + step);
    EXPECT_EQ(map()->getFrontLayer()->getPositionX(), 960.f - 2042.f);
    key("D", false);
}

TEST_F(BattleTest, EndlessStripsWrapAndStay2042Apart)
{
    enter(7);
    waitReady();
    ASSERT_EQ(mapIndex, 1);
    ASSERT_FALSE(map()->strips().empty());
    auto checkPairs = [&](const char* when) {
        for (const GameMap::StripPair& p : map()->strips()) {
            ASSERT_TRUE(p.a && p.b);
            EXPECT_NEAR(std::fabs(p.a->getPositionX() - p.b->getPositionX()), 2042.f, 0.01f)
                << p.a->frameName() << " " << when;
        }
    };
    const float groundStart = map()->strips()[1].a->getPositionX();
    key("Right", true);
    bool wrapped = false;
    for (int i = 0; i < 700; ++i) {
        frames(1);
        checkPairs("right");
        const GameMap::StripPair& front = map()->strips()[0];
        wrapped = wrapped || front.a->getPositionX() > front.b->getPositionX();
    }
    key("Right", false);
    EXPECT_TRUE(wrapped);  // the nearest strip has moved past a whole period
    // The hero holds the middle while the world moves.
    EXPECT_NEAR(heroX(), (960 - heroWidth()) / 2, 2 * mqd_player->playerSpeed + 0.01);
    EXPECT_NE(map()->strips()[1].a->getPositionX(), groundStart);
    EXPECT_GT(map()->distanceCounter, 0);  // the distance task counts the walk
    key("Left", true);
    frames(700);
    checkPairs("left");
    key("Left", false);
}

TEST_F(BattleTest, OnAHostageLevelEveryEndlessScrollChecksTheHostages)
{
    int checks = 0;
    use<TestTasks>(&BattleSystems::tasks)->onHostageCheck = [&](GameScene*) { ++checks; };
    enter(7, [] { gateGeneralData.taskType = TASK_RESCUE_HOSTAGES; });
    waitReady();
    ASSERT_EQ(mapIndex, 1);
    key("Right", true);
    int scrolls = 0;
    float strip = map()->strips()[0].a->getPositionX();
    for (int i = 0; i < 200; ++i) {
        frames(1);
        const float now = map()->strips()[0].a->getPositionX();
        scrolls += now != strip ? 1 : 0;
        strip = now;
    }
    key("Right", false);
    ASSERT_GT(scrolls, 0);
    EXPECT_EQ(checks, scrolls);  // not while the hero walks up to the middle
}

TEST_F(BattleTest, ARoadBarrierStopsTheEndlessScroll)
{
    use<TestEnemies>(&BattleSystems::enemies)->make = [](GameMap*, const MapEnemyRequest& r) -> Person* {
        EXPECT_TRUE(r.barrier);
        EXPECT_EQ(r.zombieId, 1000);
        return TestBarrier::make(r.position.x, r.position.y);
    };
    enter(17);
    waitReady();
    ASSERT_EQ(mapIndex, 1);
    ASSERT_EQ(map()->enemyArray.size(), 4u);  // two each side
    Person* ahead = map()->enemyArray[0];
    key("Right", true);
    frames(400);
    const float stripX = map()->strips()[0].a->getPositionX();
    const float barrierX = ahead->getPositionX();
    frames(60);
    EXPECT_EQ(map()->strips()[0].a->getPositionX(), stripX);  // pushing on does not move the world
    EXPECT_EQ(ahead->getPositionX(), barrierX);
    EXPECT_GT(barrierX, heroX());
    key("Right", false);
    // Walking away works.
    key("Left", true);
    frames(60);
    EXPECT_NE(map()->strips()[0].a->getPositionX(), stripX);
    key("Left", false);
}

TEST_F(BattleTest, PauseFreezesMovementScrollAndTheVictoryChecks)
{
    int checks = 0;
    use<TestTasks>(&BattleSystems::tasks)->won = [&](GameMap*) {
        ++checks;
        return false;
    };
    enter(0);
    waitReady();
    frames(2);
    ASSERT_GT(checks, 0);
    isGamePause = true;
    const int checksBefore = checks;
    const float x = heroX();
    key("Right", true);
    frames(120);
    EXPECT_EQ(heroX(), x);
    EXPECT_EQ(map()->getMapLayerPositionX(), 0);
    EXPECT_EQ(checks, checksBefore);
    EXPECT_TRUE(gameScene->rightKeyDown);  // the press was taken; the frame routines wait
    isGamePause = false;
    frames(1);
    EXPECT_GT(heroX(), x);
    EXPECT_GT(checks, checksBefore);
    key("Right", false);
}

TEST_F(BattleTest, ADyingHeroNeitherWalksNorFires)
{
    equip(2, 1);  // rambo with the machine gun: held fire shoots every few frames
    enter(0);
    waitReady();
    ASSERT_TRUE(continuPressed);
    gameScene->changeAction(PLAYER_ACTION_DEAD);
    ASSERT_TRUE(mqd_player->getPlayerDead());
    const float x = heroX();
    const int bullets = mqd_player->bulletNum;
    key("Right", true);
    key("J", true);
    frames(120);
    touch(1, 150, 150, zge::TouchPhase::Began);  // the joystick's left side
    frames(30);
    touch(1, 150, 150, zge::TouchPhase::Ended);
    EXPECT_EQ(heroX(), x);
    EXPECT_EQ(mqd_player->bulletNum, bullets);
    EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_DEAD);
    EXPECT_EQ(mqd_player->getAction(), "dead");
    key("J", false);
    key("Right", false);
}

TEST_F(BattleTest, HeldMachineGunFiresAfter300MsAndStopsOnRelease)
{
    equip(2, 1);
    enter(0);
    waitReady();
    const int bullets = mqd_player->bulletNum;
    ASSERT_GT(bullets, 0);
    key("Space", true);
    EXPECT_TRUE(gameScene->attackKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    frames(15);  // 250 ms: not yet continuous
    EXPECT_FALSE(gameScene->continuousFireOn());
    frames(60);
    EXPECT_TRUE(gameScene->continuousFireOn());
    EXPECT_LT(mqd_player->bulletNum, bullets);
    key("Space", false);
    EXPECT_FALSE(gameScene->continuousFireOn());
    EXPECT_FALSE(gameScene->attackKeyDown);
    const int left = mqd_player->bulletNum;
    frames(60);
    EXPECT_EQ(mqd_player->bulletNum, left);
}

TEST_F(BattleTest, HeldFireCountsItsTimeAcrossTheClocksSignChange)
{
    equip(2, 1);
    enter(0);
    waitReady();
    // Forward to 100 ms before the 32-bit clock turns negative.
    const int64_t period = int64_t(1) << 32, now = zge::Clock::nowMs();
    int64_t at = now / period * period + (int64_t(1) << 31) - 100;
    if (at <= now)
        at += period;
    zge::Clock::setMs(at);
    ASSERT_GT(millisecondNow(), 0);
    key("Space", true);
    frames(17);  // 283 ms
    ASSERT_LT(millisecondNow(), 0);
    EXPECT_FALSE(gameScene->continuousFireOn());
    frames(3);  // 333 ms
    EXPECT_TRUE(gameScene->continuousFireOn());
    key("Space", false);
}

TEST_F(BattleTest, TwoVictoriesInOneFrameGiveOneSettlement3000MsAfterTheFirst)
{
    int settlements = 0;
    int64_t settledAt = 0;
    use<TestOverlays>(&BattleSystems::overlays)->settlement = [&]() -> zge::Node* {
        ++settlements;
        settledAt = zge::Clock::nowMs();
        return zge::Layer::create();
    };
    bool win = false;
    use<TestTasks>(&BattleSystems::tasks)->won = [&](GameMap*) { return win; };
    physicalForce = 2;
    enter(0);
    waitReady();
    StandingFigure* zombie = StandingFigure::make(3);
    StandingFigure* box = StandingFigure::make(ZOMBILE_ID_BOX_WOOD);
    map()->enemyArray.pushBack(zombie);
    map()->enemyArray.pushBack(box);
    win = true;
    // The decisive kill's timer and the frame's own checks land together.
    gameScene->scheduleOnce([](float) { gameScene->GameScene_gameOver(0); }, "kill", 0);
    frames(1);
    const int64_t wonAt = zge::Clock::nowMs();
    frames(1);
    ASSERT_EQ(mainGameSceneIndex, 2);
    ASSERT_NE(gameScene->successAnim, nullptr);
    EXPECT_EQ(gameScene->successAnim->GetActionName(), "success");
    int covers = 0;
    for (zge::Node* n : gameScene->getHudLayer()->getChildren())
        covers += n->getZOrder() == 51 ? 1 : 0;
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    EXPECT_EQ(zombie->stands, 1);  // the zombies stand; a box has nothing to stop
    EXPECT_EQ(box->stands, 0);
    gameScene->gameOver("again");  // ignored while the first is shown
    EXPECT_EQ(gameScene->gameOverText, "恭喜你，顺利过关！！");
    while (settlements == 0 && zge::Clock::nowMs() - wonAt < 5000)
        frames(1);
    EXPECT_EQ(settlements, 1);
    EXPECT_GE(settledAt - wonAt, 3000 - 17);
    EXPECT_LE(settledAt - wonAt, 3000 + 17);
    EXPECT_NE(gameScene->getPopupLayer()->getChildByTag(kSettlementLayerTag), nullptr);
    EXPECT_EQ(gameScene->successAnim, nullptr);
    EXPECT_TRUE(isGamePause);
    EXPECT_EQ(physicalForce, 3);  // a point of energy back, up to the full three
    frames(300);
    EXPECT_EQ(settlements, 1);
}

TEST_F(BattleTest, JoystickTouchesDriveTheSameKeysAndTheAttackButtonEdgeIsStrict)
{
    enter(0);
    waitReady();
    HRocker* rocker = gameScene->getRocker();
    ASSERT_NE(rocker, nullptr);
    // On the vertical centre line: neutral, both keys released.
    touch(3, 200, 120, zge::TouchPhase::Began);
    EXPECT_FALSE(gameScene->leftKeyDown);
    EXPECT_FALSE(gameScene->rightKeyDown);
    touch(3, 200, 120, zge::TouchPhase::Ended);
    // Right of the centre: walking right until the finger lifts.
    touch(3, 260, 150, zge::TouchPhase::Began);
    EXPECT_TRUE(gameScene->rightKeyDown);
    const float x = heroX();
    frames(10);
    EXPECT_GT(heroX(), x);
    touch(3, 260, 150, zge::TouchPhase::Ended);
    EXPECT_FALSE(gameScene->rightKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    // Farther than 100 from the centre: not captured.
    touch(4, 200, 260, zge::TouchPhase::Began);
    EXPECT_FALSE(rocker->isTouch(4));
    touch(4, 200, 260, zge::TouchPhase::Ended);

    // The attack button's rectangle starts at x 816, y 499 from the top; its left edge is outside.
    const float y = 640 - (499 + 65);
    touch(5, 816, y, zge::TouchPhase::Began);
    EXPECT_FALSE(gameScene->attackKeyDown);
    touch(5, 816, y, zge::TouchPhase::Ended);
    touch(5, 817, y, zge::TouchPhase::Began);
    EXPECT_TRUE(gameScene->attackKeyDown);
    EXPECT_EQ(gameScene->getAttackButton()->getColor(), zge::Color3B(128, 128, 128));
    touch(5, 817, y, zge::TouchPhase::Ended);
    EXPECT_EQ(gameScene->getAttackButton()->getColor(), zge::Color3B(255, 255, 255));
}

TEST_F(BattleTest, TheFirstLevelWaitsForTheFirstStepThenForTheFirstShot)
{
    enter(0, {}, false);
    for (int i = 0; i < 600 && !map()->waitingFirstMove; ++i)
        frames(1);
    ASSERT_TRUE(map()->waitingFirstMove);
    EXPECT_FALSE(map()->readyDone);
    ASSERT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);  // the guide shows the joystick
    // A finger on the joystick, inside the guide's cut-out: the guide goes and the hero walks.
    touch(2, 260, 150, zge::TouchPhase::Began);
    frames(1);
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_TRUE(gameScene->rightKeyDown);
    EXPECT_TRUE(map()->readyDone);
    EXPECT_EQ(beginnerGuideData.moveBeginnerGuide, 1);
    frames(100);  // 1.5 s later the fire guide holds the battle over the attack button
    EXPECT_TRUE(isGamePause);
    EXPECT_TRUE(map()->holdFlag);
    ASSERT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    touch(2, 260, 150, zge::TouchPhase::Ended);
    const float x = heroX();
    frames(10);
    EXPECT_EQ(heroX(), x);
    touch(3, 881, 75, zge::TouchPhase::Began);  // the attack button, through the cut-out
    frames(1);
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_FALSE(isGamePause);
    EXPECT_FALSE(map()->holdFlag);
    EXPECT_TRUE(gameScene->attackKeyDown);
    EXPECT_EQ(beginnerGuideData.attackBeginnerGuide, 1);
    touch(3, 881, 75, zge::TouchPhase::Ended);
}

TEST_F(BattleTest, TheFireGuideFreezesTheHeroAndEveryEnemyFigureUntilTheShot)
{
    enter(0, {}, false);
    for (int i = 0; i < 600 && !map()->waitingFirstMove; ++i)
        frames(1);
    touch(2, 260, 150, zge::TouchPhase::Began);
    frames(1);
    ASSERT_TRUE(map()->readyDone);
    FigureEnemy* zombie = FigureEnemy::make(700);
    ASSERT_TRUE(zombie->body);
    map()->worldLayer()->addChild(zombie);
    map()->enemyArray.pushBack(zombie);
    frames(100);
    ASSERT_TRUE(isGamePause);  // the fire guide holds the battle
    touch(2, 260, 150, zge::TouchPhase::Ended);
    BoneSprite* hero = mqd_player->getCurrentPlayerSprite();
    const int heroFrame = hero->GetSequenceIndex();
    const int zombieFrame = zombie->body->GetSequenceIndex();
    frames(30);
    EXPECT_EQ(hero->GetSequenceIndex(), heroFrame);
    EXPECT_EQ(zombie->body->GetSequenceIndex(), zombieFrame);

    touch(3, 881, 75, zge::TouchPhase::Began);  // the first shot lets everything move again
    frames(30);
    EXPECT_FALSE(isGamePause);
    EXPECT_EQ(zombie->body->GetSequenceIndex(), zombieFrame + 15);
    touch(3, 881, 75, zge::TouchPhase::Ended);
}

TEST_F(BattleTest, TheHeroOutlivesTheBattleButNotItsFigures)
{
    enter(0);
    waitReady();
    ui_change(MQD_UI_SELECT_GATE);
    frames(2);
    EXPECT_EQ(gameScene, nullptr);
    EXPECT_EQ(mqd_player->getCurrentPlayerSprite(), nullptr);
    EXPECT_EQ(mqd_player->getCurrentBoneSpriteWeapon(), nullptr);
    EXPECT_EQ(mqd_player->getShadow(), nullptr);
    enter(1);  // the next battle builds afresh and touches nothing of the last
    waitReady();
    EXPECT_EQ(mqd_player->getCurrentPlayerSprite()->getParent(), map());
}

TEST_F(BattleTest, StateShowsTheBattle)
{
    enter(0);
    waitReady();
    zge::DumpWriter w;
    w.beginObject();
    gameScene->writeBattleState(w);
    w.endObject();
    const std::string& s = w.str();
    for (const char* k : {"mainGameSceneIndex", "isGamePause", "mapIndex", "modeIndex", "heroLife", "heroMaxLife",
                          "heroX", "heroFacing", "actionState", "heroAction", "weaponId", "bulletNum", "mapLayerX",
                          "mapOffsetX", "leftKeyDown", "rightKeyDown", "attackKeyDown", "comboStep1Ready",
                          "comboStep2Ready", "comboStep3Ready", "comboBusy", "moveLock", "laserRepair",
                          "skillActive", "screenWhitened", "moveAttackBusy", "swingEnded", "enemyCount",
                          "itemCount", "bulletCount"})
        EXPECT_NE(s.find(std::string("\"") + k + "\":"), std::string::npos) << k;
    EXPECT_NE(s.find("\"heroAction\":\"standby\""), std::string::npos);
}

TEST_F(BattleTest, KeysAndTheControllerFeedTheJoystickFlags)
{
    enter(0);
    waitReady();
    key("A", true);
    key("Left", true);  // a second key of the same side changes nothing
    EXPECT_TRUE(gameScene->leftKeyDown);
    const float x = heroX();
    key("A", false);  // the other still holds the walk
    frames(5);
    EXPECT_TRUE(gameScene->leftKeyDown);
    EXPECT_LT(heroX(), x);
    key("Left", false);
    EXPECT_FALSE(gameScene->leftKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "standby");

    key("PadRight", true);
    EXPECT_TRUE(gameScene->rightKeyDown);
    EXPECT_EQ(mqd_player->getDirect(), 1);
    key("PadRight", false);
    key("PadAttack", true);
    EXPECT_TRUE(gameScene->attackKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    key("PadAttack", false);
    EXPECT_EQ(gameScene->getAttackButton()->getColor(), zge::Color3B(255, 255, 255));
}

TEST_F(BattleTest, TheFrameRunsItsStepsInOrderAndNoneWhilePaused)
{
    std::vector<std::string> order;
    use<TestCombat>(&BattleSystems::combat)->onPlayerAttacks = [&](GameScene*) { order.push_back("attacks"); };
    use<TestEnemies>(&BattleSystems::enemies)->onMove = [&](GameScene*, float) { order.push_back("enemies"); };
    use<TestItems>(&BattleSystems::items)->onPickup = [&](GameScene*) { order.push_back("items"); };
    use<TestProjectiles>(&BattleSystems::projectiles)->onEnemyBullets = [&](GameScene*) { order.push_back("bullets"); };
    TestTasks* tasks = use<TestTasks>(&BattleSystems::tasks);
    tasks->onDisplay = [&](GameScene*) { order.push_back("task"); };
    tasks->won = [&](GameMap*) {
        order.push_back("victory");
        return false;
    };
    enter(0);
    waitReady();
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"attacks", "enemies", "bullets", "task", "victory"}));
    key("Right", true);  // items are picked up only on the move
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"attacks", "enemies", "items", "bullets", "task", "victory"}));
    isGamePause = true;
    order.clear();
    frames(5);
    EXPECT_TRUE(order.empty());
    isGamePause = false;
    key("Right", false);
}

TEST_F(BattleTest, BoxesKeepOffTheLeftEdgeAndDemolitionSoldiersStandAtTheirPoints)
{
    std::vector<MapEnemyRequest> made;
    use<TestEnemies>(&BattleSystems::enemies)->make = [&](GameMap*, const MapEnemyRequest& r) -> Person* {
        made.push_back(r);
        return zge::createNode<Person>();
    };
    enter(11);
    ASSERT_EQ(gateGeneralData.taskType, TASK_DEMOLITION);
    int soldiers = 0;
    for (int k = 0; k < 5; ++k) {
        BoneSprite* s = map()->dynamiteSoldier[k];
        if (k >= gateGeneralData.taskParameter0) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        ++soldiers;
        EXPECT_EQ(s->getParent(), map()->getMapLayer());
        EXPECT_EQ(s->getPositionX(), map()->explosionPosX[k]);
        EXPECT_EQ(s->GetActionName(), "play");
    }
    EXPECT_EQ(soldiers, std::min(5, gateGeneralData.taskParameter0));
    ASSERT_NE(map()->whiteFlash, nullptr);
    EXPECT_FALSE(map()->whiteFlash->isVisible());

    Person* a = map()->addTreasureBox(900, 50, 30, 195, 20);
    Person* b = map()->addTreasureBox(901, 50, 50, 195, 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getParent(), map()->getMapLayer());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].position.x, 80);
    EXPECT_EQ(made[1].position.x, 50);
    EXPECT_EQ(made[0].dropTableId, 900);
    EXPECT_EQ(made[0].deadIntervalMs, 3000);
    EXPECT_EQ(made[0].action, "appearance");
    EXPECT_EQ(map()->enemyArray.size(), 2u);
}

namespace {

/// A wave generator that only writes down what the map asks of it.
class RecordingSpawner : public BattleGenerator {
public:
    bool isOneWaveOut() const override { return oneWaveOut; }
    void setOneWaveOut(bool on) override
    {
        oneWaveOut = on;
        calls.push_back(on ? "out" : "next");
    }
    bool isWaveRuleOpen() const override { return waveRule; }
    void excute() override { calls.push_back("wave"); }
    bool isTimeRuleOpen() const override { return timeRule; }
    void excuteForTime() override { calls.push_back("time"); }
    void callUpZombieGoOut() override { calls.push_back("callup"); }
    void excuteCallbackZombie(int kind) override { calls.push_back("call" + std::to_string(kind)); }
    int getWaveEnemyCount() const override { return waveEnemies; }
    void setWaveEnemyCount() override { --waveEnemies; }
    void clearCallUpArrays() override { calls.push_back("clear"); }

    bool oneWaveOut = false, waveRule = true, timeRule = false;
    int waveEnemies = 0;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(BattleTest, TheSpawningStepAsksTheGeneratorEveryPlayingFrame)
{
    // Through the one factory: the default systems with the generator swapped for a recorder.
    RecordingSpawner* spawner = nullptr;
    std::vector<GameScene*> builtFor;
    setBattleSystemsFactory([&](GameScene* scene) {
        builtFor.push_back(scene);
        auto systems = BattleSystems::defaults(scene);
        auto s = std::make_unique<RecordingSpawner>();
        spawner = s.get();
        systems->generator = std::move(s);
        return systems;
    });
    enter(0);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(builtFor, std::vector<GameScene*>{gameScene});  // once per battle, for its scene
    EXPECT_EQ(map()->getEnemyGenerator(), spawner);
    frames(2);
    EXPECT_TRUE(spawner->calls.empty());  // the start sequence is still on
    waitReady();
    spawner->calls.clear();
    using Calls = std::vector<std::string>;
    frames(1);
    EXPECT_EQ(spawner->calls, (Calls{"wave", "callup"}));

    // A wave is out: the rule waits until its enemies are gone, then runs again the next frame.
    spawner->oneWaveOut = true;
    spawner->waveEnemies = 2;
    spawner->timeRule = true;
    spawner->calls.clear();
    frames(1);
    EXPECT_EQ(spawner->calls, (Calls{"time", "callup"}));
    map()->setWaveEnemyCount();
    map()->setWaveEnemyCount();
    EXPECT_EQ(map()->getWaveEnemyCount(), 0);
    spawner->calls.clear();
    frames(2);
    EXPECT_EQ(spawner->calls, (Calls{"next", "time", "callup", "wave", "time", "callup"}));

    // Call-up requests of the enemies' skills, each taken once; the lady calls only three times.
    spawner->timeRule = false;
    spawner->waveRule = false;
    map()->ladyCallFlag = map()->armorCallFlag = map()->armorCall01Flag = true;
    map()->ladyCallUpCount = 3;
    spawner->calls.clear();
    frames(2);
    // (a closed wave rule with no enemies left keeps clearing the one-wave-out flag)
    EXPECT_EQ(spawner->calls, (Calls{"next", "callup", "call2", "call9", "call10", "next", "callup"}));
    map()->ladyCallFlag = true;
    map()->ladyCallUpCount = 4;
    spawner->calls.clear();
    frames(1);
    EXPECT_EQ(spawner->calls, (Calls{"next", "callup"}));
    EXPECT_FALSE(map()->ladyCallFlag);

    // Held by a guide, paused, or with the hero dying: nothing spawns.
    spawner->calls.clear();
    map()->holdFlag = true;
    frames(2);
    map()->holdFlag = false;
    isGamePause = true;
    frames(2);
    isGamePause = false;
    gameScene->changeAction(PLAYER_ACTION_DEAD);
    frames(2);
    EXPECT_TRUE(spawner->calls.empty());
    gameScene->changeAction(PLAYER_ACTION_STAND);

    gameScene->gameOver("");  // victory empties the call-up queues
    EXPECT_EQ(spawner->calls, Calls{"clear"});
    frames(2);
    EXPECT_EQ(spawner->calls, Calls{"clear"});
}

namespace {

/// A system that adds one figure of its own to the battle-wide pause.
template <class System>
struct Listing : System {
    BoneSprite* sprite = nullptr;
    void listAnimatedSprites(std::vector<BoneSprite*>& out) override { out.push_back(sprite); }
};

BoneSprite* loopingFigure(zge::Node* parent)
{
    BoneSprite* f = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_pistol.json", "spineAnimate/lion.atlas", 0, 0);
    if (f) {
        f->SetDelay(1000);
        f->SetAction("move", true, false);
        parent->addChild(f);
    }
    return f;
}

} // namespace

TEST_F(BattleTest, TheBattleWidePauseHoldsTheHeroAndEverySystemsFigures)
{
    auto* npcs = use<Listing<BattleNpcs>>(&BattleSystems::npcs);
    auto* hud = use<Listing<BattleHud>>(&BattleSystems::hud);
    auto* items = use<Listing<BattleItems>>(&BattleSystems::items);
    auto* shots = use<Listing<BattleProjectiles>>(&BattleSystems::projectiles);
    enter(0);
    waitReady();
    for (auto* sprite : {&npcs->sprite, &hud->sprite, &items->sprite, &shots->sprite}) {
        *sprite = loopingFigure(map());
        ASSERT_NE(*sprite, nullptr);
    }
    std::vector<BoneSprite*> listed;
    gameScene->listAnimatedSprites(listed);
    EXPECT_EQ(listed, (std::vector<BoneSprite*>{mqd_player->getCurrentPlayerSprite(),
                                                mqd_player->getCurrentBoneSpriteWeapon(),
                                                mqd_player->getCurrentPlayerArmSprite(), npcs->sprite, hud->sprite,
                                                items->sprite, shots->sprite}));

    frames(3);
    gameAllAnimatePause();
    std::vector<int> held;
    for (BoneSprite* s : listed)
        held.push_back(s ? s->GetSequenceIndex() : -1);
    frames(10);
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]) {
            EXPECT_EQ(listed[i]->GetSequenceIndex(), held[i]) << i;
        }
    }
    gameAllAnimateResume();
    frames(10);
    EXPECT_NE(npcs->sprite->GetSequenceIndex(), held[3]);
}
