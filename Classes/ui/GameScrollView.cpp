/*
 * Makes a scroll view come to rest on whole pages. setDirection() has to run before
 * createContainer(), which lets the delegate fill each page and lays the pages out along one axis.
 * A touch notes the content offset when it begins. When it ends, an unchanged offset is reported
 * as a tap, and any other goes to adjustScrollView(), which picks the page and has scrollToPage()
 * animate there. The current page changes as soon as that animation starts, while the delegate is
 * told by a one-shot timer when its time is up.
 */
#include "ui/GameScrollView.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"

#include <algorithm>
#include <cmath>

GameScrollView* GameScrollView::create() { return zge::createNode<GameScrollView>(); }

bool GameScrollView::init()
{
    if (!zge::ScrollView::init())
        return false;
    // Calls the base setter directly, so m_directionSet stays false and the assertion in
    // createContainer() still asks for an explicit setDirection().
    zge::ScrollView::setDirection(Direction::Horizontal);
    return true;
}

void GameScrollView::dumpFields(zge::DumpWriter& w) const
{
    zge::ScrollView::dumpFields(w);
    w.field("curPage", m_curPage);
    w.field("pageCount", m_pageCount);
}

void GameScrollView::setDirection(int direction)
{
    ZGE_ASSERT(direction == 0 || direction == 1, "GameScrollView pages go one way only: horizontal (0) or vertical (1)");
    m_pageDirection = direction;
    m_directionSet = true;
    zge::ScrollView::setDirection(direction == 0   ? Direction::Horizontal
                                  : direction == 1 ? Direction::Vertical
                                                   : Direction::Both);
}

void GameScrollView::createContainer(GameScrollViewDelegate* delegate, int count, const zge::Size& pageSize)
{
    ZGE_ASSERT(m_directionSet, "must call setDirection first!!!");
    m_pageCount = std::max(0, count);
    m_pageSize = pageSize;
    m_delegate = delegate;
    setDelegate(delegate);

    zge::Layer* container = zge::Layer::create();
    const zge::Size visible = zge::Director::getInstance()->getVisibleSize();
    for (int i = 0; i < m_pageCount; ++i) {
        zge::Node* page = zge::Node::create();
        // The page has no tag and no parent yet, so the delegate must work on the node it is
        // handed; getPage(i) would not find it. Filling comes first because the size below is
        // measured from the children.
        if (m_delegate)
            m_delegate->scrollViewInitPage(this, page, i);
        // Vertical pages run downwards: with a visible height of 640 and pages 480 high, page 2
        // sits at y 320 - 960 = -640, and a content offset of +960 brings it to the middle.
        // Horizontal pages run to the right, so their offsets are negative.
        if (m_pageDirection == 1)
            page->setPosition(visible.width / 2, visible.height / 2 - i * pageSize.height);
        else
            page->setPosition(visible.width / 2 + i * pageSize.width, visible.height / 2);
        // Width and height are maximised separately and may come from different children; a page
        // left empty gets size 0 x 0.
        zge::Size largest;
        for (zge::Node* child : page->getChildren()) {
            largest.width = std::max(largest.width, child->getContentSize().width);
            largest.height = std::max(largest.height, child->getContentSize().height);
        }
        page->setContentSize(largest);
        page->setTag(i);
        container->addChild(page);
    }
    if (m_pageDirection == 1)
        container->setContentSize(zge::Size(pageSize.width, pageSize.height * m_pageCount));
    else
        container->setContentSize(zge::Size(pageSize.width * m_pageCount, pageSize.height));
    setContainer(container);
    m_curPage = 0;
}

zge::Node* GameScrollView::getPage(int page) const
{
    return m_container ? m_container->getChildByTag(page) : nullptr;
}

int GameScrollView::clampPage(int page) const
{
    // Without this case the upper bound would be -1 and an empty view would yield page -1.
    if (m_pageCount <= 0)
        return 0;
    return std::min(std::max(page, 0), m_pageCount - 1);
}

int GameScrollView::pageForOffset(const zge::Vec2& offset) const
{
    // A page size of 0 would divide by zero; such a view only has page 0.
    const int extent = static_cast<int>(m_pageDirection == 1 ? m_pageSize.height : m_pageSize.width);
    if (extent <= 0)
        return 0;
    // The quotient is cut towards zero, so a page counts only once it is passed completely: with
    // pages 960 wide, offset -1900 gives page 1 and -1920 gives page 2.
    const float along = m_pageDirection == 1 ? offset.y : offset.x;
    // During a bounce the offset can lie past the last page; keep the index on a real page.
    return clampPage(std::abs(static_cast<int>(along / extent)));
}

void GameScrollView::scrollToPage(int page)
{
    // Drops the pending report of an earlier page change, so it cannot fire while the view is
    // already heading elsewhere. Other timers scheduled on this node go with it.
    unscheduleAllCallbacks();
    page = clampPage(page);
    const zge::Vec2 target = m_pageDirection == 1 ? zge::Vec2(0, page * m_pageSize.height)
                                                  : zge::Vec2(-page * m_pageSize.width, 0);
    // The time follows from the distance still to go: 960 points take 0.48 s, and a page already
    // dragged halfway settles in half of that.
    const float duration = getContentOffset().distance(target) / kPageSpeed;
    setContentOffsetInDuration(target, duration);
    // Springing back to the same page is not reported. m_curPage changes now rather than on
    // arrival, so a next or previous call during the animation counts from the target page.
    if (page != m_curPage) {
        m_curPage = page;
        scheduleOnce([this](float dt) { onScrollEnd(dt); }, "GameScrollView::onScrollEnd", duration);
    }
}

void GameScrollView::scrollToNextPage()
{
    if (m_curPage + 1 < m_pageCount)
        scrollToPage(m_curPage + 1);
}

void GameScrollView::scrollToPrePage()
{
    if (m_curPage > 0)
        scrollToPage(m_curPage - 1);
}

void GameScrollView::setCurPage(int page)
{
    ZGE_ASSERT(page >= 0 && page < m_pageCount, "GameScrollView::setCurPage: page out of range");
    page = clampPage(page);
    // A report still pending from scrollToPage() would otherwise reach the delegate after this
    // silent jump.
    unscheduleAllCallbacks();
    setContentOffset(m_pageDirection == 1 ? zge::Vec2(0, page * m_pageSize.height)
                                          : zge::Vec2(-page * m_pageSize.width, 0));
    m_curPage = page;
}

void GameScrollView::onScrollEnd(float)
{
    if (m_delegate)
        m_delegate->scrollViewScrollEnd(getPage(m_curPage), m_curPage);
}

bool GameScrollView::onTouchBegan(zge::Touch* touch, zge::TouchEvent* event)
{
    m_touchStartOffset = getContentOffset();
    const bool claimed = zge::ScrollView::onTouchBegan(touch, event);
    if (claimed)
        m_touchId = touch->getID();
    return claimed;
}

void GameScrollView::onTouchMoved(zge::Touch* touch, zge::TouchEvent* event)
{
    zge::ScrollView::onTouchMoved(touch, event);
}

void GameScrollView::onTouchEnded(zge::Touch* touch, zge::TouchEvent* event)
{
    zge::ScrollView::onTouchEnded(touch, event);
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    const zge::Vec2 end = getContentOffset();
    // The comparison is exact, so a shift of any size makes the touch a drag and not a tap.
    if (end == m_touchStartOffset) {
        const int page = pageForOffset(end);
        if (m_delegate)
            m_delegate->scrollViewClick(end, touch->getLocation(), getPage(page), page);
    } else {
        adjustScrollView(m_touchStartOffset, end);
    }
}

void GameScrollView::onTouchCancelled(zge::Touch* touch, zge::TouchEvent* event)
{
    zge::ScrollView::onTouchCancelled(touch, event);
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    // A cancelled touch is never a tap, but the view may have been dragged off a page boundary and
    // still has to settle.
    adjustScrollView(m_touchStartOffset, getContentOffset());
}

void GameScrollView::adjustScrollView(const zge::Vec2& start, const zge::Vec2& end)
{
    int page = pageForOffset(start);
    const zge::Size& view = getViewSize();
    // The signs differ because later pages lie at positive y offsets but negative x offsets. With
    // a view 960 wide the limit is 192: a shift of -193 turns to the next page, -192 returns to
    // the starting one. However long the drag, the page changes by one at most.
    if (m_pageDirection == 1) {
        const int delta = static_cast<int>(end.y - start.y);
        if (delta < -(view.height / 5))
            page -= 1;
        else if (delta > view.height / 5)
            page += 1;
    } else {
        const int delta = static_cast<int>(end.x - start.x);
        if (delta < -(view.width / 5))
            page += 1;
        else if (delta > view.width / 5)
            page -= 1;
    }
    scrollToPage(clampPage(page));
}
