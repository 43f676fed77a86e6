/*
 * Carries the signed 32-bit millisecond clock across its wrap, where the later reading is the
 * smaller number yet elapsedMs still returns the signed distance.
 */
#include "ZombileTools/TimeTools.h"

#include "zge/Clock.h"

#include <gtest/gtest.h>

TEST(TimeTools, MillisecondNowWrapsAndDifferencesStaySafe)
{
    // 2^31 ms after the epoch the 32-bit value turns negative.
    zge::Clock::useVirtual((int64_t{1} << 31) - 10);
    int32_t before = millisecondNow();
    // 2^31 - 10 is INT32_MAX - 9, so 20 ms more crosses the limit.
    EXPECT_EQ(before, INT32_MAX - 9);
    zge::Clock::advanceMs(20);
    int32_t after = millisecondNow();
    EXPECT_LT(after, 0);
    EXPECT_EQ(elapsedMs(after, before), 20);
    EXPECT_EQ(elapsedMs(before, after), -20);
    zge::Clock::useReal();
}
