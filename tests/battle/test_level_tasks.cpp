// Level tasks, combo and scoring: the pure rules of gold and stars, what a settlement pays into the
// save, and the task display, clock and kill bookkeeping as a battle meets them.
#include "battle/BattleTestSupport.h"

#include "battle/Enemy.h"
#include "battle/ScoreSettle.h"
#include "battle/SettleMentLayer.h"
#include "battle/SettlementOverlays.h"
#include "battle/TaskSystem.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Label.h"
#include "zge/Screenshot.h"

#include <cstring>
#include <vector>

using battletest::BattleTest;

namespace {

// ---- scoring --------------------------------------------------------------------------------------

TEST(Scoring, GoldOfAFirstAndARepeatedWin)
{
    // The rows fit one gold per kill over 50 plus five per combo for a first win, and five for
    // each on a repeat: 60 kills with combo 10 give 10 + 50 = 60 and 50 + 50 = 100.
    struct Case {
        int kills, combo, first, repeat;
    } cases[] = {{20, 6, 0, 0}, {60, 10, 60, 100}, {0, 0, 0, 0}, {50, 0, 0, 0}, {100, 20, 150, 350}};
    for (const Case& c : cases) {
        EXPECT_EQ(getGoldMoney(c.kills, c.combo), c.first) << c.kills << " kills, combo " << c.combo;
        EXPECT_EQ(getShowGateGoldMoney(c.kills, c.combo), c.repeat) << c.kills << " kills, combo " << c.combo;
    }
}

TEST(Scoring, StarsNeverBelowOne)
{
    // Three stars need the full target and two need half of it. Half of 6.5 is 3.25, so combo 3
    // gets one star and 4 gets two; cutting the half down to 3 would give combo 3 a star too many.
    struct Case {
        int combo;
        float target;
        int stars;
    } cases[] = {{20, 20, 3}, {25, 20, 3}, {10, 20, 2}, {9, 20, 1}, {0, 20, 1}, {3, 6.5f, 1}, {4, 6.5f, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(getStarLevel(c.combo, c.target), c.stars) << "combo " << c.combo << " of " << c.target;
}

class SettlementPay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Payments add to the global save, so it starts empty here and is emptied again afterwards
        // for the tests that follow.
        gameHistoryData = {};
        gameHistoryData.goldMoney = 1000;
        gateGeneralData.rewardGoldMeney = 200;
        gateGeneralData.rewardBlueDiamond = 5;
        gateGeneralData.maxComboSetValue = 20;
    }
    void TearDown() override { gameHistoryData = {}; }
};

TEST_F(SettlementPay, FirstWinThenRepeats)
{
    // Combo 10 is half of the target of 20, which makes two stars. The gold becomes 1000 + 60 for
    // the play + 200 for the first win = 1260, while pay.gold holds the 60 alone.
    SettlementPayment pay = payLevelSettlement(4, false, 60, 10);
    EXPECT_TRUE(pay.firstWin);
    EXPECT_EQ(pay.gold, 60);
    EXPECT_EQ(pay.stars, 2);
    // A reference into the save, so the checks after the later payments see the updated level
    // record.
    const _gateHistoryData& gate = gameHistoryData.gateData[4];
    EXPECT_EQ(gameHistoryData.goldMoney, 1260);
    EXPECT_EQ(gameHistoryData.blueDiamond, 5);
    EXPECT_EQ(gameHistoryData.totalStars, 2);
    EXPECT_EQ(gameHistoryData.maxCombo, 10);
    EXPECT_EQ(gameHistoryData.earnedGold, 60);
    EXPECT_EQ(gate.passed, 1);
    EXPECT_EQ(gate.bestStars, 2);
    EXPECT_EQ(gate.lastGold, 60);
    EXPECT_EQ(gate.firstClearDiamonds, 5);
    EXPECT_EQ(gameHistoryData.materialCount[8 - MATERIAL_ID_FIRST], 0) << "copper only for level index 1";

    // Again with fewer stars: only the repeat gold.
    pay = payLevelSettlement(4, false, 60, 6);
    EXPECT_FALSE(pay.firstWin);
    EXPECT_EQ(pay.gold, 80);
    EXPECT_EQ(gameHistoryData.goldMoney, 1340);
    EXPECT_EQ(gameHistoryData.blueDiamond, 5);
    EXPECT_EQ(gameHistoryData.totalStars, 2);
    EXPECT_EQ(gate.bestStars, 2);
    EXPECT_EQ(gate.lastGold, 80);
    EXPECT_EQ(gameHistoryData.maxCombo, 10) << "a repeat leaves the first win's combo";

    // Again with 3 stars: the total grows by the difference.
    payLevelSettlement(4, false, 60, 20);
    EXPECT_EQ(gate.bestStars, 3);
    EXPECT_EQ(gameHistoryData.totalStars, 3);
    // The sum of the gold played for in the three wins; the 200 of the first win is not part of
    // it.
    EXPECT_EQ(gameHistoryData.earnedGold, 60 + 80 + 150);
}

TEST_F(SettlementPay, LevelIndexOneGivesCopperAndTheSpecialModeTouchesNoLevel)
{
    // No kills and no combo, so no gold for play gets in the way of the reward under test. Copper
    // is material 8, stored relative to the first material id.
    payLevelSettlement(1, false, 0, 0);
    EXPECT_EQ(gameHistoryData.materialCount[8 - MATERIAL_ID_FIRST], 2);
    payLevelSettlement(1, false, 0, 0);
    EXPECT_EQ(gameHistoryData.materialCount[8 - MATERIAL_ID_FIRST], 2) << "only the first win";

    // A full copy, because the special mode is judged by what it leaves unchanged.
    const _gameHistoryData before = gameHistoryData;
    const SettlementPayment pay = payLevelSettlement(SPECIAL_GATE_INDEX, true, 60, 10);
    EXPECT_FALSE(pay.firstWin);
    EXPECT_EQ(gameHistoryData.goldMoney, before.goldMoney + 60) << "the run's gold, no first-win reward";
    EXPECT_EQ(gameHistoryData.blueDiamond, before.blueDiamond);
    EXPECT_EQ(gameHistoryData.totalStars, before.totalStars);
    // Compares the level records byte by byte, so a change to any field of any level is noticed.
    EXPECT_EQ(0, std::memcmp(gameHistoryData.gateData, before.gateData, sizeof before.gateData));
}

TEST(TaskRules, DistanceShownTowardTheTarget)
{
    // Ten units make a metre and the fraction is cut: 2999.9 shows 299. The sign follows the
    // target, so -1500 toward -3000 shows 150 and walking the other way shows a negative distance.
    // A target of 0 shows 0.
    struct Case {
        float counter;
        int target, shown;
    } cases[] = {{0, -3000, 0},        {-1500, -3000, 150}, {1500, -3000, -150},
                 {2999.9f, 3000, 299}, {-40, 3000, -4},     {-3000, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TaskSystem::walkedDistance(c.counter, c.target), c.shown) << c.counter << " toward " << c.target;
}

// ---- in a battle ------------------------------------------------------------------------------------

class TaskBattle : public BattleTest {
protected:
    TaskSystem* tasks() const { return dynamic_cast<TaskSystem*>(gameScene->systems().tasks.get()); }
    // A missing label gives a text of its own, which keeps it apart from a label that is there but
    // empty.
    std::string label() const
    {
        auto* l = dynamic_cast<zge::Label*>(gameScene->getHudLayer()->getChildByName("taskLabel"));
        return l ? l->getString() : "<no label>";
    }
    // Gathers the zombies into a list of their own, leaving out treasure boxes and whatever is not
    // an Enemy. Killing while walking the result does not disturb the battle's array. Dead zombies
    // not yet removed are still included.
    std::vector<Enemy*> zombies()
    {
        std::vector<Enemy*> out;
        for (size_t i = 0; i < map()->enemyArray.size(); ++i)
            if (auto* e = dynamic_cast<Enemy*>(map()->enemyArray[i]); e && !e->getIsTreasureBox())
                out.push_back(e);
        return out;
    }
    /// What the combat code does with a killed zombie: the task hears of it, its death timer runs.
    void kill(Enemy* e)
    {
        // Life and the dead flag are set before the task code hears of the kill, so it meets the
        // zombie in its final state.
        e->setEnemyLifeMax(0);
        e->setIsDead(true);
        ++mqd_player->comboNum;
        e->gameWinTaskTypeLogistic(gateGeneralData.taskType);
        gameScene->systems().tasks->enemyKilled(gameScene, e, true);
        e->startDeadTime(0);
    }
    Enemy* waitForZombie()
    {
        // Gives a zombie 20 s to come out. The result is null when none did, which the callers
        // assert against.
        for (int i = 0; i < 1200 && zombies().empty(); ++i)
            frames(1);
        return zombies().empty() ? nullptr : zombies().front();
    }
};

TEST_F(TaskBattle, EachTypeShowsItsTaskAtTheStart)
{
    struct Case {
        int level;
        const char* label;
        const char* icon; // or null
        bool arrow;
    } cases[] = {
        {0, "0/10", "gamescene_aim_enemy.png", false},
        {1, "Zombies 0/8", "gamescene_aim_enemy.png", false},
        {2, "1 / 3 waves", "gamescene_aim_wave.png", false},
        {3, "59 s", "gamescene_aim_time.png", false},
        {6, "", nullptr, false},
        {7, "0/1200 m", nullptr, true},
        {10, "0/200 m", nullptr, true},
        {11, "Targets 0/3", nullptr, false},
        {13, "Hostages 3/3", nullptr, true},
        {999, "0 s", "gamescene_aim_time.png", false},
    };
    for (const Case& c : cases) {
        enter(c.level);
        frames(1);
        zge::Layer* hud = gameScene->getHudLayer();
        // No label at all counts as an empty text here, which is what the table expects of level
        // 6.
        EXPECT_EQ(hud->getChildByName("taskLabel") ? label() : "", c.label) << "level " << c.level;
        auto* icon = dynamic_cast<zge::Sprite*>(hud->getChildByName("taskIcon"));
        EXPECT_EQ(icon != nullptr, c.icon != nullptr) << "level " << c.level;
        EXPECT_EQ(hud->getChildByName("escapeArrow") != nullptr, c.arrow) << "level " << c.level;
        // Leaves the battle after each row, so the next enter() builds its HUD anew and no icon or
        // arrow is carried over.
        ui_change(MQD_UI_SELECT_GATE);
        frames(2);
    }
}

TEST_F(TaskBattle, KillCountWinsEightHundredMillisecondsAfterTheLastKill)
{
    // The function changes the level's data on entering, before the HUD shows it: the goal of 10
    // kills becomes 3.
    enter(0, [] { gateGeneralData.taskParameter0 = 3; });
    waitReady();
    EXPECT_EQ(label(), "0/3");
    for (int k = 0; k < 3; ++k) {
        Enemy* e = waitForZombie();
        ASSERT_NE(e, nullptr);
        kill(e);
        frames(1);
    }
    EXPECT_EQ(label(), "3/3");
    // The parameter counts down the kills still needed, while the label counts up from the goal
    // noted at the start.
    EXPECT_EQ(gateGeneralData.taskParameter0, 0);
    EXPECT_EQ(mainGameSceneIndex, 0);
    // The last kill counts at once; the victory waits 0.8 s although every frame checks again.
    int wonAfter = -1;
    for (int f = 0; f < 120 && wonAfter < 0; ++f) {
        frames(1);
        // Two are added because f starts at 0 and one frame already ran after the last kill in the
        // loop above. At 60 frames a second, 0.8 s are 48 frames.
        if (mainGameSceneIndex == 2)
            wonAfter = f + 2;
    }
    EXPECT_NEAR(wonAfter, 48, 2);
    EXPECT_EQ(scoreSettleIndex.levelKills, 3);
    EXPECT_EQ(gameHistoryData.killCount, 3);
    EXPECT_EQ(scoreSettleIndex.levelMaxCombo, 3);
}

TEST_F(TaskBattle, KindKillsCountOncePerKillAndOnlyTheirKind)
{
    enter(1, [] { specialEnemyStruct = {ZOMBILE_ID_ZOMBIE, 2}; });
    waitReady();
    EXPECT_EQ(label(), "Zombies 0/2");
    Enemy* e = waitForZombie();
    ASSERT_NE(e, nullptr);
    // Were the zombie of another kind, the kill below would rightly not count, so its kind is made
    // certain first.
    ASSERT_EQ(e->getEnemyZombieID(), ZOMBILE_ID_ZOMBIE);
    frames(120); // live target zombies examined frame after frame do not count
    EXPECT_EQ(gameHistoryData.targetKillsZombie, 0);
    kill(e);
    frames(1);
    EXPECT_EQ(gameHistoryData.targetKillsZombie, 1);
    EXPECT_EQ(label(), "Zombies 1/2");
    // enemyNum holds the kills still missing: 2 at the start and 1 now, while the label shows
    // those already made.
    EXPECT_EQ(specialEnemyStruct.enemyNum, 1);
}

TEST_F(TaskBattle, ComboShowsItsWordAfterTheDigitsAndKeepsItsNumberWhileUp)
{
    enter(0);
    waitReady();
    // Gives the left edge of the word whatever its anchor: the position less the anchor's share of
    // the width. Without a word on screen it is -1, which none of the expected places equals.
    auto wordX = [&] {
        zge::Node* w = gameScene->getSceneLayer(3)->getChildByName("comboWord");
        return w ? w->getPositionX() - w->getContentSize().width * w->getAnchorPoint().x : -1.f;
    };
    TaskSystem* t = tasks();
    mqd_player->comboNum = 8;
    t->addCombo(gameScene); // 9
    EXPECT_FLOAT_EQ(wordX(), 180);
    EXPECT_TRUE(t->comboShown());
    frames(12); // 200 ms later, still up: the shown number stays
    t->addCombo(gameScene);
    // The combo has gone from 9 to 10, which would need room for a second digit. The word staying
    // at 180 shows that the number on screen was not replaced.
    EXPECT_FLOAT_EQ(wordX(), 180);
    // With no further kill the display goes away by itself, and the next combo starts a new one.
    frames(40);
    EXPECT_FALSE(t->comboShown());
    mqd_player->comboNum = 11;
    frames(20);
    t->addCombo(gameScene); // 12
    // Two digits push the word from 180 to 255, so one more digit takes 75.
    EXPECT_FLOAT_EQ(wordX(), 255);
    EXPECT_EQ(scoreSettleIndex.levelMaxCombo, 12);
}

TEST_F(TaskBattle, RunningAwayWinsANegativeDistance)
{
    // A negative distance makes the level one of running to the left; -3000 units are the 300 m on
    // the label.
    enter(17, [] {
        gateGeneralData.taskParameter0 = -3000;
        gateGeneralData.taskParameter3 = 0; // no road barrier in the way
    });
    waitReady();
    EXPECT_EQ(label(), "0/300 m");
    key("Left", true);
    for (int i = 0; i < 3000 && mainGameSceneIndex == 0; ++i)
        frames(1);
    key("Left", false);
    ASSERT_EQ(mainGameSceneIndex, 2);
    EXPECT_LE(map()->distanceCounter, -3000);
    // One frame's movement may carry him past the goal, but by less than 40 units.
    EXPECT_GT(map()->distanceCounter, -3000 - 40) << "won on the frame that reached the distance";
}

TEST_F(TaskBattle, SurvivalTimeIsCountedOnceAcrossTwoPauses)
{
    enter(999);
    waitReady();
    const int32_t start = map()->taskStartTime;
    frames(600);
    // Taken directly before the pause with no frame between, so the time frozen by the pause can
    // be compared exactly.
    const int32_t run = elapsedMs(millisecondNow(), start);
    gameScene->gamePause(); // the background's pause...
    frames(60);
    gameScene->keyBackClicked(); // ...then the player's own
    EXPECT_EQ(mainGameSceneIndex, 1);
    EXPECT_EQ(map()->frozenRemaining, run);
    // With the 60 frames before, the pause lasts 6 s of game clock, which would show clearly in
    // the label if it were counted.
    frames(300);
    gameScene->keyBackClicked();
    EXPECT_EQ(mainGameSceneIndex, 0);
    EXPECT_FALSE(isGamePause);
    frames(120);
    EXPECT_EQ(map()->frozenRemaining, run) << "the paused time is not counted";
    // The shown time is the frozen part plus what has passed since taskStartTime, which resuming
    // must have set anew. The sum is cut to whole seconds once, not each part by itself.
    EXPECT_EQ(label(), std::to_string((run + elapsedMs(map()->taskNowTime, map()->taskStartTime)) / 1000) + " s");
}

} // namespace

namespace {

// The score screen of a 3-star first win, through to the map; its picture is written for a look.
TEST_F(TaskBattle, ThreeStarScoreScreen)
{
    enter(4);
    waitReady();
    scoreSettleIndex.levelKills = 60;
    scoreSettleIndex.levelMaxCombo = 14; // the level's combo for three stars
    gameScene->gameOver("");
    // About three seconds from the call to gameOver until the score layer is looked for.
    frames(185);
    auto* layer = dynamic_cast<SettleMentLayer*>(gameScene->getPopupLayer()->getChildByTag(kSettlementLayerTag));
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 300 && !layer->closeReady(); ++i) {
        // The taps go in on purpose while the stars are still coming: one that closed the screen
        // early would cut the count short.
        touch(0, 480, 320, zge::TouchPhase::Began); // ignored until the stars are up
        touch(0, 480, 320, zge::TouchPhase::Ended);
        frames(1);
    }
    ASSERT_TRUE(layer->closeReady());
    EXPECT_EQ(layer->starCount(), 3);
    // The 1000 are the gold held before the win, and the 440 are the level's reward for a first
    // win.
    EXPECT_EQ(gameHistoryData.goldMoney, 1000 + getGoldMoney(60, 14) + 440);
    EXPECT_EQ(gameHistoryData.totalStars, 3);
    EXPECT_TRUE(needAD);
    zge::Node* group = layer->getChildByName("scoreScene");
    ASSERT_NE(group, nullptr);
    for (const char* star : {"score_star01", "score_star02", "score_star03"}) {
        auto* root = dynamic_cast<zge::UIWidget*>(group->getChildren().empty() ? nullptr : group->getChildren()[0]);
        // A missing root or star gives null and fails the check by name instead of crashing the
        // test.
        zge::UIWidget* w = root ? root->seekWidgetByName(star) : nullptr;
        EXPECT_TRUE(w && w->isVisible()) << star;
    }
    // Without the variable no picture is written, so an ordinary run leaves no file behind.
    if (const char* out = std::getenv("ZOMBIE_SCORE_SHOT"))
        zge::saveScreenshot(out);
    touch(0, 480, 320, zge::TouchPhase::Began);
    touch(0, 480, 320, zge::TouchPhase::Ended);
    frames(60);
    EXPECT_EQ(director->getRunningScene()->getName(), "SelectGateScene");
}

} // namespace

namespace {

// The endless mode has no victory: the hero's death ends the run on the score screen, with the time
// survived, and the way out leads to the cover.
TEST_F(TaskBattle, EndlessRunEndsOnTheScoreScreenAfterTheDeath)
{
    // One full run for each way out: first a tap on the score screen, then the Back key.
    for (bool back : {false, true}) {
        enter(999);
        waitReady();
        // The hero stands still until the zombies have killed him.
        for (int i = 0; i < 120 * 60 && !gameScene->getPopupLayer()->getChildByTag(kSettlementLayerTag); ++i)
            frames(1);
        auto* layer = dynamic_cast<SettleMentLayer*>(gameScene->getPopupLayer()->getChildByTag(kSettlementLayerTag));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(mainGameSceneIndex, 2);
        EXPECT_TRUE(isGamePause);
        auto* time = dynamic_cast<zge::UILabel*>(
            dynamic_cast<zge::UIWidget*>(layer->getChildByName("scoreScene")->getChildren()[0])
                ->seekWidgetByName("score_time"));
        ASSERT_NE(time, nullptr);
        EXPECT_TRUE(time->isVisible());
        // Five characters take in two digits of seconds and the three blanks after them: 23456 ms
        // would give 23 and the blanks.
        EXPECT_EQ(time->getStringValue().substr(0, 5), std::to_string(map()->frozenRemaining / 1000) + "   ");
        EXPECT_GE(map()->frozenRemaining, 5000);
        EXPECT_LE(mqd_player->playerMaxLife, 0);
        // Read before the score screen has run its course, because the payment comes during it.
        // The difference is then this run's pay alone, whatever the round before left in the save.
        const int gold = gameHistoryData.goldMoney;
        for (int i = 0; i < 300 && !layer->closeReady(); ++i)
            frames(1);
        // The combo is passed as 0: the endless mode pays for kills, and the best combo of the run
        // adds nothing.
        EXPECT_EQ(gameHistoryData.goldMoney, gold + getGoldMoney(scoreSettleIndex.levelKills, 0)) << "the run's gold";
        for (int level = 1; level < GATE_COUNT; ++level) // level 0 counts as passed in these tests
            EXPECT_EQ(gameHistoryData.gateData[level].passed, 0) << level;
        if (back) {
            gameScene->keyBackClicked();
        } else {
            touch(0, 480, 320, zge::TouchPhase::Began);
            touch(0, 480, 320, zge::TouchPhase::Ended);
        }
        frames(60);
        EXPECT_EQ(director->getRunningScene()->getName(), "LoginScene") << (back ? "Back" : "a tap");
    }
}

} // namespace

namespace {

// Stands in for the pause overlays and counts the wave banners instead of drawing them; everything
// else keeps the behaviour of SettlementOverlays, so the victory still works.
struct BannerOverlays : SettlementOverlays {
    int banners = 0;
    void nextWaveBanner(GameScene*) override { ++banners; }
};

// Each wave of a waves level raises its banner once; the level is won when the last is out and gone.
TEST_F(TaskBattle, EveryWaveRaisesItsBannerOnce)
{
    // Installed before enter(), so the battle calls this overlay from its first wave on. The
    // pointer is kept to read the count at the end.
    BannerOverlays* overlays = use<BannerOverlays>(&BattleSystems::overlays);
    enter(2);
    waitReady();
    // Up to four minutes of game time for the three waves; the loop stops early on a victory or a
    // failure, and the check below tells which it was.
    for (int f = 0; f < 240 * 60 && mainGameSceneIndex == 0; ++f) {
        frames(1);
        mqd_player->playerMaxLife = 1000; // the zombies' blows are not what this is about
        // Twice a second the zombies on the field are killed. Those still making their appearance
        // are left for a later pass, and the dead are skipped so that no kill is reported twice.
        if (f % 30 == 0)
            for (Enemy* e : zombies())
                if (!e->getIsDead() && !e->getIsAppearance())
                    kill(e);
    }
    EXPECT_EQ(mainGameSceneIndex, 2);
    // One banner for each of the three waves, the first included.
    EXPECT_EQ(overlays->banners, 3);
    EXPECT_EQ(label(), "3 / 3 waves");
}

} // namespace
