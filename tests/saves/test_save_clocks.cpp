// The energy clock and the daily gift on saved 32-bit instants.
#include "saves/save_test_fixture.h"

#include "saves/DayLoginGift.h"
#include "data/MetaGameData.h"
#include "ZombileTools/TimeTools.h"

namespace {
constexpr int64_t kMinute = 60000;
constexpr int64_t kHour = 60 * kMinute;

// Builds the 8-byte energy file by hand: the energy at offset 0 and the start of the running
// interval at offset 4. This lets a test store energies such as 9 or -4.
std::string energyFile(int32_t energy, int32_t start)
{
    std::string b(8, '\0');
    std::memcpy(&b[0], &energy, 4);
    std::memcpy(&b[4], &start, 4);
    return b;
}
} // namespace

TEST(TimeToolsDays, WholeDaysFromSeconds)
{
    struct { long seconds; int days; } cases[] = {
        {0, 0}, {86399, 0}, {86400, 1}, {2 * 86400 - 1, 1}, {7 * 86400 + 5, 7}, {-1, 0}, {-86400 * 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MobileQD_getDayFromSeconds(c.seconds), c.days) << c.seconds;
}

TEST_F(SaveTest, EnergyCatchUpAtTheFirstCoverEntry)
{
    // One point is earned per 20 minutes and the rest is carried: 45 minutes with 1 is two
    // intervals and 5 minutes, so 3 points with 5 minutes running. A negative span counts as a
    // long absence and fills the energy. 30 days is 2,592,000,000 ms, more than a signed 32-bit
    // span can hold; it wraps to -1,702,967,296 and takes that same path.
    struct Case {
        const char* what;
        bool haveFile;
        int32_t stored;
        int64_t awayMs;          // from the start of the stored interval
        int32_t energy;
        int64_t carriedMs;       // progress into the new interval
    } cases[] = {
        {"first start", false, 0, 0, 3, 0},
        {"45 min with 1", true, 1, 45 * kMinute, 3, 5 * kMinute},
        {"19:59 with 0", true, 0, 19 * kMinute + 59000, 0, 19 * kMinute + 59000},
        {"exactly 20 min with 2", true, 2, 20 * kMinute, 3, 0},
        {"25 min with 0", true, 0, 25 * kMinute, 1, 5 * kMinute},
        {"clock set back an hour", true, 1, -kHour, 3, 0},
        {"30 days away wraps negative", true, 0, 30 * 24 * kHour, 3, 0},
        {"corrupt energy 9", true, 9, 0, 3, 0},
        {"corrupt energy -4", true, -4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The cases share the globals, the folder and the clock, so each one starts from a reset;
        // otherwise the previous case's energy would leak in.
        resetAllGameData();
        resetPhysicalForceClock();
        std::filesystem::remove(path("zombieDataPhySi.dat"));
        zge::Clock::setMs(kStartMs);
        if (c.haveFile)
            writeFile("zombieDataPhySi.dat", energyFile(c.stored, millisecondNow()));
        zge::Clock::setMs(kStartMs + c.awayMs);
        const int32_t now = millisecondNow();

        initPhysicalForceOnFirstEntry();
        EXPECT_EQ(physicalForce, c.energy) << c.what;
        // The catch-up moves the start on by whole intervals instead of to now. After 25 minutes
        // it is the old start plus 20, which leaves 5 minutes elapsed.
        EXPECT_EQ(elapsedMs(now, physicalForceStartTime), c.carriedMs) << c.what;
        // Saved at once, with the start of the running interval.
        const std::string saved = fileBytes("zombieDataPhySi.dat");
        EXPECT_EQ(int32At(saved, 0), c.energy) << c.what;
        EXPECT_EQ(int32At(saved, 4), physicalForceStartTime) << c.what;
    }
}

TEST_F(SaveTest, EnergyIsNotWrittenBeforeItWasRead)
{
    writeFile("zombieDataPhySi.dat", energyFile(2, millisecondNow()));
    // A background event before the first cover entry.
    EXPECT_FALSE(savePhysicalData());
    // The refused save leaves the stored 2 in place and reports one error, so the first entry can
    // still read it.
    EXPECT_EQ(int32At(fileBytes("zombieDataPhySi.dat"), 0), 2);
    EXPECT_EQ(errors.size(), 1u);

    initPhysicalForceOnFirstEntry();
    EXPECT_EQ(physicalForce, 2);
    EXPECT_TRUE(savePhysicalData());
}

TEST_F(SaveTest, EnergyTickGivesOnePointPerIntervalAndSaves)
{
    initPhysicalForceOnFirstEntry();  // no file: full
    ASSERT_TRUE(changePhysicalForce(-3));
    EXPECT_EQ(physicalForce, 0);
    EXPECT_FALSE(changePhysicalForce(-1) && physicalForce < 0);
    EXPECT_EQ(physicalForce, 0);  // never below 0

    // The interval began at the first entry, so this stops exactly 1 ms short of the point.
    zge::Clock::advanceMs(20 * kMinute - 1);
    physicalForceTick();
    EXPECT_EQ(physicalForce, 0);
    EXPECT_EQ(physicalForceDisplayText(), "0:00");  // 1 ms left shows as 0:00
    zge::Clock::advanceMs(1);
    physicalForceTick();
    EXPECT_EQ(physicalForce, 1);
    EXPECT_EQ(int32At(fileBytes("zombieDataPhySi.dat"), 0), 1);
    EXPECT_EQ(physicalForceDisplayText(), "20:00");

    // At full energy the tick only restarts the interval.
    physicalForce = 3;
    // A full interval passes at 3, yet no fourth point is given. The start moves to now, so a
    // later spend gets no credit for the time spent full.
    zge::Clock::advanceMs(20 * kMinute);
    physicalForceTick();
    EXPECT_EQ(physicalForce, 3);
    EXPECT_EQ(physicalForceStartTime, millisecondNow());

    // The clock set back while playing: a long absence, not a countdown past 20 minutes.
    physicalForce = 1;
    zge::Clock::advanceMs(-2 * kHour);
    physicalForceTick();
    EXPECT_EQ(physicalForce, 3);
    EXPECT_EQ(physicalForceStartTime, millisecondNow());
}

TEST_F(SaveTest, EnergyDisplay)
{
    setPhysicalDataLoaded(true);
    struct { int32_t energy; int64_t leftMs; const char* text; } cases[] = {
        {1, 75000, "1:15"}, {1, 65000, "1:05"}, {0, 20 * kMinute, "20:00"}, {2, 9000, "0:09"},
        {3, 75000, "MAX"}, {1, -5000, "0:00"}, {1, 25 * kMinute, "20:00"},  // bad instants are clamped
    };
    for (const auto& c : cases) {
        physicalForce = c.energy;
        physicalForceNowCountTime = millisecondNow();
        // Solves start + 20 minutes - now = leftMs for the start. With 75000 ms left it lies
        // 1,125,000 ms in the past. With 25 minutes left it lies 5 minutes in the future, and the
        // display holds at 20:00.
        physicalForceStartTime = static_cast<int32_t>(physicalForceNowCountTime + c.leftMs - 20 * kMinute);
        EXPECT_EQ(physicalForceDisplayText(), c.text) << c.energy << " " << c.leftMs;
    }
}

TEST_F(SaveTest, DailyGiftDayRule)
{
    // The rule counts whole days since the last claim: none gives 0, no gift due; one gives the
    // day after the highest claimed day, held at 7; two or more start again at day 1. So 30 hours
    // after day 2 is day 3, while 50 hours clears the record. A negative span, from a clock set
    // back or a wrap, also starts again.
    struct Case {
        const char* what;
        bool haveFile;
        std::vector<int> claimed;  // days already claimed
        int64_t sinceClaimMs;
        int today;
        bool cleared;
    } cases[] = {
        {"no file", false, {}, 0, 1, true},
        {"23 hours", true, {1, 2}, 23 * kHour, 0, false},
        {"30 hours after day 2", true, {1, 2}, 30 * kHour, 3, false},
        {"exactly a day", true, {1}, 24 * kHour, 2, false},
        {"50 hours", true, {1, 2, 3}, 50 * kHour, 1, true},
        {"after day 7", true, {1, 2, 3, 4, 5, 6, 7}, 25 * kHour, 7, false},
        {"day 7 claimed with a gap before it", true, {1, 2, 7}, 25 * kHour, 7, false},
        {"clock set back", true, {1, 2}, -kHour, 1, true},
        {"30 days away wraps negative", true, {1, 2}, 30 * 24 * kHour, 1, true},
    };
    for (const auto& c : cases) {
        resetAllGameData();
        std::filesystem::remove(path("zombieDayLoginGiftData.dat"));
        zge::Clock::setMs(kStartMs);
        if (c.haveFile) {
            dayLoginGiftKeep.lastClaimTime = millisecondNow();
            for (int d : c.claimed)
                dayLoginGiftKeep.claimed[d - 1] = 1;
            ASSERT_TRUE(saveDayLoginGiftData());
            // Fills the record in memory with junk after the save, so the right answer can come
            // only from the file.
            std::memset(&dayLoginGiftKeep, 0x5A, sizeof dayLoginGiftKeep);
        }
        zge::Clock::setMs(kStartMs + c.sinceClaimMs);
        EXPECT_EQ(decideTodayLoginGiftDay(), c.today) << c.what;
        // A restart zeroes the whole 32-byte record, claim time included; in the other cases the
        // marks stay.
        if (c.cleared)
            EXPECT_EQ(recordBytes(&dayLoginGiftKeep, 32), std::string(32, '\0')) << c.what;
        else
            EXPECT_EQ(dayLoginGiftKeep.claimed[c.claimed.back() - 1], 1) << c.what;
    }
}

TEST_F(SaveTest, ClaimingTheGiftGrantsTheRewardAndSavesBothFiles)
{
    struct Case {
        int type, id, amount;
        // Null for a material reward, which goes to gameHistoryMaterial(material) instead; with a
        // field set, material is not used.
        int32_t _gameHistoryData::*field;
        int material;
    } cases[] = {
        {0, 0, 500, &_gameHistoryData::goldMoney, 0},
        {0, 1, 20, &_gameHistoryData::blueDiamond, 0},
        {1, 0, 3, nullptr, 8},   // copper
        {1, 1, 2, nullptr, 7},   // silver
        {1, 2, 1, nullptr, 6},   // gold material
    };
    gameHistoryData.goldMoney = 1000;
    dayLoginGiftKeep.claimed[0] = 1;
    int day = 2;
    for (const auto& c : cases) {
        int32_t* target = c.field ? &(gameHistoryData.*c.field) : gameHistoryMaterial(c.material);
        int32_t before = *target;
        zge::Clock::advanceMs(25 * kHour);
        ASSERT_TRUE(claimDayLoginGift(day, c.type, c.id, c.amount));
        EXPECT_EQ(*target, before + c.amount);
        EXPECT_EQ(dayLoginGiftKeep.claimed[day - 1], 1);
        EXPECT_EQ(dayLoginGiftKeep.lastClaimTime, millisecondNow());
        const std::string gift = fileBytes("zombieDayLoginGiftData.dat");
        EXPECT_EQ(int32At(gift, 0), millisecondNow());
        EXPECT_EQ(int32At(gift, 4 * day), 1);
        const std::string game = fileBytes("zombieData.dat");
        // Gold is at 0, diamonds at 4, and a material at 32 + 4 * id, which puts copper (8) at 64.
        size_t offset = c.field ? (c.field == &_gameHistoryData::goldMoney ? 0 : 4) : 32 + 4 * c.material;
        EXPECT_EQ(int32At(game, offset), *target);
        ++day;
    }
    EXPECT_EQ(decideTodayLoginGiftDay(), 0);  // claimed just now

    // From the reward table: day 6 gives 2 silver here.
    dayLoginGift[5] = {6, 1, 1, 2};
    // The last pass of the loop claimed day 6 at this same instant, and the claim below still
    // succeeds: which day is due is decided by decideTodayLoginGiftDay, not by the claim.
    const int32_t silver = *gameHistoryMaterial(7);
    EXPECT_TRUE(claimDayLoginGift(6));
    EXPECT_EQ(*gameHistoryMaterial(7), silver + 2);

    // Refused claims must leave the gold alone; the second would pay gold if the day were not
    // checked.
    const int32_t gold = gameHistoryData.goldMoney;
    EXPECT_FALSE(claimDayLoginGift(3, 2, 0, 10));  // unknown reward kind
    EXPECT_FALSE(claimDayLoginGift(8, 0, 0, 10));  // no day 8
    EXPECT_EQ(gameHistoryData.goldMoney, gold);
}
