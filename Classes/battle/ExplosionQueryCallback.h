#ifndef ZOMBIE_EXPLOSIONQUERYCALLBACK_H
#define ZOMBIE_EXPLOSIONQUERYCALLBACK_H

#include <box2d/box2d.h>

#include <vector>

/// Collects the dynamic bodies whose shapes a circle around an explosion's centre touches.
class ExplosionQueryCallback : public b2QueryCallback {
public:
    ExplosionQueryCallback(const b2Vec2& centre, float radius) : m_centre(centre), m_radius(radius) {}
    /// Always true: every fixture in the query box is looked at.
    bool ReportFixture(b2Fixture* fixture) override;
    /// In the order they were first found, each once.
    const std::vector<b2Body*>& foundBodies() const { return m_found; }

private:
    b2Vec2 m_centre;
    float m_radius;
    std::vector<b2Body*> m_found;
};

#endif
