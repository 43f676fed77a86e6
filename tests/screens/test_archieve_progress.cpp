/*
 * Checks how archieveProgress turns an achievement record and the saved counters into a text, a
 * fill ratio, a counted flag and a reached flag. The tests write counters straight into the global
 * gameHistoryData, build a record with achievement() and compare the returned struct. The fixture
 * zeroes that global before and after each test, so no counter leaks into the next one. Level rows
 * also depend on the third argument, the number of levels passed in a row, which the tests keep in
 * step with the saved levels by hand.
 */
#include "screens/ArchieveMent.h"

#include "saves/GameData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Zeroing the record first gives fields that are not set here a fixed value instead of stack
// contents.
_ARCHIEVE_S achievement(int type, int p0, int p1 = 0)
{
    _ARCHIEVE_S a;
    std::memset(&a, 0, sizeof a);
    a.archieveType = type;
    a.parameter0 = p0;
    a.parameter1 = p1;
    return a;
}

class ArchieveProgressTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&gameHistoryData, 0, sizeof gameHistoryData); }
    void TearDown() override { std::memset(&gameHistoryData, 0, sizeof gameHistoryData); }
    void passLevels(int n)
    {
        for (int i = 0; i < n; ++i)
            gameHistoryData.gateData[i].passed = 1;
    }
};

TEST_F(ArchieveProgressTest, CountedRowsShowTheCounterUpToTheGoal)
{
    struct Case {
        int kills;
        bool collected;
        const char* text;
        float ratio;
        bool reached;
    } cases[] = {
        {99, false, "99/100", 0.99f, false}, {100, false, "100/100", 1.f, true},
        {150, false, "100/100", 1.f, true}, // above the goal: the goal on both sides
        {0, true, "100/100", 1.f, false},   // collected: full, whatever the counter says now
        {-5, false, "0/100", 0.f, false},   // a damaged counter draws nothing, not a negative bar
    };
    for (const Case& c : cases) {
        gameHistoryData.killCount = c.kills;
        const ArchieveProgress p = archieveProgress(achievement(6, 100), c.collected, 0);
        EXPECT_TRUE(p.counted);
        EXPECT_EQ(p.text(), c.text) << c.kills;
        EXPECT_FLOAT_EQ(p.ratio, c.ratio) << c.kills;
        EXPECT_EQ(p.reached, c.reached) << c.kills;
    }
}

// The ratio cannot come from a plain division here: a goal of 0 would divide by zero, and -4 / -3
// would look more than full. Meeting the goal decides instead, so -4 against -3 stays empty.
TEST_F(ArchieveProgressTest, AGoalOfZeroOrLessIsReachedWhenTheCounterMeetsIt)
{
    gameHistoryData.maxCombo = 0;
    ArchieveProgress p = archieveProgress(achievement(4, 0), false, 0);
    EXPECT_TRUE(p.reached);
    EXPECT_FLOAT_EQ(p.ratio, 1.f);
    p = archieveProgress(achievement(4, -3), false, 0);
    EXPECT_TRUE(p.reached);
    EXPECT_FLOAT_EQ(p.ratio, 1.f);
    gameHistoryData.maxCombo = -4;
    p = archieveProgress(achievement(4, -3), false, 0);
    EXPECT_FALSE(p.reached);
    EXPECT_FLOAT_EQ(p.ratio, 0.f);
}

TEST_F(ArchieveProgressTest, SelectorsAndTypesThatCountNothingShowNoProgress)
{
    // For type 0 the first parameter selects the counter and the second is the goal: selector 1
    // reads targetKillsFat, and 60 meets 50.
    gameHistoryData.targetKillsFat = 60;
    EXPECT_TRUE(archieveProgress(achievement(0, 1, 50), false, 0).reached);
    for (const _ARCHIEVE_S& a : {achievement(0, 3, 50), achievement(0, -1, 50), achievement(7, 1)}) {
        const ArchieveProgress p = archieveProgress(a, false, 0);
        EXPECT_FALSE(p.counted);
        EXPECT_FALSE(p.reached);
    }
}

TEST_F(ArchieveProgressTest, LevelRowsCountTheLevelsPassedInARow)
{
    passLevels(5);
    ASSERT_EQ(countPassedLevelsInRow(), 5);
    // The parameter is a level index from 0, so 9 means the tenth level. The text counts from 1
    // (6/10) while the bar uses the raw numbers (5/9).
    ArchieveProgress p = archieveProgress(achievement(5, 9), false, 5);
    EXPECT_EQ(p.text(), "6/10");
    EXPECT_FLOAT_EQ(p.ratio, 5.f / 9.f);
    EXPECT_FALSE(p.reached);

    // Passing the levels before it is not passing it: the row stops short of full until then.
    p = archieveProgress(achievement(5, 5), false, 5);
    EXPECT_FALSE(p.reached);
    EXPECT_LT(p.ratio, 1.f);
    EXPECT_EQ(p.text(), "5/6");

    // Levels 0 to 5 are now passed, which includes index 5 itself.
    passLevels(6);
    p = archieveProgress(achievement(5, 5), false, 6);
    EXPECT_TRUE(p.reached);
    EXPECT_EQ(p.text(), "6/6");
    EXPECT_FLOAT_EQ(p.ratio, 1.f);
    // A level the save does not hold is never reached.
    EXPECT_FALSE(archieveProgress(achievement(5, 45), false, 6).reached);
    p = archieveProgress(achievement(5, -1), false, 6);
    EXPECT_FALSE(p.reached);
    EXPECT_EQ(p.text(), "0/0");
}

} // namespace
