#ifndef ZOMBIE_COMBATRULES_H
#define ZOMBIE_COMBATRULES_H

// The arithmetic of a fight, kept apart from the nodes so that it can be checked on its own: how much
// a hit takes off a zombie, how much a blow or a blast takes off the hero, and the hit areas of the
// weapons that strike at a distance.

#include "zge/Types.h"

/// The hero's attack against the shared enemy defence: his attack, his saved attack bonus and the
/// weapon's upgraded attack, less the defence of the enemy record. May be negative.
int baseAttackValue();
int baseAttackValue(int heroAttack, int attackBonus, int weaponAttack, int enemyDefence);

/// What a direct hit (pistol, machine gun, sword, stick, claws) takes off a zombie. `roll` is a
/// uniform number in [0, 1] for the lucky strike of skill type 0; `lucky` tells whether it struck
/// (the screen is whitened and shaken then).
struct DirectHit {
    int damage = 0;
    bool lucky = false;
};
DirectHit directHitDamage(int attack, float itemAttackBonus, bool skillActive, int skillType, float parameter0,
                          int parameter1, float roll);

/// What a zombie's blow takes off the hero: at least 10, however strong his defence.
int heroBlowDamage(int enemyAttack, float totalDefence);
/// What a blast takes off the hero: 5 when his defence swallows it.
int heroBlastDamage(int hurtValue, float totalDefence);
/// The hero's life after losing `damage`: it stops at 0, where he dies.
int heroLifeAfterHit(int life, int damage);
/// The hero's total defence: his own, the defence item's and his saved defence bonus.
float heroTotalDefence();
/// The boxing hero's skill shields him from every blow.
bool heroShielded(int hero, bool skillActive);

/// The grenade explosion's reference x for a sprite at `spriteX`: ahead of the thrower.
float grenadeExplosionX(float spriteX, float facing);
/// The laser beam's hit rectangle from the hero's position (window width `width`); empty for a
/// facing other than 1 or -1.
zge::Rect laserHitRect(const zge::Vec2& hero, float facing, float width);

/// A life bar's fill: life / max, 0 when there is no max, always within [0, 1].
float lifeRatio(float life, float max);

#endif
