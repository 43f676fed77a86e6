#ifndef ZOMBIE_PROJECTILESYSTEM_H
#define ZOMBIE_PROJECTILESYSTEM_H

// The projectiles in flight: the doctor's blasts against the hero each frame, and the figures of
// every projectile for the battle-wide pause.

#include "battle/BattleSystems.h"

class ProjectileSystem : public BattleProjectiles {
public:
    void enemyBullets(GameScene* scene) override { handleEnemyBulletCollison(scene); }
    void listAnimatedSprites(std::vector<BoneSprite*>& out) override;

    static void handleEnemyBulletCollison(GameScene* scene);
};

#endif
