#ifndef ZOMBIE_ENEMYSYSTEM_H
#define ZOMBIE_ENEMYSYSTEM_H

// The battle's enemies as the scene and the map reach them: the boxes and road barriers the map
// places, and every enemy's walk each frame.

#include "battle/BattleSystems.h"

class Enemy;
class BoneSprite;

class EnemySystem : public BattleEnemies {
public:
    /// Null for a box id outside the box table: nothing is placed.
    Person* makeMapEnemy(GameMap* map, const MapEnemyRequest& request) override;
    /// Every enemy walks (the nurse's heal restores every life meanwhile), then `attack` runs for it.
    void move(GameScene* scene, float dt) override;

protected:
    /// What an enemy does to the hero after its walk; the walk alone does nothing more.
    virtual void attack(GameScene*, Enemy*) {}
};

#endif
