#ifndef ZOMBIE_ENEMYATTACKSYSTEM_H
#define ZOMBIE_ENEMYATTACKSYSTEM_H

// The zombies' side of the fight: after its walk each zombie in reach starts its attack, lands its
// blow on the attack frame (once per attack), the bomb zombie blows up and the doctor casts his
// blast; a hero with no life left dies, once.

#include "battle/EnemySystem.h"

class EnemyAttackSystem : public EnemySystem {
public:
    void move(GameScene* scene, float dt) override;

    /// The enemy's attack on the hero, and the end of a swing that no longer reaches him.
    static void hanle_enemy_attack(GameScene* scene, Enemy* enemy);
    /// True when the enemy pass should skip the attack's own end.
    static bool GameSceneZombieAttack(GameScene* scene, Enemy* enemy);
    /// A blow of `enemy` (or of a blast when it is null) on the hero.
    static void gameRoleHurtBloodFunc(GameScene* scene, Enemy* enemy);
    /// What the zombies aim at: the escort's figure on escort and protect levels, else the hero.
    static BoneSprite* target(GameScene* scene);

protected:
    /// The attack, then the level task's check of this enemy.
    void attack(GameScene* scene, Enemy* enemy) override;
};

/// The hero has no life left: he (or the escort) dies, the task clock stops, touches are off, the
/// death sound plays and the death step is scheduled. Once per death, however many blows or blasts
/// reach him; `pause` pauses the game as a blow's death does.
void heroDeathStep(GameScene* scene, bool pause);

#endif
