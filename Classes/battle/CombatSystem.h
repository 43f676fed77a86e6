#ifndef ZOMBIE_COMBATSYSTEM_H
#define ZOMBIE_COMBATSYSTEM_H

// The hero's attacks, from the press to the hit: what a press aims at, when a swing or a shot is
// resolved on its animation's frames, the projectiles the ranged weapons leave, how the chains of the
// special weapons go on or end, and what a hit does to a zombie, a box or a barrier.

#include "battle/BattleSystems.h"

#include "zge/Types.h"

class Enemy;

/// Where a hit comes from: it decides the reaction a zombie shows.
enum class HitSource {
    Direct,    // pistol, machine gun, sword, stick, claws
    Area,      // rocket, grenade, laser
    SwordWave, // the sword skill's wave
};

class CombatSystem : public BattleCombat {
public:
    /// Each held machine-gun shot, on the first enemy, once the shot's frame is reached.
    bool machineGunHit(GameScene* scene, Person* enemy) override;
    void playerAttacks(GameScene* scene) override;
    void aimNearest(GameScene* scene) override { attackEnemyNearest(scene); }
    void sortEnemies(GameScene* scene) override { attackEnemySort(scene); }
    void punchWave(GameScene* scene, const std::string& comboStep) override;

    static void attackEnemyNearest(GameScene* scene);
    /// The nearest living zombie ahead comes first in the enemy list, drawn above the others.
    static void attackEnemySort(GameScene* scene);
    /// A direct hit on one enemy; false when the caller must not go on to the next one.
    static bool GameScenePlayerAttack(GameScene* scene, Enemy* enemy);
    /// The life update and the reaction of any hit; false after a kill that dropped a treasure item.
    /// `attack` is the base attack value (the armor zombie's stun of an area hit compares it).
    static bool applyHit(GameScene* scene, Enemy* enemy, int damage, int attack, HitSource source);

    static void handlerShortDisWeaponCollison(GameScene* scene);
    static void handlerLongDisWeaponCollison(GameScene* scene);
    static void handleGeneradeExplosionCollison(GameScene* scene);
    static void handleLongDistanceWeaponLogic(GameScene* scene);
    static void handleSwordLightExplosionCollison(GameScene* scene);
    static bool handleSwordLightLogic(GameScene* scene, Enemy* enemy);
    static bool gameThreeTimeAttackForSwordAndTyant(GameScene* scene);
    static void threePressDisturbReset(GameScene* scene);
    static void doublePressDisturbReset(GameScene* scene);
    static void gameRPGBulletGenerate(GameScene* scene);
    static void gameGeneradeSlingThrowing(GameScene* scene);
    static void gameSwordSkillLightGenerate(GameScene* scene);
    /// Removes the struck projectiles of the current weapon's kind 1.5 s after their last hit.
    static void restartProjectileRemoval(GameScene* scene);
    static void GameScene_interval_RPGBoomDestroy(GameScene* scene);
};

/// A zombie killed by the missile strike: dead and dying, counted and reported, no combo, no drop.
void missileKill(GameScene* scene, Enemy* enemy);
/// An enemy's hit box in world space: centred on its x, standing on its y.
zge::Rect enemyWorldRect(Enemy* enemy);

#endif
