/*
 * Works out damage, defence, remaining life and hit areas for the fight. The functions that take
 * all their input as parameters are pure arithmetic; baseAttackValue without parameters and
 * heroTotalDefence gather theirs from the current player, the saved data and the map, and cope
 * with a missing player. Fractions are cut toward zero when damage becomes a whole number.
 */
#include "battle/CombatRules.h"

#include "data/EnemyData.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "saves/GameData.h"
#include "ZombileTools/GameIds.h"

#include <algorithm>
#include <cmath>

int baseAttackValue(int heroAttack, int attackBonus, int weaponAttack, int enemyDefence)
{
    return heroAttack + attackBonus + weaponAttack - enemyDefence;
}

int baseAttackValue()
{
    if (!mqd_player)
        return 0;
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    const int w = mqd_player->weaponId;
    // A weapon index outside the table adds no attack instead of reading past it.
    const int weaponAttack = w >= 0 && w < WEAPON_COUNT ? weaponAttackValue[w] : 0;
    return baseAttackValue(mqd_player->playerAttackValue, gameHistoryData.heroData[hero].attackBonus, weaponAttack,
                           enemyAttr.enemyDefenceValue);
}

DirectHit directHitDamage(int attack, float itemAttackBonus, bool skillActive, int skillType, float parameter0,
                          int parameter1, float roll)
{
    DirectHit hit;
    // An attack of 50 with a bonus of 2.7 gives 52; a negative sum stays negative.
    hit.damage = static_cast<int>(std::trunc(attack + itemAttackBonus));
    if (!skillActive)
        return hit;
    switch (skillType) {
    case 0:
        // With parameter0 at 0.2, a roll of 0.2 or less replaces the damage by parameter1.
        if (roll <= parameter0) {
            hit.damage = parameter1;
            hit.lucky = true;
        }
        break;
    case 1: hit.damage = static_cast<int>(std::trunc(attack + itemAttackBonus + parameter0)); break;
    case 2:
    case 3:
    case 4: hit.damage = static_cast<int>(std::trunc(parameter0)); break;
    default: break;
    }
    return hit;
}

int heroBlowDamage(int enemyAttack, float totalDefence)
{
    return std::max(static_cast<int>(std::trunc(enemyAttack - totalDefence)), 10);
}

int heroBlastDamage(int hurtValue, float totalDefence)
{
    const int d = static_cast<int>(std::trunc(hurtValue - totalDefence));
    // Only a result of 0 or less becomes 5: 20 against 18 takes 2, but 20 against 25 takes 5.
    return d > 0 ? d : 5;
}

int heroLifeAfterHit(int life, int damage)
{
    if (life <= 0)
        return 0;
    // Negative damage counts as 0, so it cannot heal the hero.
    return damage >= life ? 0 : life - std::max(damage, 0);
}

float heroTotalDefence()
{
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    const float item = gameScene && gameScene->gameMap ? gameScene->gameMap->itemDefenceBonus : 0.f;
    const int own = mqd_player ? mqd_player->playerDefenceValue : 0;
    return static_cast<float>(own) + item + static_cast<float>(gameHistoryData.heroData[hero].defenceBonus);
}

bool heroShielded(int hero, bool skillActive) { return hero == USER_MODE_TYANT && skillActive; }

float grenadeExplosionX(float spriteX, float facing)
{
    if (facing == 1.f)
        return spriteX + 230;
    if (facing == -1.f)
        return spriteX - 380;
    return 0;
}

zge::Rect laserHitRect(const zge::Vec2& hero, float facing, float width)
{
    if (facing == 1.f)
        return zge::Rect(hero.x + 60, hero.y, width, 100);
    if (facing == -1.f)
        return zge::Rect(hero.x - width - 120, hero.y, width, 100);
    return zge::Rect();
}

float lifeRatio(float life, float max)
{
    // Written as a negated comparison so that a NaN maximum also gives an empty bar; the test on r
    // does the same.
    if (!(max > 0.f))
        return 0.f;
    const float r = life / max;
    if (!(r >= 0.f))
        return 0.f;
    return std::min(r, 1.f);
}
