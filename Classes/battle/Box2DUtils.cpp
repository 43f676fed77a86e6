/*
 * Throws loose physics bodies about when something bursts. Each public push hands pushOnce a small
 * function that draws a fresh random vector and applies it as an impulse; pushOnce picks the
 * bodies near the centre and calls that function for each one it accepts. The body's permission to
 * sleep is the only state shared between blasts, so whoever creates a body must leave sleeping
 * allowed or it is passed over.
 */
#include "battle/Box2DUtils.h"

#include "battle/ExplosionQueryCallback.h"
#include "ZombileTools/RandomTools.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <functional>

const float Box2DUtils::kAnglesA[20] = {5,   10, 130, 15, 135, 20, 140, 25, 145, 30,
                                        150, 35, 155, 40, 160, 45, 165, 50, 170, 175};
const float Box2DUtils::kAnglesB[12] = {30, 35, 40, 45, 50, 55, 125, 130, 135, 140, 145, 150};

namespace {

void pushOnce(b2World* world, const b2Vec2& centre, float radius, const std::function<void(b2Body*)>& push)
{
    if (!world)
        return;
    ExplosionQueryCallback query(centre, radius);
    // The search area is a square, not a circle: centre (10, 5) with radius 2 covers x 8 to 12 and
    // y 3 to 7.
    b2AABB box;
    box.lowerBound = centre - b2Vec2(radius, radius);
    box.upperBound = centre + b2Vec2(radius, radius);
    world->QueryAABB(&query, box);
    // Pushed in the order they were made, not in the broad phase's, which hangs on the tree's whole
    // history: the same blast then draws the same impulses for the same pieces whatever else moved.
    std::vector<b2Body*> found;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) // newest first
        if (std::find(query.foundBodies().begin(), query.foundBodies().end(), b) != query.foundBodies().end())
            found.push_back(b);
    std::reverse(found.begin(), found.end());
    for (b2Body* body : found) {
        if (!body->IsSleepingAllowed())
            continue;
        // This flag marks the body as pushed, so a later blast stops at the test above.
        body->SetSleepingAllowed(false);
        body->SetAwake(true);
        push(body);
    }
    // Set even when no body was found; in a Box2dHandler world, which starts at -20, the first
    // call halves the pull.
    world->SetGravity(b2Vec2(0, -10));
}

} // namespace

b2Vec2 Box2DUtils::getNewImplseVec(const b2Vec2& centre, float radius)
{
    const int i = RandomInt(0, 20);
    const int j = RandomInt(0, 12);
    // The absolute sine keeps a positive radius from pulling y below centre.y: radius 2 at height
    // 5 gives a y between 5 and 7. The height itself is part of the impulse.
    return b2Vec2(radius * std::cos(kAnglesA[i]), radius * std::fabs(std::sin(kAnglesB[j])) + centre.y);
}

b2Vec2 Box2DUtils::getNewBulletShellImplseVec(const b2Vec2& centre, int direction)
{
    float x = 0;
    // With centre.x at 10, facing right draws x from -100 to -40 and facing left from 30 to 90.
    if (direction == 1)
        x = RandomFloat(centre.x - 110, centre.x - 50);
    else if (direction == -1)
        x = RandomFloat(centre.x + 20, centre.x + 80);
    return b2Vec2(x, centre.y + 80);
}

void Box2DUtils::PhysExplosion(b2World* world, const b2Vec2& centre, float radius, float strength)
{
    pushOnce(world, centre, radius, [&](b2Body* body) {
        const b2Vec2 v = getNewImplseVec(centre, radius);
        // Applied off the centre of mass, so an impulse that does not run along that offset can
        // also turn the piece.
        body->ApplyLinearImpulse(strength * v, body->GetWorldCenter() - b2Vec2(0.5f, 0.5f), true);
    });
}

void Box2DUtils::PhysBulletShellExplosion(b2World* world, const b2Vec2& centre, float radius, float strength,
                                          int direction)
{
    pushOnce(world, centre, radius, [&](b2Body* body) {
        const b2Vec2 v = getNewBulletShellImplseVec(centre, direction);
        body->ApplyLinearImpulse(strength * v, body->GetWorldCenter() - b2Vec2(0.15f, 0.1f), true);
    });
}
