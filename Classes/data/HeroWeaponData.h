#ifndef ZOMBIE_HEROWEAPONDATA_H
#define ZOMBIE_HEROWEAPONDATA_H

// Records of heroes, weapons, weapon upgrades, skills and hero unlocks, copied from the Lua tables.
// Each reader overwrites its record; the record describes whatever was loaded last.

#include "data/GameDataTables.h"
#include "data/PlayerRecord.h"
#include "saves/ShopWeaponItem.h"

#include <cstdint>
#include <string>

struct WeaponUpdateAttr {
    int32_t weaponUpdateId;
    int32_t weaponUpdateLevel;  // the weapon's level after this step
    int32_t weaponUpdateNextId;
    int32_t needGoldMaterial;
    int32_t needGoldMaterialNum;
    int32_t needSilverMaterial;
    int32_t needSilverMaterialNum;
    int32_t needCopperMaterial;
    int32_t needCooperMaterialNum;
    int32_t needDrawingMaterial;  // blueprint material id 9-20
    int32_t needDrawingMaterialNum;
    char weaponUpdateDesc[128];
};

struct SkillAttr {
    int32_t skillId;
    char skillName[64];
    int32_t skillType;
    int32_t skillLevel;
    float parameter0;
    int32_t parameter1;
    int32_t parameter2;
    int32_t matchingWeaponId;
    int32_t continueTime;  // ms
    int32_t coldTime;
    float updatePrice;  // gold to reach the next level
    char skillDesc[512];
};

struct RoleUpgradeInfo {
    int32_t roleUpgradeCurId;
    int32_t roleUpgradeCurLevel;
    int32_t roleUpgradeNextLevel;
    int32_t roleUpgradePrice;
};

/// One hero card of the heroes screen.
struct _RoleOrderInfo {
    char name[64];
    char skillCaption[64];
    int32_t playerLevel;
    float playerMaxLife;
    float playerAttackValue;
    float playerDefenceValue;
    int32_t playerSpecialWeaponID;
    int32_t playerSkillId;
    int32_t playerAttackGrowth;
    int32_t playerDefenceGrowth;
    int32_t playerLifeGrowth;
    char skillName[64];
    int32_t skillLevel;  // the hero's saved skill level
    int32_t roleCurrentId;
    int32_t roleGateOpen;
    int32_t roleGateOpenNum;
    int32_t roleWeaponOpen;
    int32_t roleWeaponOpenId;
    int32_t roleWeaponOpenLevel;
    int32_t roleOtherRoleOpen;
    int32_t roleOtherRoleOpenId;
    int32_t roleOtherRoleOpenLevel;
    int32_t roleCurrencyOpen;
    int32_t roleCurrencyOpenType;
    int32_t roleCurrencyOpenNum;
    int32_t roleArchieveOpen;
    int32_t roleArchieveOpenId;
    char roleGateOpenDesc[128];
    char roleWeaponOpenDesc[128];
    char roleOtherRoleOpenDesc[128];
    char roleCurrencyOpenDesc[128];
    char roleArchieveOpenDesc[128];
};

extern WeaponUpdateAttr weaponUpdateAttr;
extern SkillAttr skillAttr;
extern RoleUpgradeInfo m_RoleUpgrade;
extern _RoleOrderInfo m_RoleOrderSystem[HERO_COUNT];

// Ammunition and damage of each weapon at its saved upgrade level.
extern int32_t weaponBulletCapacityItemMax[WEAPON_COUNT];
extern int32_t weaponBulletCapacityItemNum[WEAPON_COUNT];
extern int32_t weaponBulletPerItemPrice[WEAPON_COUNT];
extern int32_t weaponAttackValue[WEAPON_COUNT];

/// Hero attribute block of the hero record from `name` (a `PlayerAttrTable` entry).
void initPlayerLuaData(std::string name);
/// Weapon attribute block from `name` (a `RoleWeaponNormalTable` entry).
void weaponNormalAttrLuaData(std::string name);
/// Hit-frame block from the full table name (see heroWeaponFrameTableName).
void initPlayerWeaponLuaData(std::string name);
/// `RoleWeaponTable`[hero * 8 + weapon] + "0", with the pair made reachable first.
std::string heroWeaponFrameTableName(int hero, int weapon);

/// The four ammunition and damage tables at `weapon`, from the weapon's saved upgrade level.
void readWeaponBulletCapacityData(int weapon);
void readWeaponBulletCapacityData(int weapon, int updateLevel);

/// Upgrade step `prefix` + level (level kept within 0-29).
void initWeaponUpdateData(std::string prefix, int level);
void initSkillData(const char* name);
/// Nothing for level 30 or more; otherwise "roleUpgrade<hero>_<level>". False (with a log line) when
/// that table is missing: the step then reads as 0.
bool initRoleUpgradeData(int hero, int level);
/// Hero card `hero` of `m_RoleOrderSystem`.
void initShopRoleNormalData(int hero);
void initShopRoleNormalData(int hero, int savedSkillLevel);

/// Shop entry of `weapon` from its attribute table, texts translated. False (with a log line) when
/// the table is missing: the entry is then partly or wholly zero.
bool readShopWeaponItem(_shopWeaponItem& item, int weapon);

/// The hero's own weapon index, read from his attribute table; -1 (with a log line) when it is broken.
int heroSpecialWeaponId(int hero);
/// The hero's life for a battle: his table's life plus his saved life bonus. A damaged save can make
/// that sum 0 or less, and he would start dead; then he gets his table's (level-1) life, with a log
/// line. Never below 1, and never so large that the battle's float copy of it leaves the int32 range.
int32_t heroBattleMaxLife(int hero, int32_t tableLife, int32_t savedLifeBonus);

/// Skill kind of the current hero, from his special weapon.
int obtainCurrentSkillType();

#endif
