// The cover's data steps inside the real launch: first start, return, and an early background.
#include "saves/save_test_fixture.h"

#include "app/GameApplication.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"

namespace {

class CoverEntryTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        director = zge::Director::getInstance();
        director->reset();
        director->setFrameSize(960, 640);
    }
    void TearDown() override
    {
        director->reset();
        SaveTest::TearDown();
    }
    void frame()
    {
        zge::Clock::advanceMs(1000.0 / 60);
        director->mainLoopStep(1.0f / 60);
    }
    zge::Director* director = nullptr;
    GameApplication app;
};

} // namespace

TEST_F(CoverEntryTest, FirstLaunchInAnEmptyFolder)
{
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Going to the background before the cover's first frame must not write the unread energy.
    app.applicationDidEnterBackground();
    EXPECT_FALSE(exists("zombieDataPhySi.dat"));
    app.applicationWillEnterForeground();

    frame();
    EXPECT_EQ(gameHistoryData.goldMoney, 1000);
    EXPECT_EQ(gameHistoryData.heroData[0].unlocked, 1);
    EXPECT_EQ(physicalForce, 3);
    // The interval starts at the cover entry, not at the launch's zero.
    EXPECT_LE(elapsedMs(millisecondNow(), physicalForceStartTime), 100);
    EXPECT_EQ(int32At(fileBytes("zombieDataPhySi.dat"), 0), 3);
    EXPECT_TRUE(exists("zombieDataGuide.dat"));

    // Background now saves the energy that was read.
    physicalForce = 1;
    app.applicationDidEnterBackground();
    EXPECT_EQ(int32At(fileBytes("zombieDataPhySi.dat"), 0), 1);
}

TEST_F(CoverEntryTest, ReturningPlayerGetsTheOfflineEnergy)
{
    gameHistoryData.goldMoney = 321;
    for (auto& h : gameHistoryData.heroData)
        h.heroLevel = 3;
    ASSERT_TRUE(saveGameData());
    int32_t energyFile[2] = {0, millisecondNow()};
    writeFile("zombieDataPhySi.dat", std::string(reinterpret_cast<char*>(energyFile), 8));
    resetAllGameData();

    zge::Clock::advanceMs(45 * 60000.0);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    EXPECT_EQ(gameHistoryData.goldMoney, 321);
    EXPECT_EQ(gameHistoryData.heroData[0].unlocked, 0);
    EXPECT_EQ(physicalForce, 2);
    EXPECT_NEAR(elapsedMs(millisecondNow(), physicalForceStartTime), 5 * 60000, 100);
}
