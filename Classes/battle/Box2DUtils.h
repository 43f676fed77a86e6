#ifndef ZOMBIE_BOX2DUTILS_H
#define ZOMBIE_BOX2DUTILS_H

#include <box2d/box2d.h>

/// The pushes that scatter debris. A body is pushed by the first blast that reaches it only: the push
/// forbids it to sleep, and a body that may no longer sleep is left alone. Either push leaves the
/// world's gravity at (0, -10) for the rest of the level.
class Box2DUtils {
public:
    /// Gore and barrier fragments around `centre` (metres).
    static void PhysExplosion(b2World* world, const b2Vec2& centre, float radius, float strength);
    /// A spent case, kicked back against the facing `direction` (1 right, -1 left, else straight up).
    static void PhysBulletShellExplosion(b2World* world, const b2Vec2& centre, float radius, float strength,
                                         int direction);
    static b2Vec2 getNewImplseVec(const b2Vec2& centre, float radius);
    static b2Vec2 getNewBulletShellImplseVec(const b2Vec2& centre, int direction);

    /// The impulse angles; the game passes them to cos and sin as they stand, in radians.
    static const float kAnglesA[20];
    static const float kAnglesB[12];
};

#endif
