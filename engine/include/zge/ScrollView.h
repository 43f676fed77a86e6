#ifndef ZGE_SCROLLVIEW_H
#define ZGE_SCROLLVIEW_H

#include "zge/Layer.h"

namespace zge {

class ScrollView;

/// Told about every change of a scroll view's content offset, animated frames included.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

/// A window onto a larger container node. The container's position is the content offset: (0, 0)
/// shows the container's bottom-left corner at the view's bottom-left corner, and offsets run from
/// (view size - content size) up to (0, 0). Dragging moves the container along the view's
/// direction; on release it keeps gliding (slowing each frame) and, when outside its bounds, springs
/// back. Gliding, springing back and animated offsets are timers of the view itself, so
/// `unscheduleAllCallbacks()` on the view stops all of them where they stand.
///
/// The view takes touches as a targeted handler that does not swallow (so menus inside its pages
/// still see their touches), claims only touches that begin inside its rectangle and draws only
/// inside that rectangle. Its priority is 0 unless set.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    /// Duration of `setContentOffset(..., true)` and of springing back, in seconds.
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool initWithViewSize(const Size& viewSize, Node* container);
    bool init() override;
    const char* kindName() const override { return "ScrollView"; }
    void dumpFields(DumpWriter& w) const override;

    void setViewSize(const Size& s);
    const Size& getViewSize() const { return m_viewSize; }
    /// Replaces the container (a fresh empty layer when null). The offset goes back to (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    /// The content size is the container's size.
    void setContentSize(const Size& s) override;
    const Size& getContentSizeOfContainer() const;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }

    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    /// At once (animated = false) or over kAnimationDuration. Without bounce the offset is clamped.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Linear animation of the offset; the delegate hears every frame of it.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    /// The view's rectangle in world space.
    Rect getViewRect() const;

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;
    void onExit() override;
    /// Draws the content clipped to the view's rectangle.
    void visit(Renderer* renderer, const AffineTransform& parentWorld) override;

protected:
    /// Runs on every offset change before the delegate hears of it (table views lay out cells here).
    virtual void onScrolled() {}
    /// Moves back inside the bounds, animated or at once.
    void relocateContainer(bool animated);

    Node* m_container = nullptr;

private:
    void setOffsetAndReport(const Vec2& offset);
    void deaccelerateStep(float dt);
    void animateStep(float dt);
    void stopGliding();

    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    ScrollViewDelegate* m_delegate = nullptr;

    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = -1;
    Vec2 m_lastPoint;
    Vec2 m_scrollDistance;

    // Animated offset.
    Vec2 m_animFrom, m_animTo;
    float m_animDuration = 0, m_animElapsed = 0;
};

} // namespace zge

#endif
