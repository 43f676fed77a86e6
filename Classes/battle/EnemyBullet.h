#ifndef ZOMBIE_ENEMYBULLET_H
#define ZOMBIE_ENEMYBULLET_H

// EnemyBullet: the doctor zombie's energy blast. It stays where it was cast (the endless scroll
// shifts it like the zombies) and hurts the hero on every twentieth frame it touches him; at the end
// of its animation it is marked ended and the blast pass removes it.

#include "zge/Node.h"

class BoneSprite;

class EnemyBullet : public zge::Node {
public:
    /// Kind 6 is the only one (the doctor zombie); null for any other.
    static EnemyBullet* create(int kind, const zge::Vec2& position, float facing, int hurtValue);

    const char* kindName() const override { return "EnemyBullet"; }

    virtual bool getIsLifeEnd() const { return m_lifeEnd; }
    virtual void setIsLifeEnd(bool on) { m_lifeEnd = on; }
    virtual int getdirectValue() const { return m_direct; }
    virtual void setdirectValue(int v) { m_direct = v; }

    int getHurtValue() const { return m_hurt; }
    BoneSprite* getCurrentEnemyBulletSprite() const { return m_sprite; }
    /// The endless scroll: the blast keeps its place on the ground.
    void setEnemyBulletPosX(float dx);
    float getEnemyBulletPosX() const;
    float getEnemyBulletPosY() const;
    float getEnemyBulletContentWidth() const;
    float getEnemyBulletContentHeight() const;

private:
    bool initBullet(int kind, const zge::Vec2& position, float facing, int hurtValue);
    void endCheck(float dt);

    BoneSprite* m_sprite = nullptr;
    int m_hurt = 0;
    int m_direct = 1;
    bool m_lifeEnd = false;
};

#endif
