#ifndef ZOMBIE_ITEMMISSILE_H
#define ZOMBIE_ITEMMISSILE_H

// ItemMissile: the missile strike an item calls in. The missile falls, then blasts go off all over the
// screen for 0.6 s; half a second in, every zombie on the map (not the boxes) loses the strike's
// damage, once. It goes 1.1 s after the blasts begin.

#include "zge/Node.h"
#include "zge/RefVector.h"

#include <cstdint>

class BoneSprite;
class GameScene;
class Person;

class ItemMissile : public zge::Node {
public:
    static ItemMissile* create(GameScene* scene, zge::RefVector<Person>* enemies, int damage);

    const char* kindName() const override { return "ItemMissile"; }
    bool damageDone() const { return m_damageDone; }
    BoneSprite* getMissileSprite() const { return m_sprite; }

private:
    bool initMissile(GameScene* scene, zge::RefVector<Person>* enemies, int damage);
    void fallCheck(float dt);
    void blastStep(float dt);
    void strike();

    BoneSprite* m_sprite = nullptr;
    zge::RefVector<Person>* m_enemies = nullptr;
    GameScene* m_scene = nullptr;
    int m_damage = 0;
    bool m_damageDone = false;
    int32_t m_startTime = 0;
    int32_t m_nowTime = 0;
};

#endif
