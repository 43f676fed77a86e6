// Effects that follow the hero (item pick-ups): they track him every frame, mirror or swap with his
// facing, and go at their last frame.
#include "ui/DrawInfoClass.h"
#include "ui/ParentScene.h"

#include "../engine/EngineFixture.h"

#include "zge/FileUtils.h"

#include <gtest/gtest.h>

namespace {

/// A screen whose hero stands where the test puts him, as the battle's follows its hero.
class HeroScreen : public ParentScene {
public:
    // Points at the fixture's own variable, as does facing, so a test moves or turns the hero by
    // assigning to it. Both must be set before an effect asks for the hero's place.
    zge::Vec2* hero = nullptr;
    int* facing = nullptr;
    bool heroFollowPoint(zge::Vec2& p, int& f) const override
    {
        p = *hero;
        f = *facing;
        return true;
    }
};

// Effects are added to map, while screen holds them in slots and moves them.
// createCommonSpriteAnimate fills slot 0, the _ext form slot 1, and the _ext2 form slot 2 plus a
// partner reached through getCommonEffectB.
class HeroEffectsTest : public EngineTest {
protected:
    // The root is switched to the small animation fixtures after saving the old one, because
    // FileUtils is shared with other tests. The screen gets its hero pointers before it joins the
    // scene, so no frame runs without them.
    void SetUp() override
    {
        EngineTest::SetUp();
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures/anim");
        screen = zge::createNode<HeroScreen>();
        screen->hero = &hero;
        screen->facing = &facing;
        scene->addChild(screen);
        map = zge::Node::create();
        scene->addChild(map);
    }
    void TearDown() override
    {
        zge::FileUtils::instance().setResourceRoot(oldRoot);
        EngineTest::TearDown();
    }
    std::string oldRoot;
    HeroScreen* screen = nullptr;
    zge::Node* map = nullptr;
    zge::Vec2 hero{100, 195};
    int facing = 1;
};

TEST_F(HeroEffectsTest, EffectFollowsTheHeroAndGoesAtItsLastFrame)
{
    screen->createCommonSpriteAnimate(map, "fx_test.ExportJson", "fx_test", "pop", 5);
    // The counted reference keeps the effect alive after it leaves the map, so its parent can
    // still be read once the animation has ended.
    zge::RefPtr<BoneSprite> effect(screen->getCommonEffect(0));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getParent(), map);
    EXPECT_EQ(effect->getZOrder(), 5);
    EXPECT_EQ(effect->getPosition(), hero);
    hero = zge::Vec2(160, 195);
    frames(2);
    EXPECT_EQ(effect->getPosition(), hero);
    frames(10);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(screen->getCommonEffect(0), nullptr);

    // A second effect in the same slot replaces the first at once.
    screen->createCommonSpriteAnimate(map, "fx_test.ExportJson", "fx_test", "pop", 5);
    // Holds the first effect through its replacement. No frame runs between the two calls, so the
    // swap has to happen inside the second call, leaving one child on the map.
    zge::RefPtr<BoneSprite> first(screen->getCommonEffect(0));
    screen->createCommonSpriteAnimate(map, "fx_test.ExportJson", "fx_test", "pop", 5);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(map->getChildrenCount(), 1u);
}

// The horizontal scale follows the facing, 1 or -1. A plain pointer is enough here because just
// two frames run, and the first test shows "pop" still following the hero after two.
TEST_F(HeroEffectsTest, MirroredEffectTurnsWithTheHero)
{
    screen->createCommonSpriteAnimate_ext(map, "fx_test.ExportJson", "fx_test", "pop", 0);
    BoneSprite* effect = screen->getCommonEffect(1);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getScaleX(), 1);
    facing = -1;
    frames(1);
    EXPECT_EQ(effect->getScaleX(), -1);
    facing = 1;
    frames(1);
    EXPECT_EQ(effect->getScaleX(), 1);
}

// Two skeletons share one effect: A shows while the hero faces 1, B while he faces -1. Both stand
// 200 above his point, so a hero at (300, 195) puts them at (300, 395).
TEST_F(HeroEffectsTest, PairShowsTheSideTheHeroFacesAndGoesWithA)
{
    screen->createCommonSpriteAnimate_ext2(map, "spineAnimate/figure.json", "spineAnimate/figure.atlas", "attack",
                                           "spineAnimate/figure.json", "spineAnimate/figure.atlas", "walk", 3);
    zge::RefPtr<BoneSprite> a(screen->getCommonEffect(2));
    zge::RefPtr<BoneSprite> b(screen->getCommonEffectB());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getPosition(), hero + zge::Vec2(0, 200));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    facing = -1;
    hero = zge::Vec2(300, 195);
    frames(1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getPosition(), zge::Vec2(300, 395));
    // At 60 frames a second 0.2 s is 12 frames, so 15 more are enough. A is hidden by then, but
    // its end still removes both.
    frames(15); // "attack" lasts 0.2 s
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(HeroEffectsTest, MissingFilesMakeNoEffect)
{
    screen->createCommonSpriteAnimate(map, "none.ExportJson", "none", "pop", 0);
    // The first skeleton is missing but the second exists. The pair must be given up as a whole,
    // or a lone B would stay on the map with no A to end it.
    screen->createCommonSpriteAnimate_ext2(map, "spineAnimate/none.json", "spineAnimate/none.atlas", "a",
                                           "spineAnimate/figure.json", "spineAnimate/figure.atlas", "walk", 0);
    frames(2);
    EXPECT_EQ(screen->getCommonEffect(0), nullptr);
    EXPECT_EQ(screen->getCommonEffect(2), nullptr);
    EXPECT_EQ(map->getChildrenCount(), 0u);
}

TEST_F(HeroEffectsTest, SkeletonAnimationPlacedInWindowCoordinates)
{
    BoneSprite* s = nullptr;
    DrawInfoClass::DrawInfoClassCreateAnimateSpine(map, &s, "spineAnimate/figure.json", "spineAnimate/figure.atlas",
                                                   "walk", 120, 80, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), map);
    // The y of 80 is kept as given, not turned into 640 - 80 as in the other drawing routines.
    EXPECT_EQ(s->getPosition(), zge::Vec2(120, 80));
    EXPECT_EQ(s->getZOrder(), 4);
    EXPECT_EQ(s->GetActionName(), "walk");
    EXPECT_EQ(s->delayValue(), 1000);
    // Starts as a valid pointer, so the null check afterwards proves that the failed call cleared
    // it.
    BoneSprite* none = s;
    DrawInfoClass::DrawInfoClassCreateAnimateSpine(map, &none, "spineAnimate/none.json", "spineAnimate/none.atlas",
                                                   "walk", 0, 0, 0);
    EXPECT_EQ(none, nullptr);
}

} // namespace
