#ifndef ZOMBIE_BULLET_H
#define ZOMBIE_BULLET_H

// Bullet: the hero's rocket or grenade explosion. It does not fly: it plays its explosion where it
// lands, and the combat code tests its area against the zombies. It hides itself at the end of its
// animation; the combat code removes it from the map later.

#include "zge/Node.h"

class BoneSprite;

class Bullet : public zge::Node {
public:
    /// Kind 6 (rocket) or 3 (grenade) at `position` in the map's world, thrown toward `facing`.
    static Bullet* create(const zge::Vec2& position, int kind, float facing);
    /// Successive rockets take turns between "boom" and "boom_01"; this starts again at "boom".
    static void resetRocketTurn();

    const char* kindName() const override { return "Bullet"; }

    BoneSprite* getBulletSprite() const { return m_sprite; }
    int getBulletKind() const { return m_kind; }
    float getBulletFacing() const { return m_facing; }
    void setBulletPosX(float x);
    void setBulletPosY(float y);
    /// The explosion's reference point: the rocket's own place; ahead of the thrower for a grenade.
    float getBulletPosX() const;
    float getBulletPosY() const;
    float getBulletContentWidth() const;
    float getBulletContentHeight() const;

private:
    bool initBullet(const zge::Vec2& position, int kind, float facing);
    void endCheck(float dt);

    BoneSprite* m_sprite = nullptr;
    int m_kind = 0;
    float m_facing = 1;
};

/// The grenade explosion's skeleton for hero `hero` at grenade upgrade level `level`.
std::string grenadeExplosionSkeleton(int hero, int level);

#endif
