#ifndef ZOMBIE_LASERBULLET_H
#define ZOMBIE_LASERBULLET_H

// LaserBullet: the laser's hit area. It has no figure of its own (the hero's weapon draws the beam);
// it only marks a beam in flight until the combat code removes it.

#include "zge/Node.h"

class LaserBullet : public zge::Node {
public:
    static LaserBullet* create(const zge::Vec2& position, float facing);

    const char* kindName() const override { return "LaserBullet"; }

    float getLaserBulletWidth() const { return m_winSize.width; }
    float getLaserBulletHeight() const { return 100; }
    float getLaserFacing() const { return m_facing; }
    /// The beam where it started.
    const zge::Rect& getCurrentRectBody() const { return m_body; }
    /// The beam from where the hero stands now: what the hits are tested against.
    zge::Rect getLaserBulletRectBody(const zge::Vec2& point, float facing) const;

private:
    bool initLaser(const zge::Vec2& position, float facing);

    zge::Size m_winSize;
    zge::Rect m_body;
    float m_facing = 1;
};

#endif
