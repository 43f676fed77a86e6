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
    void draw(Node* root) { pic = renderTree(root, 100, 100, Size(100, 100)); }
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
    bar->setPercent(50);
    c.draw(bar);
    EXPECT_EQ(c.at(10, 10), RED);
    EXPECT_EQ(c.at(45, 10), RED);
    EXPECT_EQ(c.at(55, 10), BLACK);
    bar->setFillFromRight(true);
    c.draw(bar);
    EXPECT_EQ(c.at(45, 10), BLACK);
    EXPECT_EQ(c.at(95, 10), RED);
}
