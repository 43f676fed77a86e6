// The one-call drawing routines: digit strips, buttons, labels and the label outline.
#include "ui/DrawInfoClass.h"

#include "../engine/UiTestSupport.h"

#include "zge/FileUtils.h"
#include "zge/SpriteFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Calls the DrawInfoClass routines on an empty layer and reads back the nodes they leave there:
// position, anchor, z-order, frame rectangle, tint and, for the outline, the drawn pixels. The
// fixture points the shared file lookup at the project's Resources folder and loads a sprite sheet
// before a test, then undoes both. Nodes come back through pointer arguments or as return values,
// and the tests check them through those. Many expected heights are 640 minus the y passed in,
// because the routines take y down from the top of a 640-high screen while nodes count it up from
// the bottom.
const std::string kResources = std::string(ZOMBIE_SOURCE_DIR) + "/Resources";

class DrawInfoTest : public UiTest {
protected:
    // The base SetUp runs first because it provides the scene the layer is added to. The root must
    // be switched before the plist is loaded, since the plist path is relative to it.
    void SetUp() override
    {
        UiTest::SetUp();
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(kResources);
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile("uiNew/gamescene.plist");
        layer = zge::Node::create();
        scene->addChild(layer);
    }
    // Undoes SetUp in reverse. FileUtils and SpriteFrameCache are shared by the whole process, so
    // a root or sheet left behind would leak into the next test. The frames go while the root
    // still points at Resources, so the plist name means the same file as on loading.
    void TearDown() override
    {
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile("uiNew/gamescene.plist");
        zge::FileUtils::instance().setResourceRoot(oldRoot);
        UiTest::TearDown();
    }
    std::string oldRoot;
    zge::Node* layer = nullptr;
};

// Cells are 30 wide and a gap of 4 trims 2 from either side, leaving 26. For 907 the cuts start at
// x = 272, 2 and 212, the sprites stand at x = 100, 126 and 152, and the returned width is 78.
TEST_F(DrawInfoTest, DigitStripsCutOneCellPerDigitAndRefuseElevenDigits)
{
    struct Case {
        long long value;
        const char* digits;
    };
    // Covers the edges: 0 must still give one digit, and 9999999999 is the largest value that fits
    // the ten-entry sprite array.
    const Case cases[] = {{0, "0"}, {42, "42"}, {907, "907"}, {9999999999LL, "9999999999"}};
    for (const Case& c : cases) {
        // Without this the digits of the previous case would be counted again below.
        layer->removeAllChildren();
        zge::Sprite* sprites[10] = {};
        const int width =
            DrawInfoClass::draw_num_with_gap_ext(layer, sprites, c.value, "uiCommon/score_number.png", 100, 50, 30, 34, 4, 3);
        const int n = static_cast<int>(std::string(c.digits).size());
        EXPECT_EQ(width, 26 * n) << c.value;
        ASSERT_EQ(layer->getChildrenCount(), static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            ASSERT_NE(sprites[k], nullptr);
            const int d = c.digits[k] - '0';
            EXPECT_EQ(sprites[k]->getSpriteFrame()->rect, zge::Rect(2 + 30 * d, 0, 26, 34)) << c.value << " digit " << k;
            EXPECT_EQ(sprites[k]->getAnchorPoint(), zge::Vec2(0, 1));
            EXPECT_EQ(sprites[k]->getPosition(), zge::Vec2(100 + 26 * k, 640 - 50));
            EXPECT_EQ(sprites[k]->getZOrder(), 3);
        }
    }
    layer->removeAllChildren();
    zge::Sprite* sprites[10] = {};
    // Eleven digits would overrun the array, so the call must refuse before it creates anything;
    // hence the checks on the child count and the first entry as well as on -1.
    EXPECT_EQ(DrawInfoClass::draw_num_with_gap_ext(layer, sprites, 12345678901LL, "uiCommon/score_number.png", 0, 0, 26,
                                                   34, 1, 0),
              -1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(sprites[0], nullptr);
    // A negative value would ask for a '-' cell of the strip.
    EXPECT_EQ(DrawInfoClass::draw_num_with_gap_ext(layer, nullptr, -3, "uiCommon/physical_number.png", 0, 0, 22, 28, 0, 0),
              -1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// 42 is padded to 00042. With cells of 26 and a gap of 1 the digits advance by 25, so the width is
// 125. The anchor is at mid-height, so y = 100 from the top puts the digits' middle at 540.
TEST_F(DrawInfoTest, PaddedDigitsGetFiveDigitsCentredOnY)
{
    zge::Sprite* sprites[10] = {};
    EXPECT_EQ(DrawInfoClass::draw_num_with_gap_extend(layer, sprites, 42, "uiCommon/score_number.png", 10, 100, 26, 34, 1, 0),
              25 * 5);
    ASSERT_EQ(layer->getChildrenCount(), 5u);
    const int expected[5] = {0, 0, 0, 4, 2};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(sprites[k]->getSpriteFrame()->rect.origin.x, 0 + 26 * expected[k]);
        EXPECT_EQ(sprites[k]->getAnchorPoint(), zge::Vec2(0, 0.5f));
        EXPECT_EQ(sprites[k]->getPosition(), zge::Vec2(10 + 25 * k, 540));
    }
    layer->removeAllChildren();
    // Five digits is a minimum, not a limit: 123456 keeps its six and is 150 wide. The null array
    // shows that the caller may decline the sprite pointers.
    EXPECT_EQ(DrawInfoClass::draw_num_with_gap_extend(layer, nullptr, 123456, "uiCommon/score_number.png", 0, 0, 26, 34, 1, 0),
              25 * 6);
}

TEST_F(DrawInfoTest, ButtonWithoutPressedFrameTintsTheNormalOneAndFires)
{
    int pressed = 0;
    zge::Menu* menu = nullptr;
    // The null stands for the missing pressed picture; the selected and disabled images then reuse
    // a tinted look while the normal one stays white.
    DrawInfoClass::drawButtomLayerCenter(layer, &menu, "gameScene_pause.png", nullptr, 200, 100, 5, 77,
                                         [&](zge::Ref*) { ++pressed; });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTag(), 77);
    EXPECT_EQ(menu->getZOrder(), 5);
    // With the menu at the origin, the item's own position is also the point to tap further down.
    EXPECT_EQ(menu->getPosition(), zge::Vec2(0, 0));
    auto* item = static_cast<zge::MenuItemSprite*>(menu->getChildren().at(0));
    EXPECT_EQ(item->getPosition(), zge::Vec2(200, 540));
    EXPECT_EQ(item->getSelectedImage()->getColor(), kMissingPictureTint);
    EXPECT_EQ(item->getDisabledImage()->getColor(), kMissingPictureTint);
    EXPECT_EQ(item->getNormalImage()->getColor(), zge::Color3B::WHITE);
    frames(1);
    tap(200, 540);
    EXPECT_EQ(pressed, 1);
}

// The item is positioned by its centre, so half its size is added to the corner. A 60 by 40
// picture at (10, 20) would be centred on (40, 600). The final true argument mirrors it through a
// scale of -1, and the second picture serves both the selected and the disabled state.
TEST_F(DrawInfoTest, MenuGroupIsPlacedByItsTopLeftCorner)
{
    zge::Menu* menu = nullptr;
    zge::MenuItemSprite* item = nullptr;
    DrawInfoClass::drawMenuGroupCenter(layer, &menu, &item, "gameScene_pause.png", "gameScene_lock.png", 10, 20, 0, 1,
                                       zge::MenuCallback(), true);
    ASSERT_NE(item, nullptr);
    const zge::Size s = item->getContentSize();
    EXPECT_EQ(item->getPosition(), zge::Vec2(10 + s.width / 2, 640 - (20 + s.height / 2)));
    EXPECT_EQ(item->getScaleX(), -1);
    auto* selected = static_cast<zge::Sprite*>(item->getSelectedImage());
    auto* disabled = static_cast<zge::Sprite*>(item->getDisabledImage());
    EXPECT_EQ(selected->getFrameName(), "gameScene_lock.png");
    EXPECT_EQ(disabled->getFrameName(), "gameScene_lock.png");
}

TEST_F(DrawInfoTest, LabelsAreSizeTwentyAndNullTextMakesNothing)
{
    zge::Label* label = nullptr;
    // The flag before the coordinates picks how y is read: false measures from the top, so 40
    // becomes 600; true takes it as it is, so the second label stays at 40.
    DrawInfoClass::DrawInfoClassDrawLabel(layer, &label, "Level 3", false, 100, 40, zge::Vec2(0, 1), 2,
                                          zge::Color3B(255, 0, 0), "Arial.ttf");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontSize(), 20);
    EXPECT_EQ(label->getPosition(), zge::Vec2(100, 600));
    EXPECT_EQ(label->getColor(), zge::Color3B(255, 0, 0));
    zge::Label* absolute = nullptr;
    DrawInfoClass::DrawInfoClassDrawLabel(layer, &absolute, "x", true, 100, 40, zge::Vec2(0, 0), 2, zge::Color3B::WHITE,
                                          nullptr);
    EXPECT_EQ(absolute->getPosition(), zge::Vec2(100, 40));
    zge::Label* none = nullptr;
    // Null text must leave the caller's pointer untouched and add no child, so the count stays at
    // the two labels made above.
    DrawInfoClass::DrawInfoClassDrawLabel(layer, &none, nullptr, true, 0, 0, zge::Vec2(), 0, zge::Color3B::WHITE, nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
}

TEST_F(DrawInfoTest, OutlineSitsBehindTheLabelAndLeavesItUnchanged)
{
    zge::Label* label = nullptr;
    DrawInfoClass::DrawMyContentLabel_str_on_layer(layer, &label, "Outlined words", "reisereise.ttf", 300, 200, 24,
                                                   zge::Size(200, 0), 1, zge::Color3B(255, 255, 0), true,
                                                   zge::Color3B(0, 0, 0), zge::Vec2(0, 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), zge::Vec2(300, 440));
    EXPECT_EQ(label->getColor(), zge::Color3B(255, 255, 0));
    EXPECT_TRUE(label->isVisible());
    ASSERT_EQ(label->getChildrenCount(), 1u);
    auto* stroke = dynamic_cast<zge::RenderTexture*>(label->getChildren()[0]);
    ASSERT_NE(stroke, nullptr);
    // A negative z-order draws a child before its parent, which puts the outline behind the words.
    EXPECT_EQ(stroke->getZOrder(), -1);
    const zge::Size s = label->getContentSize();
    EXPECT_EQ(stroke->getPosition(), zge::Vec2(s.width / 2, s.height / 2 - 0.5f));
    const zge::Image& pic = stroke->getTexture()->image();
    // An outline of 1 needs one extra unit on the left and one on the right, hence the width plus
    // 2.
    EXPECT_EQ(pic.width(), static_cast<int>(std::ceil(s.width + 2)));
    int inked = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if ((pic.pixel(x, y) >> 24) > 128) {
                ++inked;
                EXPECT_EQ(pic.pixel(x, y) & 0xFFFFFF, 0u) << "outline is drawn in its colour";
            }
    // Guards the colour check in the loop, which would pass on an empty picture. Pixels at or
    // below half alpha are skipped there, as soft edges.
    EXPECT_GT(inked, 50);
}

// The label is hidden and coloured beforehand so that a changed visibility, colour or position
// would show. Its anchor is the bottom left corner, so the stroke's centre is the position plus
// half the size: a 40 by 24 label would give (70, 72).
TEST_F(DrawInfoTest, StrokeOfAHiddenLabelRestoresItsState)
{
    zge::Label* label = zge::Label::create("abc", "reisereise.ttf", 20);
    label->setPosition(50, 60);
    label->setAnchorPoint(zge::Vec2(0, 0));
    label->setVisible(false);
    label->setColor(zge::Color3B(1, 2, 3));
    zge::RenderTexture* stroke = DrawInfoClass::createStroke(label, 2, zge::Color3B::WHITE);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getColor(), zge::Color3B(1, 2, 3));
    EXPECT_EQ(label->getPosition(), zge::Vec2(50, 60));
    const zge::Size s = label->getContentSize();
    EXPECT_EQ(stroke->getPosition(), zge::Vec2(50 + s.width / 2, 60 + s.height / 2));
}

} // namespace
