#ifndef ZOMBIE_GAMEDATATABLES_H
#define ZOMBIE_GAMEDATATABLES_H

// Names of the configuration tables that the code builds from indices, and the index rules that
// keep values read from save files from naming a table that does not exist.

#include <string>

constexpr int HERO_COUNT = 6;
constexpr int WEAPON_COUNT = 8;
constexpr int ZOMBIE_KIND_COUNT = 12;
constexpr int GATE_COUNT = 30;
constexpr int SPECIAL_GATE_INDEX = 999;
constexpr int WEAPON_UPDATE_INDEX = 10;    // upgrade levels per icon tier
constexpr int WEAPON_UPDATE_LEVEL_MAX = 29;
constexpr int HERO_LEVEL_MAX = 29;         // no level-up beyond 29 -> 30
constexpr int SKILL_LEVEL_MAX = 4;         // highest saved skill level; tables go one further
// Saved attack, defence and life bonuses: far above what level-ups give, low enough that adding one
// to a table value can never overflow.
constexpr int HERO_BONUS_MAX = 1000000;
constexpr int BOXING_WEAPON = 7;
constexpr int BOXING_HERO = 5;

/// Hero index -> script that holds the hero's animation tables.
extern const char* const RoleCommonLuaTable[HERO_COUNT];
/// Hero index -> attribute table ("playerAttrRoleA0" ...).
extern const char* const PlayerAttrTable[HERO_COUNT];
/// Hero index -> atlas base name of the hero's skeletons.
extern const char* const RoleTableAtlasName[HERO_COUNT];
/// Weapon index -> attribute and price table.
extern const char* const RoleWeaponNormalTable[WEAPON_COUNT];
/// Weapon index -> prefix of the upgrade-step tables (prefix + level).
extern const char* const WeaponUpdateLevelTable[WEAPON_COUNT];
/// hero * 8 + weapon -> hit-frame table, read with "0" appended.
extern const char* const RoleWeaponTable[HERO_COUNT * WEAPON_COUNT];
/// hero * 8 + weapon -> hero animation table, also the body skeleton "spineAnimate/<name>.json".
/// "<atlas>_no_<weapon word>"; weapon 7 exists only for hero 5, the others hold "Tyant_NULL".
extern const char* const RoleTable[HERO_COUNT * WEAPON_COUNT];
/// weapon * 3 + tier -> weapon icon frame.
extern const char* const WeaponTable[WEAPON_COUNT * 3];
/// The skill icon of each hero (the HUD's skill charge).
extern const char* const RoleSkillIconTable[HERO_COUNT];
/// Zombie kind -> animation table in "lua/enemy_doll.lua", also the skeleton base name.
extern const char* const ZombieTable[ZOMBIE_KIND_COUNT];

/// True when hero `hero` can hold weapon `weapon` (the claws are hero 5's alone).
bool isReachableHeroWeapon(int hero, int weapon);

/// Saved hero index made safe: anything outside 0-5 is hero 0.
int clampHeroIndex(int hero);
/// Saved weapon made safe for `hero`: outside 0-7, or the claws for a hero other than 5, gives
/// `specialWeapon` (the hero's own weapon).
int clampHeroWeapon(int hero, int weapon, int specialWeapon);
/// Upgrade level 0-29 and its icon tier 0-2.
int clampWeaponUpdateLevel(int level);
int weaponTier(int updateLevel);
int clampHeroLevel(int level);   // 1-29
int clampSkillLevel(int level);  // 0-4

/// "skill_" + (hero * 100 + level), level clamped to the tables that exist (0-5).
std::string skillTableName(int hero, int level);
/// "tollGate" + index, for 0-29 and 999.
std::string tollGateTableName(int gateIndex);

#endif
