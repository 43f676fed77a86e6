#ifndef ZOMBIE_B2SPRITE_H
#define ZOMBIE_B2SPRITE_H

#include "zge/Sprite.h"

#include <cstdint>
#include <string>

class b2Body;

/// A sprite that a physics body carries: a fragment of a hit zombie or barrier, or a spent case.
/// The body belongs to the world of the map's Box2dHandler, which moves the sprite with it.
class B2Sprite : public zge::Sprite {
public:
    /// A sprite of an image file (empty, but still physical, when the picture is missing).
    static B2Sprite* create(const std::string& imageFile);
    const char* kindName() const override { return "B2Sprite"; }
    void dumpFields(zge::DumpWriter& w) const override;

    virtual bool getIsDead() const { return m_isDead; }
    virtual void setIsDead(bool on) { m_isDead = on; }
    virtual bool getIsAlive() const { return m_isAlive; }
    virtual void setIsAlive(bool on) { m_isAlive = on; }
    virtual bool getIsShell() const { return m_isShell; }
    virtual void setIsShell(bool on) { m_isShell = on; }

    b2Body* getB2Body() const { return m_body; }
    void setB2Body(b2Body* body) { m_body = body; }

    int32_t createTime = 0;
    int32_t latestCheckTime = 0;
    /// Simulated seconds its body has stayed still (Box2dHandler rests it after a while).
    float stillTime = 0;
    /// How far its shape reaches from the body's origin, in metres; below 0 until Box2dHandler measured it.
    float reach = -1;

private:
    b2Body* m_body = nullptr;
    bool m_isDead = false; // expires 3 s after its body was attached
    bool m_isAlive = false;
    bool m_isShell = false;
};

#endif
