/*
 * Turns a touch into a left, right or neutral direction. Began, Moved and Ended set a target
 * point, kept within the radius while dragging, and updatePos draws the knob towards it frame by
 * frame. The direction is read from the target and not from the knob, so it changes at once while
 * the picture catches up. The owner must pass the touches in, and Moved and Ended belong after a
 * Began that returned true.
 */
#include "battle/HRocker.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"

#include <cmath>

HRocker* HRocker::HRockerWithCenter(const zge::Vec2& centre, float radius, zge::Sprite* knob, zge::Sprite* background,
                                    bool follow)
{
    auto* rocker = new HRocker();
    if (!rocker->initWithCenter(centre, radius, knob, background, follow)) {
        rocker->release();
        return nullptr;
    }
    rocker->autorelease();
    return rocker;
}

bool HRocker::initWithCenter(const zge::Vec2& centre, float radius, zge::Sprite* knob, zge::Sprite* background,
                             bool follow)
{
    if (!zge::Layer::init())
        return false;
    m_follow = follow;
    m_radius = radius;
    // A following joystick ignores the given centre: it starts hidden and Began moves it under the
    // finger.
    m_centre = follow ? zge::Vec2(0, 0) : centre;
    m_rest = m_centre;
    m_current = m_centre;
    m_capture = zge::Rect(0, 0, 400, 400);
    m_knob = knob;
    m_background = background;
    if (m_background) {
        m_background->setPosition(m_centre);
        addChild(m_background, 0, ROCKER_BACKGROUND_TAG);
    }
    if (m_knob) {
        m_knob->setPosition(m_centre);
        addChild(m_knob, 1);
    }
    if (follow)
        setVisible(false);
    Active();
    return true;
}

void HRocker::registerWithTouchDispatcher()
{
    zge::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void HRocker::Active()
{
    // A second call must not schedule updatePos again or repeat the touch set-up.
    if (m_active)
        return;
    m_active = true;
    schedule(ZGE_SELECTOR(HRocker::updatePos));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
}

void HRocker::Inactive()
{
    if (!m_active)
        return;
    m_active = false;
    unschedule(ZGE_SELECTOR_KEY(HRocker::updatePos));
    setTouchEnabled(false);
}

void HRocker::updatePos(float)
{
    if (!m_knob)
        return;
    zge::Vec2 p = m_knob->getPosition();
    // Each call covers half of what is left: a knob 40 px away is 20 px away after one call and 10
    // after two.
    m_knob->setPosition(p + (m_current - p) * 0.5f);
}

bool HRocker::Began(zge::Touch* touch)
{
    if (!m_active || !touch)
        return false;
    setVisible(true);
    zge::Vec2 location = touch->getLocation();
    // A fixed joystick takes only touches that start within its radius; a following one takes them
    // wherever they start.
    if (!m_follow && location.distance(m_centre) > m_radius)
        return false;
    m_touchId = touch->getID();
    m_current = location;
    if (m_follow) {
        m_centre = location;
        if (m_knob)
            m_knob->setPosition(location);
        if (m_background)
            m_background->setPosition(location);
    }
    m_touched = true;
    return true;
}

void HRocker::Moved(zge::Touch* touch)
{
    if (!touch)
        return;
    zge::Vec2 location = touch->getLocation();
    zge::Vec2 d = location - m_centre;
    float len = d.length();
    // Beyond the radius the offset is shortened but keeps its angle: with radius 60, an offset of
    // (80, 60) is 100 long and becomes (48, 36).
    m_current = len > m_radius ? m_centre + d * (m_radius / len) : location;
}

void HRocker::Ended()
{
    // The id 0 does not by itself mean no touch, which is why isTouch(int) checks m_touched as
    // well.
    m_touchId = 0;
    m_touched = false;
    m_current = m_centre;
    if (m_follow)
        setVisible(false);
}

int HRocker::getPointType() const
{
    if (m_current == m_rest)
        return ROCKER_NEUTRAL;
    float dx = m_current.x - m_rest.x;
    // A purely vertical offset is neutral, as only x decides.
    if (dx == 0)
        return ROCKER_NEUTRAL;
    return dx > 0 ? ROCKER_RIGHT : ROCKER_LEFT;
}

bool HRocker::isTouch(zge::Touch* touch) const
{
    return touch && m_capture.containsPoint(touch->getLocation());
}

zge::Vec2 HRocker::getDirection() const
{
    zge::Vec2 d = m_centre - m_current;
    float len = d.length();
    // The length is tested so that a joystick at its centre gives a zero vector and no division by
    // zero.
    return len > 0 ? d * (1.f / len) : zge::Vec2(0, 0);
}

float HRocker::getVelocity() const { return m_centre.distance(m_current); }

void HRocker::dumpFields(zge::DumpWriter& w) const
{
    zge::Layer::dumpFields(w);
    w.field("direction", getPointType());
    w.field("touched", m_touched);
}
