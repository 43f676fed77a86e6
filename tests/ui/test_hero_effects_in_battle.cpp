// The pick-up effects of a real battle: they stand on the hero's body whether they were added to the
// map or to the scrolled front layer, and turn with him.
#include "battle/BattleTestSupport.h"

#include "ui/ParentScene.h"

#include <gtest/gtest.h>

using battletest::BattleTest;

namespace {

zge::Vec2 worldOf(const zge::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

TEST_F(BattleTest, PickUpEffectsFollowTheHeroOnTheMapAndOnTheScrolledFrontLayer)
{
    enter(0);
    waitReady();
    key("D", true);
    frames(700); // to the map's right end: the front layer has scrolled away from the map's origin
    key("D", false);
    ASSERT_EQ(map()->getFrontLayer()->getPositionX(), 960.f - 2042.f);

    ParentScene* screen = shareSceneLayer();
    ASSERT_EQ(screen, gameScene);
    screen->createCommonSpriteAnimate(map(), "item_eat.ExportJson", "item_eat", "eat", 12);
    screen->createCommonSpriteAnimate_ext(map()->getFrontLayer(), "recover.ExportJson", "recover", "recover", 12);
    zge::RefPtr<BoneSprite> onMap(screen->getCommonEffect(0));
    zge::RefPtr<BoneSprite> onFront(screen->getCommonEffect(1));
    ASSERT_TRUE(onMap && onFront);
    BoneSprite* body = mqd_player->getCurrentPlayerSprite();
    EXPECT_EQ(worldOf(onMap.get()), worldOf(body));
    EXPECT_EQ(worldOf(onFront.get()), worldOf(body));
    EXPECT_EQ(onFront->getScaleX(), 1);

    const zge::Vec2 before = worldOf(body);
    key("Left", true);
    frames(5);
    key("Left", false);
    frames(1);
    ASSERT_LT(worldOf(body).x, before.x);
    EXPECT_NEAR(worldOf(onMap.get()).x, worldOf(body).x, 0.01);
    EXPECT_NEAR(worldOf(onFront.get()).x, worldOf(body).x, 0.01);
    EXPECT_NEAR(worldOf(onFront.get()).y, worldOf(body).y, 0.01);
    EXPECT_EQ(onFront->getScaleX(), -1) << "mirrored as the hero turned left";

    frames(120);
    EXPECT_EQ(screen->getCommonEffect(0), nullptr);
    EXPECT_EQ(onMap->getParent(), nullptr);
}

} // namespace
