#ifndef ZOMBIE_SWORDLIGHT_H
#define ZOMBIE_SWORDLIGHT_H

// SwordLight: the wave the sword skill throws. It runs 30 points a frame along its facing, cuts every
// zombie it crosses (the combat code tests it) and leaves the map at the end of its animation.

#include "zge/Node.h"

class BoneSprite;

class SwordLight : public zge::Node {
public:
    /// `point` is the hero's x and the wave's height above the ground line's frame; `name` is unused.
    static SwordLight* create(const zge::Vec2& point, const std::string& name, int facing);

    const char* kindName() const override { return "SwordLight"; }

    int getCurrentDirect() const { return m_facing; }
    BoneSprite* getCurrentSwordLightSprite() const { return m_sprite; }
    void setCurrentSwordLightPosX(float dx);
    int getSwordLightX() const;
    int getSwordLightY() const;
    int getSwordLightWidth() const;
    int getSwordLightHeight() const;

private:
    bool initLight(const zge::Vec2& point, int facing);
    void step(float dt);

    BoneSprite* m_sprite = nullptr;
    zge::Vec2 m_point;
    int m_facing = 1;
};

/// Takes a projectile off the battle: out of the hero's projectile lists and off the map.
void removeHeroProjectile(zge::Node* projectile);

#endif
