/*
 * Scrolls a container node behind a fixed view window, where the content offset is simply the
 * container's position. Drags, direct offsets, timed moves and glides all end in
 * setOffsetAndReport, which moves the container, then calls onScrolled and then the delegate.
 * Lifting the finger after a drag starts a glide under its own schedule key; when it gets slow or
 * runs too far out, relocateContainer animates the content back inside the bounds under a second
 * key. A new touch stops both.
 */
#include "zge/ScrollView.h"

#include "zge/DumpWriter.h"
#include "zge/Renderer.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {

const std::string kGlideKey = "zge_scrollview_glide";
const std::string kAnimateKey = "zge_scrollview_animate";
// Gliding loses 5 % of its speed per 1/60 s and stops below one point per frame, or once it is a
// fifth of the view beyond the bounds; then the content springs back.
constexpr float kGlideDecay = 0.95f;
constexpr float kGlideStop = 1.f;
constexpr float kGlideOvershoot = 0.2f;

} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* v = new ScrollView();
    if (v->initWithViewSize(viewSize, container)) {
        v->autorelease();
        return v;
    }
    v->release();
    return nullptr;
}

ScrollView* ScrollView::create()
{
    return create(Size(200, 200), nullptr);
}

bool ScrollView::init()
{
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init())
        return false;
    m_viewSize = viewSize;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setContainer(container);
    // This class's own setContentSize resizes the container, so the view's size has to be set
    // through the Layer version.
    Layer::setContentSize(m_viewSize);
    return true;
}

void ScrollView::dumpFields(DumpWriter& w) const
{
    Layer::dumpFields(w);
    Vec2 o = getContentOffset();
    w.key("contentOffset");
    w.beginArray();
    w.value(o.x);
    w.value(o.y);
    w.endArray();
    w.key("viewSize");
    w.beginArray();
    w.value(m_viewSize.width);
    w.value(m_viewSize.height);
    w.endArray();
}

void ScrollView::setViewSize(const Size& s)
{
    m_viewSize = s;
}

void ScrollView::setContainer(Node* container)
{
    // A null container is replaced by an empty layer, so once this method has run the other
    // methods can use m_container without a check.
    if (!container) {
        container = Layer::create();
        static_cast<Layer*>(container)->setContentSize(Size(0, 0));
    }
    if (container == m_container)
        return;
    if (m_container)
        removeChild(m_container, true);
    m_container = container;
    // With the anchor out of play, the position is that of the container's lower left corner,
    // which lets it double as the content offset.
    m_container->ignoreAnchorPointForPosition(true);
    m_container->setAnchorPoint(Vec2(0, 0));
    m_container->setPosition(Vec2(0, 0));
    addChild(m_container);
}

void ScrollView::setContentSize(const Size& s)
{
    if (m_container)
        m_container->setContentSize(s);
}

const Size& ScrollView::getContentSizeOfContainer() const
{
    return m_container->getContentSize();
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2(0, 0);
}

// The offset at which the far edges of content and view meet. A view 200 wide over content 500
// wide at scale 1 gives -300; content 120 wide gives +80, which is above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const
{
    const Size& c = m_container->getContentSize();
    return Vec2(m_viewSize.width - c.width * m_container->getScaleX(),
                m_viewSize.height - c.height * m_container->getScaleY());
}

void ScrollView::setOffsetAndReport(const Vec2& offset)
{
    m_container->setPosition(offset);
    // The delegate may remove the view; hold it until the report is done.
    RefPtr<ScrollView> keep(this);
    // Subclasses react before the delegate is told, so the delegate sees their updated state.
    onScrolled();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A running animation would overwrite this offset on its next step.
    unschedule(kAnimateKey);
    Vec2 o = offset;
    if (!m_bounceable) {
        // The order of min and max matters when content is smaller than the view and lo exceeds
        // hi: with lo = 80 and hi = 0 the outer min lets hi win, giving 0. std::clamp must not be
        // given such bounds.
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        o.x = std::min(std::max(o.x, lo.x), hi.x);
        o.y = std::min(std::max(o.y, lo.y), hi.y);
    }
    setOffsetAndReport(o);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    if (duration <= 0) {
        setContentOffset(offset, false);
        return;
    }
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animDuration = duration;
    m_animElapsed = 0;
    schedule([this](float dt) { animateStep(dt); }, kAnimateKey);
}

void ScrollView::animateStep(float dt)
{
    m_animElapsed += dt;
    float t = std::min(1.f, m_animElapsed / m_animDuration);
    Vec2 o = m_animFrom + (m_animTo - m_animFrom) * t;
    // Unscheduled before the report, so that a new animation started from the callback under the
    // same key is not cancelled afterwards.
    if (t >= 1.f)
        unschedule(kAnimateKey);
    setOffsetAndReport(o);
}

void ScrollView::relocateContainer(bool animated)
{
    Vec2 o = getContentOffset();
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 n(std::min(std::max(o.x, lo.x), hi.x), std::min(std::max(o.y, lo.y), hi.y));
    if (m_direction == Direction::Horizontal)
        n.y = o.y;
    else if (m_direction == Direction::Vertical)
        n.x = o.x;
    if (n != o)
        setContentOffset(n, animated);
}

void ScrollView::stopGliding()
{
    unschedule(kGlideKey);
    unschedule(kAnimateKey);
}

void ScrollView::deaccelerateStep(float dt)
{
    if (m_dragging) {
        unschedule(kGlideKey);
        return;
    }
    // Scales the step to 1/60 s units, so the glide hardly depends on the frame rate. A dt of 1/30
    // s counts as two: the content moves by twice the speed, which then falls to 0.95 * 0.95 =
    // 0.9025 of itself.
    float frames = dt * 60.f;
    Vec2 o = getContentOffset() + m_scrollDistance * frames;
    m_scrollDistance = m_scrollDistance * std::pow(kGlideDecay, frames);
    setOffsetAndReport(o);

    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    float mx = m_viewSize.width * kGlideOvershoot, my = m_viewSize.height * kGlideOvershoot;
    bool slow = std::fabs(m_scrollDistance.x) <= kGlideStop && std::fabs(m_scrollDistance.y) <= kGlideStop;
    bool far = o.x > hi.x + mx || o.x < lo.x - mx || o.y > hi.y + my || o.y < lo.y - my;
    if (slow || far) {
        unschedule(kGlideKey);
        relocateContainer(true);
    }
}

Rect ScrollView::getViewRect() const
{
    return getNodeToWorldTransform().apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

bool ScrollView::onTouchBegan(Touch* touch, TouchEvent*)
{
    if (m_touchId != -1 || !isRunning() || !isVisibleInTree())
        return false;
    if (!getViewRect().containsPoint(touch->getLocation()))
        return false;
    stopGliding();
    m_touchId = touch->getID();
    m_dragging = true;
    m_touchMoved = false;
    m_lastPoint = touch->getLocation();
    m_scrollDistance = Vec2();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, TouchEvent*)
{
    if (touch->getID() != m_touchId)
        return;
    Vec2 p = touch->getLocation();
    Vec2 delta = p - m_lastPoint;
    // Stored even when the move is dropped below, so movement along a locked axis does not pile
    // up.
    m_lastPoint = p;
    switch (m_direction) {
    case Direction::None: delta = Vec2(); break;
    case Direction::Horizontal: delta.y = 0; break;
    case Direction::Vertical: delta.x = 0; break;
    case Direction::Both: break;
    }
    if (delta == Vec2())
        return;
    m_touchMoved = true;
    // The last move becomes the starting speed of the glide, which reads it as points per 1/60 s.
    m_scrollDistance = delta;
    Vec2 o = getContentOffset() + delta;
    if (!m_bounceable) {
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        o.x = std::min(std::max(o.x, lo.x), hi.x);
        o.y = std::min(std::max(o.y, lo.y), hi.y);
    }
    setOffsetAndReport(o);
}

void ScrollView::onTouchEnded(Touch* touch, TouchEvent*)
{
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    m_dragging = false;
    if (m_touchMoved)
        schedule([this](float dt) { deaccelerateStep(dt); }, kGlideKey);
}

void ScrollView::onTouchCancelled(Touch* touch, TouchEvent*)
{
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    m_dragging = false;
    relocateContainer(true);
}

void ScrollView::onExit()
{
    // Without this, a view removed in mid-touch would keep the old id, and onTouchBegan would
    // refuse new touches.
    m_touchId = -1;
    m_dragging = false;
    Layer::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentWorld)
{
    if (!renderer || !isVisible()) {
        Layer::visit(renderer, parentWorld);
        return;
    }
    // This matrix serves the clip rectangle alone; Layer::visit gets the parent's matrix
    // unchanged. Push and pop must stay paired, or the clip would carry over to whatever is drawn
    // next.
    AffineTransform world = parentWorld * getNodeToParentTransform();
    renderer->pushScissor(world.apply(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    Layer::visit(renderer, parentWorld);
    renderer->popScissor();
}

} // namespace zge
