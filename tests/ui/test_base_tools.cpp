// Pure helpers shared by the screens: number formatting, the random sources, counters, overlap.
#include "ZombileTools/QDTools.h"
#include "ZombileTools/RandomTools.h"

#include "../engine/EngineFixture.h"

#include "zge/Layer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

// On success the function returns the buffer it was given, so the call can be used as the string
// itself. A refused base must leave the buffer untouched, and a null buffer is refused before
// anything is written.
TEST(QDItoa, WritesDecimalAndRefusesOtherBasesOrNoBuffer)
{
    struct Case {
        unsigned value;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {7, "7"}, {42, "42"}, {1000000, "1000000"}, {UINT_MAX, "4294967295"}};
    for (const Case& c : cases) {
        // Old text longer than most results shows that the terminator is written too. The longest
        // value needs ten digits and the terminator, which fits in 16.
        char buffer[16] = "garbage";
        EXPECT_EQ(QD_itoa(c.value, buffer, 10), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[16] = "keep";
    EXPECT_EQ(QD_itoa(42, buffer, 16), nullptr);
    EXPECT_EQ(QD_itoa(42, buffer, 2), nullptr);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(QD_itoa(42, nullptr, 10), nullptr);
}

// The random state outlives a single test, so it is reset on both sides; otherwise results would
// depend on the order the tests run in.
class RandomToolsTest : public ::testing::Test {
protected:
    void SetUp() override { QD_resetRandom(); }
    void TearDown() override { QD_resetRandom(); }
};

// A range of zero or less has no value to pick. The call returns 0 and does not advance the seed,
// so such calls do not shift the numbers that follow.
TEST_F(RandomToolsTest, RandWithNoRangeGivesZeroAndKeepsTheSeed)
{
    QD_setRandSeed(12345);
    EXPECT_EQ(Rand(5, 0), 0);
    EXPECT_EQ(QD_getRandSeed(), 12345);
    EXPECT_EQ(Rand(5, -3), 0);
    EXPECT_EQ(QD_getRandSeed(), 12345);
}

TEST_F(RandomToolsTest, RandFollowsTheCounterHash)
{
    // s starts at 0: s1 = (0 >> 3) + 0 + (100 >> 4) + 1700 + 100 / 7 = 6 + 1700 + 14 = 1720.
    EXPECT_EQ(QD_getRandSeed(), 0);
    // 1720 % 7 is 5, but the seed keeps the full 1720; the next step works from that and not from
    // the returned remainder.
    EXPECT_EQ(Rand(100, 7), 1720 % 7);
    EXPECT_EQ(QD_getRandSeed(), 1720);
    // s2 = (1720 >> 3) + 8 x 1720 + 0 + 0 + 0 = 215 + 13760 = 13975.
    EXPECT_EQ(Rand(0, 1000), 13975 % 1000);
    EXPECT_EQ(QD_getRandSeed(), 13975);
}

TEST_F(RandomToolsTest, RandSurvivesOverflowAndModulusMultiplesOf65536)
{
    // From the largest seed the shifts and products no longer fit in 32 bits. The result must
    // still land in 0 to 999, never negative.
    QD_setRandSeed(INT32_MAX);
    for (int i = 0; i < 1000; ++i) {
        const int r = Rand(INT_MAX, 1000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1000);
    }
    // The modulus is b mod 65536; for these it would be zero.
    EXPECT_EQ(Rand(3, 65536), 0);
    EXPECT_EQ(Rand(3, 131072), 0);
    // b = 65537 works modulo 1.
    EXPECT_EQ(Rand(3, 65537), 0);
    // 65546 mod 65536 leaves 10, so the result stays below 10 even though the range asked for is
    // far larger.
    const int r = Rand(3, 65536 + 10);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 10);
}

// The draws can match pairwise only if QD_lrand keeps a state of its own; sharing the C library's
// would make the two calls take turns on one sequence.
TEST_F(RandomToolsTest, SharedGeneratorIsTheLrand48Sequence)
{
    QD_srand(2024);
    srand48(2024);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(QD_lrand(), lrand48()) << "draw " << i;
}

// With a pinned seed, seeding from the time restarts the same sequence. RandomInt draws from that
// generator too, so the order of calls must be the same in both passes.
TEST_F(RandomToolsTest, PinnedSeedRepeatsEveryBattleSeeding)
{
    QD_pinRandomSeed(7);
    const long first = QD_lrand();
    const int second = RandomInt(0, 1000);
    QD_srandFromTime(); // what each battle does
    EXPECT_EQ(QD_lrand(), first);
    EXPECT_EQ(RandomInt(0, 1000), second);
}

// The low end is included and the high end is not. Equal or reversed bounds return the first
// argument.
TEST_F(RandomToolsTest, RandomIntStaysInRangeAndEmptyRangesGiveTheLowEnd)
{
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomInt(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LT(v, 5);
    }
    EXPECT_EQ(RandomInt(4, 4), 4);
    EXPECT_EQ(RandomInt(9, 3), 9);
    EXPECT_EQ(RandomInt(0, -20), 0);
    // This span does not fit in an int, so the width needs a wider or unsigned type.
    const int wide = RandomInt(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST_F(RandomToolsTest, RandomFloatCoversBothEnds)
{
    // The fixed seed makes the outcome repeatable. Each end band is a twentieth of the range, so
    // 4000 draws are plenty to hit both.
    QD_srand(1);
    bool below = false, above = false;
    for (int i = 0; i < 4000; ++i) {
        const float v = RandomFloat(2.f, 4.f);
        ASSERT_GE(v, 2.f);
        ASSERT_LE(v, 4.f);
        below |= v < 2.1f;
        above |= v > 3.9f;
        const float u = RandomFloat();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    EXPECT_TRUE(below && above);
}

// The result may equal the limit (2 of 3 gives 3), and only a start at the limit gives -1.
// Comparing before adding keeps INT_MAX from overflowing.
TEST(ReadRecursive, NextIndexOrMinusOne)
{
    EXPECT_EQ(readRecursive(0, 3), 1);
    EXPECT_EQ(readRecursive(2, 3), 3);
    EXPECT_EQ(readRecursive(3, 3), -1);
    EXPECT_EQ(readRecursive(-1, 0), 0);
    EXPECT_EQ(readRecursive(INT_MAX, INT_MAX), -1);
}

// The sizes act as half extents around a centre: two of 10 reach a distance of 20, which still
// counts as touching, while 20.5 or 21 does not.
TEST(RectCoverTest, OverlapWithTouchingEdges)
{
    EXPECT_TRUE(RectCover(0, 0, 10, 10, 5, 5, 2, 2));   // inside
    EXPECT_TRUE(RectCover(0, 0, 10, 10, 20, 0, 10, 10)); // edges touch
    EXPECT_FALSE(RectCover(0, 0, 10, 10, 20.5f, 0, 10, 10));
    EXPECT_TRUE(RectCover(0, 0, 10, 10, 0, -20, 10, 10));
    EXPECT_FALSE(RectCover(0, 0, 10, 10, 0, -21, 10, 10));
}

class VisibleAtSceneTest : public EngineTest {};

// A node's own flag is not enough: hiding the parent or the scene hides it as well, and a tree not
// attached to the running scene is not visible at all.
TEST_F(VisibleAtSceneTest, NeedsEveryAncestorVisibleUpToTheRunningScene)
{
    zge::Node* a = zge::Node::create();
    zge::Node* b = zge::Node::create();
    a->addChild(b);
    EXPECT_FALSE(isVisibleAtScene(b)); // not under the scene
    scene->addChild(a);
    EXPECT_TRUE(isVisibleAtScene(b));
    a->setVisible(false);
    EXPECT_FALSE(isVisibleAtScene(b));
    a->setVisible(true);
    scene->setVisible(false);
    EXPECT_FALSE(isVisibleAtScene(b));
    EXPECT_FALSE(isVisibleAtScene(nullptr));
}

TEST(GetCharHW, MeasuresLikeALabelAndGrowsWithText)
{
    float w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    getCharHW("ab", "reisereise.ttf", 20, &w1, &h1);
    getCharHW("abab", "reisereise.ttf", 20, &w2, &h2);
    EXPECT_GT(w1, 0);
    EXPECT_GT(h1, 0);
    EXPECT_GT(w2, w1);
    // The height comes from the font's line and not from the number of letters, so both strings
    // measure the same.
    EXPECT_EQ(h1, h2);
    getCharHW("ab", "reisereise.ttf", 20, nullptr, nullptr); // out pointers may be null
}
