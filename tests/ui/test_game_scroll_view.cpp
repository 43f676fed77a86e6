// The paged view: drags either side of a fifth of the view, taps, and the page-change report.
#include "ui/GameScrollView.h"

#include "ui/BaseTestSupport.h"

#include "zge/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a GameScrollView with scripted touches and checks which page it lands on, where its
// content comes to rest and what it tells its delegate. RecordingPager is that delegate: it fills
// the pages when the container is created and logs clicks and settled pages. A release picks the
// new page at once, but the report arrives after the scroll animation ends, so tests wait between
// the two checks. Pages lie side by side and the offset of page n is -960 * n. The direction has
// to be set before the container is created.
struct Report {
    int page;
    double atMs;
};

// Keeps the page pointer next to the index in separate lists, so a test can check that both name
// the same page.
class RecordingPager : public GameScrollViewDelegate {
public:
    void scrollViewDidScroll(zge::ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(zge::ScrollView*) override {}
    // Gives the pages different widths, 300 to 303 for four pages, so a page sized from the wrong
    // child would be noticed.
    void scrollViewInitPage(zge::ScrollView*, zge::Node* page, int index) override
    {
        zge::Node* content = zge::Node::create();
        content->setContentSize(zge::Size(300 + index, 200));
        page->addChild(content);
        built.push_back(index);
    }
    void scrollViewClick(const zge::Vec2& offset, const zge::Vec2&, zge::Node* page, int index) override
    {
        clicks.push_back(index);
        clickPages.push_back(page);
        lastOffset = offset;
    }
    // Stamps the report with the engine clock, which lets a test measure how long the page took to
    // settle.
    void scrollViewScrollEnd(zge::Node* page, int index) override
    {
        settled.push_back({index, static_cast<double>(zge::Clock::nowMs())});
        settledPages.push_back(page);
    }
    int scrolls = 0;
    std::vector<int> built, clicks;
    std::vector<zge::Node*> clickPages, settledPages;
    std::vector<Report> settled;
    zge::Vec2 lastOffset;
};

class GameScrollViewTest : public HarnessDrivenTest {
protected:
    // Size and direction come before createContainer, which places the pages and complains if no
    // direction is set. The pager is a fixture member, so it outlives the test body and TearDown.
    void SetUp() override
    {
        HarnessDrivenTest::SetUp();
        view = GameScrollView::create();
        view->setViewSize(zge::Size(960, 640));
        view->setDirection(0);
        view->createContainer(&pager, 4, zge::Size(960, 640));
        scene->addChild(view);
        play("frames 1\n");
    }
    double now() const { return static_cast<double>(zge::Clock::nowMs()); }

    RecordingPager pager;
    GameScrollView* view = nullptr;
};

TEST_F(GameScrollViewTest, PagesAreBuiltTaggedPlacedAndSizedByTheirLargestChild)
{
    EXPECT_EQ(pager.built, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view->getPageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        zge::Node* page = view->getPage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getTag(), i);
        EXPECT_EQ(page->getPosition(), zge::Vec2(480 + 960 * i, 320));
        EXPECT_EQ(page->getContentSize(), zge::Size(300 + i, 200));
    }
    EXPECT_EQ(view->getPage(4), nullptr);
}

// The limit is a fifth of the view, 960 / 5 = 192. The drags cover 600 - 409 = 191 and 600 - 407 =
// 193, one unit either side of it.
TEST_F(GameScrollViewTest, DragOf191SpringsBackWithoutAReportAnd193TurnsThePage)
{
    play("down 1 600 320\nmove 1 409 320\nup 1 409 320\nwait 1000\n");
    EXPECT_EQ(view->getCurPage(), 0);
    EXPECT_TRUE(pager.settled.empty());
    EXPECT_EQ(view->getContentOffset(), zge::Vec2(0, 0));

    play("down 1 600 320\nmove 1 407 320\n");
    // Read before the release, so the measured time starts no later than the animation.
    const double released = now();
    play("up 1 407 320\n");
    EXPECT_EQ(view->getCurPage(), 1);
    play("wait 350\n");
    EXPECT_TRUE(pager.settled.empty()) << "the page settles (960 - 193) / 2000 s after the release";
    play("wait 100\n");
    ASSERT_EQ(pager.settled.size(), 1u);
    EXPECT_EQ(pager.settled[0].page, 1);
    EXPECT_EQ(pager.settledPages[0], view->getPage(1));
    const double settleMs = pager.settled[0].atMs - released;
    // At 2000 units a second the remaining 960 - 193 = 767 units take 383.5 ms. The extra 17 ms
    // allow for one frame at 60 a second, since the end is noticed on a frame.
    EXPECT_GE(settleMs, 383.5);
    EXPECT_LE(settleMs, 383.5 + 17);
    EXPECT_EQ(view->getContentOffset(), zge::Vec2(-960, 0));
}

// A report means that a scroll ended on a different page. Jumps, steps past either end and an
// over-drag that falls back to page 3 add none; the right drag of 300 from page 3 to page 2 adds
// one.
TEST_F(GameScrollViewTest, RightDragGoesBackAPageAndTheEndsHoldTheirPage)
{
    view->setCurPage(3);
    EXPECT_TRUE(pager.settled.empty()); // a jump is not reported
    EXPECT_EQ(view->getContentOffset(), zge::Vec2(-2880, 0));
    view->scrollToNextPage();
    play("wait 500\n");
    EXPECT_EQ(view->getCurPage(), 3);
    EXPECT_TRUE(pager.settled.empty());

    // Dragging further left past the last page keeps it.
    play("down 1 600 320\nmove 1 100 320\nup 1 100 320\nwait 600\n");
    EXPECT_EQ(view->getCurPage(), 3);
    EXPECT_TRUE(pager.settled.empty());

    play("down 1 300 320\nmove 1 600 320\nup 1 600 320\nwait 600\n");
    EXPECT_EQ(view->getCurPage(), 2);
    ASSERT_EQ(pager.settled.size(), 1u);
    EXPECT_EQ(pager.settled[0].page, 2);

    view->setCurPage(0);
    view->scrollToPrePage();
    play("wait 200\n");
    EXPECT_EQ(view->getCurPage(), 0);
    EXPECT_EQ(pager.settled.size(), 1u);
}

// A cancelled touch has to finish like a release, or the view would stay stuck between pages. The
// drag of 300 is past the limit, and the remaining 660 units take 330 ms, inside the 400 waited.
// It must not count as a click.
TEST_F(GameScrollViewTest, ACancelledDragStillSettlesOnAPage)
{
    play("down 1 600 320\nmove 1 300 320\n");
    td()->touchesCancelled({{1, zge::Vec2(300, 320)}});
    EXPECT_EQ(view->getCurPage(), 1);
    play("wait 400\n");
    EXPECT_EQ(view->getContentOffset(), zge::Vec2(-960, 0));
    ASSERT_EQ(pager.settled.size(), 1u);
    EXPECT_TRUE(pager.clicks.empty());
}

TEST_F(GameScrollViewTest, TapReportsThePageUnderIt)
{
    play("tap 480 320\n");
    ASSERT_EQ(pager.clicks.size(), 1u);
    EXPECT_EQ(pager.clicks[0], 0);
    EXPECT_EQ(pager.clickPages[0], view->getPage(0));

    view->setCurPage(2);
    // This point lies outside the 302 by 200 page, yet page 2 is reported: the page follows from
    // the scroll offset, not from hitting its content.
    play("tap 100 100\n");
    ASSERT_EQ(pager.clicks.size(), 2u);
    EXPECT_EQ(pager.clicks[1], 2);
    EXPECT_EQ(pager.lastOffset, zge::Vec2(-1920, 0));
    EXPECT_TRUE(pager.settled.empty());
}

// The last page rests at -2880. At -3900 a tap at x = 480 falls at 4380 in the content, and 4380 /
// 960 gives index 4, which does not exist, so the answer must be held to 3.
TEST_F(GameScrollViewTest, TapDuringABounceBeyondTheLastPageNamesARealPage)
{
    // The content offset past the last page, as while springing back after an over-drag.
    view->setContentOffset(zge::Vec2(-3900, 0));
    play("tap 480 320\n");
    ASSERT_EQ(pager.clicks.size(), 1u);
    EXPECT_EQ(pager.clicks[0], 3);
    EXPECT_EQ(pager.clickPages[0], view->getPage(3));
}

TEST_F(GameScrollViewTest, OutOfRangeJumpsAreReportedAndKeptOnAPage)
{
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& l) { lines.push_back(l); });
    view->setCurPage(7);
    view->setCurPage(-2);
    // The sink refers to the local list, so it must be removed before the list goes out of scope.
    zge::setLogSink({});
    EXPECT_EQ(view->getCurPage(), 0);
    int asserts = 0;
    for (const std::string& l : lines)
        asserts += l.find("Assert failed") != std::string::npos;
    EXPECT_EQ(asserts, 2);
}

class GameScrollViewSetupTest : public HarnessDrivenTest {};

// A page width of zero cannot be used as a divisor, so the tap must fall back to page 0. The drag
// still moves the current index to 1, but the offset stays at 0 because 1 * 0 is 0.
TEST_F(GameScrollViewSetupTest, ZeroSizedPagesStayOnPageZero)
{
    RecordingPager pager;
    GameScrollView* v = GameScrollView::create();
    v->setViewSize(zge::Size(960, 640));
    v->setDirection(0);
    v->createContainer(&pager, 3, zge::Size(0, 0));
    scene->addChild(v);
    play("frames 1\ntap 480 320\ndown 1 600 320\nmove 1 100 320\nup 1 100 320\nwait 400\n");
    ASSERT_EQ(pager.clicks.size(), 1u);
    EXPECT_EQ(pager.clicks[0], 0);
    EXPECT_EQ(v->getCurPage(), 1);
    EXPECT_EQ(v->getContentOffset(), zge::Vec2(0, 0));
}

TEST_F(GameScrollViewSetupTest, VerticalPagesAndTheSetupAssertions)
{
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& l) { lines.push_back(l); });
    RecordingPager pager;
    GameScrollView* unset = GameScrollView::create();
    // Creating the container without a direction logs the first complaint, and the unsupported
    // direction 2 below logs the second. Neither stops the work: the pages are built and the value
    // 2 is kept.
    unset->createContainer(&pager, 2, zge::Size(100, 100));
    GameScrollView* both = GameScrollView::create();
    both->setDirection(2);
    zge::setLogSink({});
    bool toldFirst = false;
    int asserts = 0;
    for (const std::string& l : lines) {
        toldFirst |= l.find("must call setDirection first!!!") != std::string::npos;
        asserts += l.find("Assert failed") != std::string::npos;
    }
    EXPECT_TRUE(toldFirst);
    EXPECT_EQ(asserts, 2);
    EXPECT_EQ(both->getPageDirection(), 2);
    EXPECT_EQ(unset->getPageCount(), 2); // building went on

    RecordingPager vpager;
    GameScrollView* v = GameScrollView::create();
    v->setViewSize(zge::Size(400, 500));
    v->setDirection(1);
    v->createContainer(&vpager, 3, zge::Size(400, 500));
    scene->addChild(v);
    // Vertical pages run downwards from (480, 320), which is not the middle of this 400 by 500
    // view. Page 2 is two heights lower, at y = -680.
    EXPECT_EQ(v->getPage(2)->getPosition(), zge::Vec2(480, 320 - 1000));
    // Dragging up by more than a fifth of the height goes to the next page.
    play("frames 1\ndown 1 200 400\nmove 1 200 290\nup 1 200 290\nwait 600\n");
    // The drag of 110 exceeds 500 / 5 = 100. Pages lie below one another, so the content moves up
    // and the offset is positive.
    EXPECT_EQ(v->getCurPage(), 1);
    EXPECT_EQ(v->getContentOffset(), zge::Vec2(0, 500));
    ASSERT_EQ(vpager.settled.size(), 1u);
}

} // namespace
