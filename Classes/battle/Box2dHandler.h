#ifndef ZOMBIE_BOX2DHANDLER_H
#define ZOMBIE_BOX2DHANDLER_H

// The battle map's small physics world: gore, barrier fragments and spent cases fall, bounce on the
// ground line and go 3 s after they were made. Nothing else in the battle is physical.

#include "zge/Node.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class B2Sprite;

/// Pixels per metre of the physics world.
constexpr float PTM_RATIO = 32.f;
/// How long a fragment or a case stays.
constexpr int32_t kDebrisLifeMs = 3000;

class Box2dHandler : public b2ContactListener, public zge::Node {
public:
    static Box2dHandler* create();
    ~Box2dHandler() override;
    const char* kindName() const override { return "Box2dHandler"; }

    // Contacts change nothing: fragments only bounce.
    void BeginContact(b2Contact*) override {}
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    bool init() override;
    /// One fixed step of 0.025 s whatever the frame took, then the sprites follow their bodies and
    /// expired ones go.
    void update(float dt) override;
    void draw(zge::Renderer* renderer, const zge::AffineTransform& world) override;
    void dumpFields(zge::DumpWriter& w) const override;

    /// Where fragments live, where cases live on the bounded map, and the map type (0 bounded,
    /// 1 endless).
    void registerlayerBund(zge::Node* objectLayer, zge::Node* frontLayer, int mapType);
    /// A dynamic body at the sprite's place; the sprite expires from now on.
    void addBodyForSprite(B2Sprite* sprite);
    /// A box (half the sprite's size) or a circle (half its width) that collides with the ground only.
    void addFixtureForSprite(B2Sprite* sprite, double density, float friction, float restitution, bool box);
    /// Destroys the sprite's body, if the world has it, and takes the sprite off `parent`.
    void removeChildAndBox2dBodySafely(zge::Node* parent, B2Sprite* sprite);
    /// The endless scroll: every body moves by dx pixels and stands upright again.
    void updateBox2dPosition(float dx);

    b2World* getWorld() const { return m_world.get(); }
    zge::Node* getObjectLayer() const { return m_objectLayer; }
    zge::Node* getFrontLayer() const { return m_frontLayer; }
    int getMapType() const { return m_mapType; }
    /// Live fragments (not cases) and live cases.
    int debrisCount() const;
    int shellCount() const;

private:
    /// Draws nothing (no flags are set); the world wants one all the same.
    class DebugDraw : public b2Draw {
    public:
        void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
        void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override {}
        void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
        void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
        void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
        void DrawTransform(const b2Transform&) override {}
        void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
    };
    static B2Sprite* spriteOf(const b2Body* body);
    bool anyAwake() const;
    void restIfStill(b2Body* body, B2Sprite* sprite);
    bool nearGround(const b2Body* body) const;
    void takeOff(b2Body* body);
    void fly(b2Body* body, B2Sprite* sprite) const;
    int countSprites(bool shells) const;

    // The handler owns its world: it goes with the map.
    std::unique_ptr<b2World> m_world;
    DebugDraw m_debugDraw;
    b2Body* m_ground = nullptr;
    float m_groundEnd = 0; // metres
    // Parents of the sprites; the handler is their child or sibling, so plain pointers.
    zge::Node* m_objectLayer = nullptr;
    zge::Node* m_frontLayer = nullptr;
    int m_mapType = 0;
};

#endif
