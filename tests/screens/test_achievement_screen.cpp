#include "app/GameApplication.h"
#include "battle/TouchTiming.h"
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"
#include "saves/PhysicalForce.h"
#include "saves/GameData.h"
#include "screens/ArchieveMent.h"
#include "ui/SceneRegistry.h"

#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

class AchievementScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zombie-achievement-test-XXXXXX";
        dataDir = mkdtemp(tmpl) ? tmpl : "";
        zge::FileUtils::instance().setWritablePath(dataDir);
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        LuaDataMgr::getInstance()->resetForTesting();
        ReadString::resetForTesting();
        resetAllGameData();
        resetPhysicalForceClock();
        resetTouchTiming();
        director = zge::Director::getInstance();
        director->reset();
        director->setFrameSize(960, 640);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        frames(3);
    }
    void TearDown() override
    {
        director->reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        zge::FileUtils::instance().setWritablePath("");
        zge::FileUtils::instance().setResourceRoot(oldRoot);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            director->mainLoopStep(1.0f / 60);
    }
    zge::MenuItem* collectButton(unsigned row)
    {
        zge::TableViewCell* cell = archieveScene ? archieveScene->getTableView()->cellAtIndex(row) : nullptr;
        auto* menu = cell ? dynamic_cast<zge::Menu*>(cell->getChildByTag(30)) : nullptr;
        return menu && !menu->getChildren().empty() ? dynamic_cast<zge::MenuItem*>(menu->getChildren().front())
                                                    : nullptr;
    }
    zge::Director* director = nullptr;
    GameApplication app;
    std::string dataDir;
    std::string oldRoot;
};

// The collect button of a row that is not reached, or already collected, pays nothing even when
// something presses it while it is hidden.
TEST_F(AchievementScreenTest, OnlyAReachedUncollectedRewardPays)
{
    gameHistoryData.targetKillsZombie = 10; // row 0 wants 50 of them
    gameHistoryData.targetKillsFat = 50;    // row 1 is reached
    const int gold = gameHistoryData.goldMoney;
    ui_change(MQD_UI_ARCHIEVE);
    frames(2);
    ASSERT_NE(archieveScene, nullptr);

    zge::MenuItem* unreached = collectButton(0);
    ASSERT_NE(unreached, nullptr);
    EXPECT_FALSE(unreached->getParent()->isVisible());
    unreached->activate();
    EXPECT_EQ(gameHistoryData.goldMoney, gold);
    EXPECT_EQ(ArchievePullDownMark[0], 0);

    zge::MenuItem* reached = collectButton(1);
    ASSERT_NE(reached, nullptr);
    EXPECT_TRUE(reached->getParent()->isVisible());
    reached->activate();
    EXPECT_EQ(gameHistoryData.goldMoney, gold + archieveData[1].rewardItemAmount);
    EXPECT_EQ(ArchievePullDownMark[1], 1);
    reached = collectButton(1);
    ASSERT_NE(reached, nullptr);
    reached->activate(); // a second press of the same row
    EXPECT_EQ(gameHistoryData.goldMoney, gold + archieveData[1].rewardItemAmount);
}

} // namespace
