// A data folder damaged or rearranged outside the game: entries that are not files, links, empty
// files, leftovers of killed saves, and values at the very ends of their ranges.
#include "saves/save_test_fixture.h"

#include "data/GameDataTables.h"
#include "ZombileTools/TimeTools.h"

#include <climits>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

TEST_F(SaveTest, AFifoWhereASaveBelongsNeitherBlocksNorCounts)
{
    ASSERT_EQ(::mkfifo(path("zombieData.dat").c_str(), 0600), 0);
    // Run the read apart, so that a reader that blocks fails the test instead of hanging it.
    auto read = std::async(std::launch::async, [] { return readGameData(); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the read blocked on a FIFO";
    EXPECT_FALSE(read.get());
    gameHistoryData.goldMoney = 42;
    ASSERT_TRUE(saveGameData());
    EXPECT_EQ(int32At(fileBytes("zombieData.dat"), 0), 42);
}

TEST_F(SaveTest, AnEmptyMainFileIsAFirstStartAndStaysUntilTheFirstSave)
{
    writeFile("zombieData.dat", "");
    gameHistoryData.goldMoney = 7;
    EXPECT_FALSE(readGameData()) << "an empty file was never written by a save";
    EXPECT_EQ(gameHistoryData.goldMoney, 7) << "the record is left for the first-start values";
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("empty"), std::string::npos) << errors.back();
    EXPECT_TRUE(exists("zombieData.dat"));
    applyFirstStartDefaults();
    ASSERT_TRUE(saveGameData());
    EXPECT_EQ(int32At(fileBytes("zombieData.dat"), 0), 1000);
}

TEST_F(SaveTest, ASaveFileThatIsALinkIsSavedThroughIt)
{
    std::filesystem::create_directory(dir + "/elsewhere");
    const std::string target = dir + "/elsewhere/main.dat";
    std::ofstream(target, std::ios::binary) << std::string(GAME_DATA_SIZE, '\0');
    std::filesystem::create_symlink("elsewhere/main.dat", path("zombieData.dat"));
    gameHistoryData.goldMoney = 4321;
    ASSERT_TRUE(saveGameData());
    EXPECT_TRUE(std::filesystem::is_symlink(path("zombieData.dat"))) << "the link was replaced by a file";
    std::ifstream in(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(int32At(bytes, 0), 4321) << "the link's target kept the old bytes";
    EXPECT_FALSE(leftoverTemp());
}

TEST_F(SaveTest, TemporariesOfKilledSavesAreRemovedAndALiveOneIsKept)
{
    // Process ids that cannot be running (above the kernel's limit), and our own.
    const std::string own = std::to_string(::getpid());
    const char* stale[] = {"zombieData.dat.tmp-999999999", "zombieDataPhySi.dat.tmp-999999998",
                           "zombieDayLoginGiftData.dat.tmp-999999997"};
    for (const char* f : stale)
        writeFile(f, "partial");
    writeFile(("zombieData.dat.tmp-" + own).c_str(), "ours");
    writeFile("zombieData.dat.tmp-1", "pid 1 is always alive"); // another copy of the game, as far as we know
    writeFile("notes.tmp-999999999", "not of our naming");
    writeFile("zombieData.dat.tmp-12x", "not of our naming");
    EXPECT_EQ(removeStaleSaveTemporaries(), 4);
    for (const char* f : stale)
        EXPECT_FALSE(exists(f)) << f;
    EXPECT_TRUE(exists("zombieData.dat.tmp-1"));
    EXPECT_TRUE(exists("notes.tmp-999999999"));
    EXPECT_TRUE(exists("zombieData.dat.tmp-12x"));
}

TEST_F(SaveTest, HeroBonusesAtTheIntLimitsAreBroughtIntoRange)
{
    std::string bytes(GAME_DATA_SIZE, '\0');
    for (int h = 0; h < HERO_COUNT; ++h)
        putInt32(bytes, 1044 + h * 88, 1); // heroLevel
    // attackBonus, defenceBonus and lifeBonus sit at 4, 8 and 16 in each 88-byte hero record.
    const int32_t values[] = {INT_MAX, INT_MIN, HERO_BONUS_MAX + 1, -1, HERO_BONUS_MAX, 12};
    for (int h = 0; h < HERO_COUNT; ++h)
        for (size_t at : {4u, 8u, 16u})
            putInt32(bytes, 1044 + h * 88 + at, values[h]);
    writeFile("zombieData.dat", bytes);
    ASSERT_TRUE(readGameData());
    const int32_t expected[] = {HERO_BONUS_MAX, 0, HERO_BONUS_MAX, 0, HERO_BONUS_MAX, 12};
    for (int h = 0; h < HERO_COUNT; ++h) {
        const _heroHistoryData& hero = gameHistoryData.heroData[h];
        EXPECT_EQ(hero.attackBonus, expected[h]) << h;
        EXPECT_EQ(hero.defenceBonus, expected[h]) << h;
        EXPECT_EQ(hero.lifeBonus, expected[h]) << h;
    }
}

TEST_F(SaveTest, EnergyCountdownAtTheFarEndOfTheClockStaysInRange)
{
    // The span between these is -2^31: the remaining time must not overflow computing from it.
    physicalForce = 1;
    physicalForceStartTime = INT32_MIN;
    physicalForceNowCountTime = 0;
    EXPECT_EQ(physicalForceRemainingMs(), PHYSICAL_FORCE_INTERVAL_MS);
    zge::Clock::setMs(int64_t{1} << 32); // millisecondNow() is 0 here
    ASSERT_EQ(millisecondNow(), 0);
    EXPECT_EQ(physicalForceNextPointMs(), PHYSICAL_FORCE_INTERVAL_MS);
    EXPECT_EQ(physicalForceDisplayText(), "20:00");
}
