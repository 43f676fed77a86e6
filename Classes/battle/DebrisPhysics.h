#ifndef ZOMBIE_DEBRISPHYSICS_H
#define ZOMBIE_DEBRISPHYSICS_H

// The battle's physics system: the map's Box2dHandler, and the gore, barrier fragments and spent cases
// the combat code throws into it.

#include "battle/BattleSystems.h"
#include "battle/Box2dHandler.h"

#include "zge/Ref.h"

class DebrisPhysics : public BattlePhysics {
public:
    /// The map's handler (initBox2dFunc): on the bounded map in the scrolling layer, on the endless map
    /// in the map itself.
    void attach(GameMap* map) override;
    void shiftBodies(float dx) override;
    /// A spent case from the hero's gun, behind him.
    void ejectCase(GameScene* scene, float facing) override;
    /// The hit enemy's own debris values (density, friction, restitution, impulse).
    void throwDebris(GameScene* scene, Person* enemy, const zge::Vec2& from, bool barrier) override;
    void enemyGore(GameMap* map, float x, float y, float density, float friction, float restitution,
                   float strength) override;
    void barrierFragments(GameMap* map, float x, float y, float density, float friction, float restitution,
                          float strength) override;
    void shellCase(GameMap* map, float x, float y, int direction, float strength) override;
    void writeState(zge::DumpWriter& w) const override;

    Box2dHandler* handler() const { return m_handler.get(); }

    /// The gore pictures: row c - 3 serves c pieces (c is 3, 4 or 5; the last row is never drawn).
    static const char* const box2dImgTable[4][6];
    static const char* const box2dBarrierImgTable[2][5];

private:
    zge::RefPtr<Box2dHandler> m_handler;
};

#endif
