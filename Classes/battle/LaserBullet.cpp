/*
 * Builds a window-wide beam rectangle, 100 high, at creation, and works out a fresh one through
 * laserHitRect on request.
 */
#include "battle/LaserBullet.h"

#include "battle/CombatRules.h"

#include "zge/Director.h"

LaserBullet* LaserBullet::create(const zge::Vec2& position, float facing)
{
    auto* b = new LaserBullet();
    if (b->initLaser(position, facing)) {
        b->autorelease();
        return b;
    }
    b->release();
    return nullptr;
}

bool LaserBullet::initLaser(const zge::Vec2& position, float facing)
{
    if (!zge::Node::init())
        return false;
    m_winSize = zge::Director::getInstance()->getWinSize();
    const float w = m_winSize.width;
    m_facing = facing;
    // Facing left, the beam ends at the start point: from x 500 in a 960-wide window it covers
    // -460 to 500. Other facing values leave m_body at its default.
    if (facing == 1.f)
        m_body = zge::Rect(position.x, position.y, w, 100);
    else if (facing == -1.f)
        m_body = zge::Rect(position.x - w, position.y, w, 100);
    return true;
}

zge::Rect LaserBullet::getLaserBulletRectBody(const zge::Vec2& point, float facing) const
{
    return laserHitRect(point, facing, m_winSize.width);
}
