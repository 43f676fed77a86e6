#ifndef ZOMBIE_PERSON_H
#define ZOMBIE_PERSON_H

#include "zge/Node.h"

class BoneSprite;
class Enemy;

/// The common base of the hero and of every enemy. It carries nothing of its own; the queries
/// below let the map and the hero's collision tests treat enemies alike before they know the enemy
/// class (an enemy overrides them).
class Person : public zge::Node {
public:
    const char* kindName() const override { return "Person"; }
    /// Zombie kind of an enemy; 1000 and above are road barriers. The hero has none (-1).
    virtual int personZombieId() const { return -1; }
    /// This figure as an enemy, or null: the enemy loops ask it of every figure every frame, where
    /// a dynamic_cast would walk the class tree each time.
    virtual Enemy* asEnemy() { return nullptr; }
    /// An enemy's current figure, which pauses and resumes with the battle; null for none (the hero's
    /// three figures are reached through PLAYER).
    virtual BoneSprite* getCurrentBoneSprite() { return nullptr; }
    /// Stops where it is and plays its standing action (the end of a won level). An enemy plays its
    /// stand action; a plain figure just stops moving.
    virtual void personStand() { stopAllActions(); }
    /// The figure's hit box in its parent's space: the lower-left corner at the position, the size of
    /// its current sprite.
    virtual zge::Rect personHitBox() const { return zge::Rect(getPositionX(), getPositionY(), getContentSize().width, getContentSize().height); }
};

#endif
