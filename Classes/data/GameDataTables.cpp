/*
 * Turns hero, weapon, zombie kind, skill level and gate numbers into the names of scripts, tables
 * and image frames, and forces such numbers into range first. The arrays are plain constant data
 * whose order is the index order, so moving an entry changes what every saved index means. The
 * clamp functions accept any int, and the two name builders at the end clamp for themselves. The
 * arrays have no bounds check of their own, so an index has to pass a clamp or
 * isReachableHeroWeapon before it is used on them.
 */
#include "data/GameDataTables.h"

#include <algorithm>

const char* const RoleCommonLuaTable[HERO_COUNT] = {
    "lua/Li_ong.lua", "lua/baby_doll.lua", "lua/Rambo.lua", "lua/Altuve.lua", "lua/Cammy.lua", "lua/Tyant.lua",
};

const char* const PlayerAttrTable[HERO_COUNT] = {
    "playerAttrRoleA0", "playerAttrRoleA1", "playerAttrRoleA2",
    "playerAttrRoleA3", "playerAttrRoleA4", "playerAttrRoleA5",
};

const char* const RoleTableAtlasName[HERO_COUNT] = {"lion", "baby_doll", "rambo", "altuve", "cammy", "tyant"};

const char* const RoleWeaponNormalTable[WEAPON_COUNT] = {
    "weaponNormalPistol", "weaponNormalMachineGun", "weaponNormalJapanese", "weaponNormalGrenade",
    "weaponNormalStick",  "weaponNormalLaser",      "weaponNormalRpg",      "weaponNormalBoxing",
};

// The upgrade level is appended directly, as in "sword12". The spellings are lookup keys and must
// match the table names in the script letter for letter.
const char* const WeaponUpdateLevelTable[WEAPON_COUNT] = {
    "pistol", "machineGun", "sword", "generade", "stick", "laser", "rpg", "tyant",
};

// Adjacent string literals are joined at compile time, so `prefix` must itself be a literal. The
// eight suffixes stand in weapon index order.
#define ZOMBIE_HERO_WEAPONS(prefix)                                                                 \
    prefix "WeaponPistolAttr", prefix "WeaponMachineAttr", prefix "WeaponSwordAttr",                \
        prefix "WeaponGrenadeAttr", prefix "WeaponStickAttr", prefix "WeaponLaserAttr",             \
        prefix "WeaponRPGAttr", prefix "WeaponBoxingAttr"

// Hero 2 with weapon 3 is entry 2 * 8 + 3 = 19, "ramboWeaponGrenadeAttr".
const char* const RoleWeaponTable[HERO_COUNT * WEAPON_COUNT] = {
    ZOMBIE_HERO_WEAPONS("Li_Ong"), ZOMBIE_HERO_WEAPONS("babyDoll"), ZOMBIE_HERO_WEAPONS("rambo"),
    ZOMBIE_HERO_WEAPONS("altuve"), ZOMBIE_HERO_WEAPONS("cammy"),    ZOMBIE_HERO_WEAPONS("tyant"),
};
#undef ZOMBIE_HERO_WEAPONS

#define ZOMBIE_HERO_ANIMATIONS(atlas)                                                               \
    atlas "_no_pistol", atlas "_no_m4", atlas "_no_sword", atlas "_no_generade", atlas "_no_stick", \
        atlas "_no_laser", atlas "_no_rpg"

// The macro yields seven names, so the eighth of each row is written out. Without the filler the
// rows of later heroes would shift: hero 1 must start at entry 8, and hero 5 with weapon 7 is
// entry 47, "tyant_no_boxing".
const char* const RoleTable[HERO_COUNT * WEAPON_COUNT] = {
    ZOMBIE_HERO_ANIMATIONS("lion"),   "Tyant_NULL", ZOMBIE_HERO_ANIMATIONS("baby_doll"), "Tyant_NULL",
    ZOMBIE_HERO_ANIMATIONS("rambo"),  "Tyant_NULL", ZOMBIE_HERO_ANIMATIONS("altuve"),    "Tyant_NULL",
    ZOMBIE_HERO_ANIMATIONS("cammy"),  "Tyant_NULL", ZOMBIE_HERO_ANIMATIONS("tyant"),     "tyant_no_boxing",
};
#undef ZOMBIE_HERO_ANIMATIONS

// Weapon 4 at tier 1 is entry 13, "stick_UI_lv2.png". Laser and RPG repeat one frame for all three
// tiers, which keeps the index formula free of special cases.
const char* const WeaponTable[WEAPON_COUNT * 3] = {
    "pistol_UI.png",      "pistol_UI_lv2.png",      "pistol_UI_lv3.png",
    "m4_UI.png",          "m4_UI_lv2.png",          "m4_UI_lv3.png",
    "sword_japan_UI.png", "sword_japan_UI_lv2.png", "sword_japan_UI_lv3.png",
    "grenades_UI.png",    "grenades_UI_lv2.png",    "grenades_UI_lv3.png",
    "stick_UI.png",       "stick_UI_lv2.png",       "stick_UI_lv3.png",
    "laser_gun_UI.png",   "laser_gun_UI.png",       "laser_gun_UI.png",
    "rpg_UI.png",         "rpg_UI.png",             "rpg_UI.png",
    "claws_UI.png",       "claws_UI_lv2.png",       "claws_UI_lv3.png",
};

// The order is that of the heroes, not of the weapons: hero 1 has the sword icon although the
// sword is weapon 2.
const char* const RoleSkillIconTable[HERO_COUNT] = {"skill_pistol.png", "skill_sword.png",   "skill_m4.png",
                                                    "skill_stick.png",  "skill_grenade.png", "skill_shield.png"};

const char* const ZombieTable[ZOMBIE_KIND_COUNT] = {
    "zombie",       "fat_zombie",    "lady_zombie",     "dog_zombie",  "nurse_zombie",    "bomb_zombie",
    "dr_zombie",    "clown_zombie",  "prisoner_zombie", "armor_zombie", "armor_zombie_01", "zombie_up",
};

bool isReachableHeroWeapon(int hero, int weapon)
{
    if (hero < 0 || hero >= HERO_COUNT || weapon < 0 || weapon >= WEAPON_COUNT)
        return false;
    // Hero 5 may hold all eight weapons, the other heroes only 0 to 6.
    return weapon != BOXING_WEAPON || hero == BOXING_HERO;
}

// A bad index falls back to 0 instead of the nearest end: 9 gives 0, not 5.
int clampHeroIndex(int hero) { return hero >= 0 && hero < HERO_COUNT ? hero : 0; }

int clampHeroWeapon(int hero, int weapon, int specialWeapon)
{
    hero = clampHeroIndex(hero);
    if (isReachableHeroWeapon(hero, weapon))
        return weapon;
    // The special weapon is tested too, because heroSpecialWeaponId gives -1 when its read fails;
    // the last resort is weapon 0, which every hero can hold.
    return isReachableHeroWeapon(hero, specialWeapon) ? specialWeapon : 0;
}

int clampWeaponUpdateLevel(int level) { return std::clamp(level, 0, WEAPON_UPDATE_LEVEL_MAX); }

// Integer division makes the tiers: levels 0-9 give 0, 10-19 give 1, 20-29 give 2. With the
// present constants the outer clamp changes nothing; it keeps the icon index valid if the maximum
// level is raised.
int weaponTier(int updateLevel) { return std::clamp(clampWeaponUpdateLevel(updateLevel) / WEAPON_UPDATE_INDEX, 0, 2); }

int clampHeroLevel(int level) { return std::clamp(level, 1, HERO_LEVEL_MAX); }

int clampSkillLevel(int level) { return std::clamp(level, 0, SKILL_LEVEL_MAX); }

std::string skillTableName(int hero, int level)
{
    // Hero 2 at level 7 gives "skill_205", and hero 0 at level 3 gives "skill_3", without padding.
    return "skill_" + std::to_string(clampHeroIndex(hero) * 100 + std::clamp(level, 0, SKILL_LEVEL_MAX + 1));
}

std::string tollGateTableName(int gateIndex)
{
    // The special gate has to bypass the clamp, which would otherwise turn 999 into 29. Any other
    // index ends at the nearest gate: 40 gives "tollGate29", -3 gives "tollGate0".
    if (gateIndex != SPECIAL_GATE_INDEX)
        gateIndex = std::clamp(gateIndex, 0, GATE_COUNT - 1);
    return "tollGate" + std::to_string(gateIndex);
}
