#ifndef ZOMBIE_GAMESCROLLVIEW_H
#define ZOMBIE_GAMESCROLLVIEW_H

// GameScrollView: a scroll view that moves in whole pages (help pages, the shop's hero page). A drag
// of more than a fifth of the view turns the page; the settle animation runs at 2000 points a second
// and the delegate hears of the new page once it is there. Pages are children of the container,
// tagged with their index; the delegate is borrowed and must outlive the view.

#include "ui/GameScrollViewDelegate.h"

#include "zge/ScrollView.h"

class GameScrollView : public zge::ScrollView {
public:
    static constexpr float kPageSpeed = 2000.f;

    static GameScrollView* create();
    bool init() override;
    const char* kindName() const override { return "GameScrollView"; }
    void dumpFields(zge::DumpWriter& w) const override;

    /// 0 horizontal, 1 vertical; 2 (both) is refused with an assertion message and stored anyway.
    void setDirection(int direction);
    int getPageDirection() const { return m_pageDirection; }
    /// Builds `count` pages of `pageSize` through the delegate.
    void createContainer(GameScrollViewDelegate* delegate, int count, const zge::Size& pageSize);

    void scrollToPage(int page);
    void scrollToNextPage();
    void scrollToPrePage();
    /// Jumps without animation and without telling the delegate.
    void setCurPage(int page);
    int getCurPage() const { return m_curPage; }
    int getPageCount() const { return m_pageCount; }
    zge::Node* getPage(int page) const;

    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
    void onTouchMoved(zge::Touch* touch, zge::TouchEvent* event) override;
    void onTouchEnded(zge::Touch* touch, zge::TouchEvent* event) override;
    void onTouchCancelled(zge::Touch* touch, zge::TouchEvent* event) override;
    /// The one-shot timer that reports the settled page.
    void onScrollEnd(float dt);

private:
    void adjustScrollView(const zge::Vec2& start, const zge::Vec2& end);
    /// The page an offset shows, within 0 .. count - 1.
    int pageForOffset(const zge::Vec2& offset) const;
    int clampPage(int page) const;

    int m_pageDirection = 0;
    bool m_directionSet = false;
    int m_pageCount = 0;
    zge::Size m_pageSize;
    GameScrollViewDelegate* m_delegate = nullptr;
    int m_curPage = 0;
    zge::Vec2 m_touchStartOffset;
    int m_touchId = -1;
};

#endif
