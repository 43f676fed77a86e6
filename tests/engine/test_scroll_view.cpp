// Scroll views: dragging along a direction, delegate reports, gliding and springing back as timers
// that unscheduling cancels, animated offsets, and a pager built on the overridable touch handlers.
#include "UiTestSupport.h"

#include "zge/Menu.h"
#include "zge/ScrollView.h"

#include <cmath>

using namespace zge;

namespace {

struct Reports : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
};

// A three-page pager in the manner of the game's paged views: it remembers the offset when a touch
// begins, and on release either reports a tap or settles on a page at 2000 points per second.
class Pager : public ScrollView {
public:
    static Pager* create()
    {
        auto* p = new Pager();
        p->initWithViewSize(Size(960, 640), nullptr);
        p->autorelease();
        p->setDirection(Direction::Horizontal);
        p->setContentSize(Size(960 * 3, 640));
        return p;
    }
    bool onTouchBegan(Touch* t, TouchEvent* e) override
    {
        m_start = getContentOffset();
        return ScrollView::onTouchBegan(t, e);
    }
    void onTouchEnded(Touch* t, TouchEvent* e) override
    {
        ScrollView::onTouchEnded(t, e);
        Vec2 end = getContentOffset();
        if (end == m_start) {
            ++taps;
            return;
        }
        int p = std::abs(static_cast<int>(m_start.x / 960));
        int delta = static_cast<int>(end.x - m_start.x);
        if (delta < -(960 / 5))
            ++p;
        else if (delta > 960 / 5)
            --p;
        p = std::max(0, std::min(2, p));
        scrollToPage(p);
    }
    void scrollToPage(int p)
    {
        unscheduleAllCallbacks();   // must also stop the base view's gliding and springing back
        Vec2 target(-960.f * p, 0);
        float duration = getContentOffset().distance(target) / 2000.f;
        setContentOffsetInDuration(target, duration);
        if (p != page) {
            page = p;
            scheduleOnce([this](float) { ++settled; }, "onScrollEnd", duration);
        }
    }
    int page = 0, taps = 0, settled = 0;

private:
    Vec2 m_start;
};

struct ScrollTest : UiTest {
    ScrollView* view = nullptr;
    Reports reports;
    RecordingLayer* below = nullptr;
    void SetUp() override
    {
        UiTest::SetUp();
        below = RecordingLayer::create(0, true);
        scene->addChild(below);
        // A 400 x 300 window at (100, 100) onto 1000 x 300 of content.
        view = ScrollView::create(Size(400, 300));
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setContentSize(Size(1000, 300));
        view->setDelegate(&reports);
        scene->addChild(view);
    }
};

} // namespace

TEST_F(ScrollTest, DragsAlongItsDirectionAndReportsEveryChange)
{
    EXPECT_EQ(view->minContainerOffset(), Vec2(-600, 0));
    down(300, 200);
    move(250, 230);
    move(200, 260);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0)) << "vertical movement ignored";
    ASSERT_EQ(reports.offsets.size(), 2u);
    EXPECT_EQ(reports.offsets[0], Vec2(-50, 0));
    up(200, 260);
    EXPECT_TRUE(below->events.empty() == false) << "the view does not swallow: the layer below hears it too";

    // Outside the view's rectangle the view does not take the touch.
    reports.offsets.clear();
    Vec2 before = view->getContentOffset();
    view->unscheduleAllCallbacks();
    down(50, 50);
    move(10, 50);
    up(10, 50);
    EXPECT_EQ(view->getContentOffset(), before);
    EXPECT_TRUE(reports.offsets.empty());

    // Direction none and touch off: nothing moves.
    view->setDirection(ScrollView::Direction::None);
    down(300, 200);
    move(100, 200);
    up(100, 200);
    EXPECT_EQ(view->getContentOffset(), before);
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setTouchEnabled(false);
    down(300, 200);
    move(100, 200);
    up(100, 200);
    EXPECT_EQ(view->getContentOffset(), before);
}

TEST_F(ScrollTest, GlidesAfterReleaseAndSpringsBackAsTimersOfTheView)
{
    down(400, 200);
    move(380, 200);
    up(380, 200);
    EXPECT_EQ(view->getContentOffset(), Vec2(-20, 0));
    frames(1);
    float afterOne = view->getContentOffset().x;
    EXPECT_LT(afterOne, -20.f) << "keeps moving after the finger lifts";
    frames(200);
    float rest = view->getContentOffset().x;
    EXPECT_LT(rest, afterOne);
    EXPECT_GE(rest, -600.f);
    size_t n = reports.offsets.size();
    frames(5);
    EXPECT_EQ(reports.offsets.size(), n) << "at rest, no more reports";

    // Dragged past the start: it springs back to 0 in 0.15 s.
    view->setContentOffset(Vec2(0, 0));
    down(200, 200);
    move(300, 200);
    up(300, 200);
    EXPECT_EQ(view->getContentOffset(), Vec2(100, 0));
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    // The same, but all timers of the view are cancelled right after the release: it stays put.
    down(200, 200);
    move(300, 200);
    up(300, 200);
    view->unscheduleAllCallbacks();
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(100, 0));
}

TEST_F(ScrollTest, AnimatedOffsetReportsEveryFrameAndLandsExactly)
{
    view->setContentOffsetInDuration(Vec2(-300, 0), 0.5f);
    EXPECT_TRUE(reports.offsets.empty()) << "starts on the next frame";
    frames(15);
    ASSERT_EQ(reports.offsets.size(), 15u);
    EXPECT_NEAR(reports.offsets.back().x, -150.f, 0.5f);
    for (size_t i = 1; i < reports.offsets.size(); ++i)
        EXPECT_LT(reports.offsets[i].x, reports.offsets[i - 1].x);
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    EXPECT_EQ(reports.offsets.size(), 30u) << "no report once it has landed";

    reports.offsets.clear();
    view->setContentOffset(Vec2(-100, 0), true);
    frames(8);
    EXPECT_LT(view->getContentOffset().x, -100.f) << "animated set lasts 0.15 s";
    frames(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    view->setContentOffset(Vec2(-50, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-50, 0));
    EXPECT_EQ(reports.offsets.back(), Vec2(-50, 0)) << "a direct set reports at once";

    view->setBounceable(false);
    view->setContentOffset(Vec2(-5000, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0)) << "without bounce the offset is clamped";
}

TEST_F(UiTest, PagerSettlesByDragDistanceAndReportsOnlyPageChanges)
{
    Pager* pager = Pager::create();
    Reports reports;
    pager->setDelegate(&reports);
    scene->addChild(pager);

    // 191 points to the left springs back to page 0 and reports no settled page.
    down(600, 300);
    move(409, 300);
    up(409, 300);
    EXPECT_EQ(pager->getContentOffset(), Vec2(-191, 0));
    frames(60);
    EXPECT_EQ(pager->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(pager->page, 0);
    EXPECT_EQ(pager->settled, 0);

    // 193 points goes to page 1, settling (960 - 193) / 2000 s = 0.3835 s later, reported then.
    reports.offsets.clear();
    down(600, 300);
    move(407, 300);
    up(407, 300);
    frames(23);   // 0.3833 s
    EXPECT_EQ(pager->settled, 0);
    EXPECT_GT(pager->getContentOffset().x, -960.f);
    frames(1);
    EXPECT_EQ(pager->getContentOffset(), Vec2(-960, 0));
    frames(1);
    EXPECT_EQ(pager->settled, 1);
    EXPECT_EQ(pager->page, 1);
    EXPECT_GE(reports.offsets.size(), 24u) << "the settle animation reports every frame";
    size_t n = reports.offsets.size();
    frames(30);
    EXPECT_EQ(reports.offsets.size(), n) << "gliding was cancelled with the view's timers";
    EXPECT_EQ(pager->getContentOffset(), Vec2(-960, 0));

    // A tap leaves the offset as it was.
    tap(500, 300);
    EXPECT_EQ(pager->taps, 1);
}

TEST_F(UiTest, MenusInsideAPageStillWork)
{
    Pager* pager = Pager::create();
    pager->setTouchPriority(-128);
    scene->addChild(pager);
    int pressed = 0;
    Node* pic = Node::create();
    pic->setContentSize(Size(100, 100));
    auto* item = MenuItemSprite::create(pic, nullptr, nullptr, [&](Ref*) { ++pressed; });
    item->setPosition(480, 320);
    Menu* menu = Menu::createWithItem(item);
    pager->getContainer()->addChild(menu);
    tap(480, 320);
    EXPECT_EQ(pressed, 1);
}
