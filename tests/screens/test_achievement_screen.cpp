#include "../battle/BattleTestSupport.h"
#include "saves/GameData.h"
#include "screens/ArchieveMent.h"
#include "ui/SceneRegistry.h"

#include "zge/Menu.h"

#include <gtest/gtest.h>

namespace {

// The launched game the battle tests use, here only up to the achievement list.
class AchievementScreenTest : public battletest::BattleTest {
protected:
    zge::MenuItem* collectButton(unsigned row)
    {
        zge::TableViewCell* cell = archieveScene ? archieveScene->getTableView()->cellAtIndex(row) : nullptr;
        auto* menu = cell ? dynamic_cast<zge::Menu*>(cell->getChildByTag(30)) : nullptr;
        return menu && !menu->getChildren().empty() ? dynamic_cast<zge::MenuItem*>(menu->getChildren().front())
                                                    : nullptr;
    }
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
