// What the widget nodes put on screen: progress timers show only their part of the picture, scroll
// views clip to their rectangle, panels fill their colour, loading bars show their percent.
#include "RenderTestUtil.h"
#include "../engine/EngineFixture.h"

#include "zge/Layer.h"
#include "zge/ProgressTimer.h"
#include "zge/Screenshot.h"
#include "zge/ScrollView.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

using namespace zge;
using rtest::argb;

namespace {

const uint32_t RED = argb(255, 255, 0, 0), BLACK = argb(255, 0, 0, 0);

struct Canvas {
    Image pic;
    // Each call replaces the kept picture, so the probes that follow see only the latest draw;
    // change a node and it must be drawn again before at() can show it.
    void draw(Node* root) { pic = renderTree(root, 100, 100, Size(100, 100)); }
    // Takes canvas points with y up, while picture rows run downwards: at(10, 30) reads column 10,
    // row 70. Keep y above 0, because y = 0 would ask for row 100, one past the last.
    uint32_t at(float x, float y) const { return pic.pixel(int(x), int(100 - y)); }
};

Sprite* redSprite(int w, int h)
{
    return Sprite::createWithTexture(Texture::fromImage(rtest::solid(w, h, RED)));
}

class UiDrawing : public EngineTest {};

} // namespace

TEST_F(UiDrawing, BarAndRadialTimersShowTheirPartOnly)
{
    Canvas c;
    ProgressTimer* bar = ProgressTimer::create(redSprite(100, 20));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0));
    // With the midpoint at x = 0 and change along x only, the bar grows from its left edge. At 30
    // percent of 100 points it ends at x = 30, so the probes at 28 and 32 stand just either side
    // of the cut.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(30);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(0, 0);
    c.draw(bar);
    EXPECT_EQ(c.at(5, 10), RED);
    EXPECT_EQ(c.at(28, 10), RED);
    EXPECT_EQ(c.at(32, 10), BLACK);
    EXPECT_EQ(c.at(95, 10), BLACK);

    ProgressTimer* ring = ProgressTimer::create(redSprite(100, 100));
    ring->setType(ProgressTimer::Type::Radial);
    ring->setPercentage(25);
    ring->setAnchorPoint(Vec2(0, 0));
    c.draw(ring);
    EXPECT_EQ(c.at(75, 75), RED) << "the first quarter is top right";
    EXPECT_EQ(c.at(25, 75), BLACK);
    EXPECT_EQ(c.at(75, 25), BLACK);
    EXPECT_EQ(c.at(25, 25), BLACK);
    // Zero is the edge case: not even a sliver of the first quarter may remain.
    ring->setPercentage(0);
    c.draw(ring);
    EXPECT_EQ(c.at(75, 75), BLACK);
}

TEST_F(UiDrawing, ScrollViewClipsItsContentAndPanelsFill)
{
    Canvas c;
    Node* root = Node::create();
    ScrollView* view = ScrollView::create(Size(40, 40));
    view->setPosition(30, 30);
    LayerColor* content = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    view->setContainer(content);
    // The offset puts the 100 x 100 content at 10 to 110 on the canvas, while the view spans 30 to
    // 70. The content would therefore reach the probes at x = 25 and x = 75 if it were not
    // clipped.
    view->setContentOffset(Vec2(-20, -20));
    root->addChild(view);
    c.draw(root);
    EXPECT_EQ(c.at(50, 50), RED);
    EXPECT_EQ(c.at(31, 31), RED);
    EXPECT_EQ(c.at(25, 50), BLACK) << "content left of the view is clipped";
    EXPECT_EQ(c.at(75, 50), BLACK) << "content right of the view is clipped";

    UIPanel* panel = UIPanel::create();
    panel->setContentSize(Size(50, 50));
    panel->setBackgroundColor(Color4B(255, 0, 0, 255));
    c.draw(panel);
    EXPECT_EQ(c.at(10, 10), RED);
    EXPECT_EQ(c.at(60, 60), BLACK);
}

TEST_F(UiDrawing, LoadingBarShowsItsPercent)
{
    rtest::TempResources res;
    res.writeImage("UIStudio/image/red_bar_50x10.png", rtest::solid(50, 10, RED));
    Canvas c;
    UILoadingBar* bar = UILoadingBar::create();
    bar->loadTexture("UIStudio/image/red_bar_50x10.png");
    EXPECT_EQ(bar->getContentSize(), Size(50, 10));
    bar->setContentSize(Size(100, 20));   // stretched by the layout
    bar->setAnchorPoint(Vec2(0, 0));
    // Half is taken of the stretched width, so the fill ends at x = 50. Measured on the picture's
    // own 50 points it would end at 25, and the probe at 45 would fail.
    bar->setPercent(50);
    c.draw(bar);
    EXPECT_EQ(c.at(10, 10), RED);
    EXPECT_EQ(c.at(45, 10), RED);
    EXPECT_EQ(c.at(55, 10), BLACK);
    // The same half now covers 50 to 100, which swaps the colours on the two sides of the middle.
    bar->setFillFromRight(true);
    c.draw(bar);
    EXPECT_EQ(c.at(45, 10), BLACK);
    EXPECT_EQ(c.at(95, 10), RED);
}

TEST_F(UiDrawing, TimerOfARotatedAtlasFrameShowsTheRightPart)
{
    // A 20 x 10 picture, red in its top-left quarter and blue elsewhere, stored turned 90 degrees
    // clockwise as a 10 x 20 atlas part: picture pixel (a, b) sits at (9 - b, a) in the part.
    const uint32_t BLUE = argb(255, 0, 0, 255);
    Image img = Image::create(10, 20);
    // This is the inverse mapping: part pixel (x, y) holds picture column y, row 9 - x. Part pixel
    // (9, 0) is the picture's top-left corner and red; (4, 0) is picture row 5, already in the
    // lower half, and blue.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, (y < 10 && 9 - x < 5) ? RED : BLUE);
    // The rectangle gives the upright size, 20 x 10, although the texture is 10 x 20; the last
    // argument marks the part as stored turned.
    auto frame = SpriteFrame::create(Texture::fromImage(std::move(img)), Rect(0, 0, 20, 10), true);
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_EQ(s->getContentSize(), Size(20, 10));
    ProgressTimer* t = ProgressTimer::create(s);
    t->setType(ProgressTimer::Type::Bar);
    t->setMidpoint(Vec2(0, 0));
    t->setBarChangeRate(Vec2(1, 0));
    t->setPercentage(100);
    t->setAnchorPoint(Vec2(0, 0));
    t->setScale(4);   // 80 x 40 on the canvas
    Canvas c;
    c.draw(t);
    EXPECT_EQ(c.at(10, 30), RED) << "top left";
    EXPECT_EQ(c.at(10, 10), BLUE) << "bottom left";
    EXPECT_EQ(c.at(70, 30), BLUE) << "top right";
    // The cut now falls at x = 40 of 80. The point (10, 30), picture column 2, row 2, stays red,
    // while x = 70 lies beyond the cut.
    t->setPercentage(50);
    c.draw(t);
    EXPECT_EQ(c.at(10, 30), RED);
    EXPECT_EQ(c.at(70, 30), BLACK);

    // The plain sprite of the same frame agrees.
    Sprite* plain = Sprite::createWithSpriteFrame(frame);
    plain->setAnchorPoint(Vec2(0, 0));
    plain->setScale(4);
    c.draw(plain);
    EXPECT_EQ(c.at(10, 30), RED);
    EXPECT_EQ(c.at(10, 10), BLUE);
    EXPECT_EQ(c.at(70, 30), BLUE);
}
