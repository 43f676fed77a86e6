#ifndef ZOMBIE_GAMESCROLLVIEWDELEGATE_H
#define ZOMBIE_GAMESCROLLVIEWDELEGATE_H

// What a screen with a paged view implements: building each page once, a tap on a page, and the page
// the view settled on after a page change.

#include "zge/ScrollView.h"

class GameScrollView;

class GameScrollViewDelegate : public zge::ScrollViewDelegate {
public:
    ~GameScrollViewDelegate() override = default;
    void scrollViewDidScroll(zge::ScrollView* view) override = 0;
    void scrollViewDidZoom(zge::ScrollView* view) override = 0;
    /// Fills page `index` (an empty node the view then places and owns).
    virtual void scrollViewInitPage(zge::ScrollView* scroll, zge::Node* page, int index) = 0;
    /// A tap: content offset and touch point (window, bottom-left origin), the page under it.
    virtual void scrollViewClick(const zge::Vec2& offset, const zge::Vec2& touch, zge::Node* page, int index) = 0;
    /// The view settled on another page.
    virtual void scrollViewScrollEnd(zge::Node* page, int index) = 0;
};

#endif
