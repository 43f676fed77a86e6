/*
 * Copies hero, weapon, skill and shop values from Lua tables into plain records that other code
 * reads. A reader typically clears its target, opens a table by name inside ELuna::guardedRead and
 * copies it key by key, passing display texts through ReadString where the record needs the final
 * wording. Three readers fill separate parts of the current player record, the others fill
 * globals, a record of the caller or a return value. The global records are shared, so a new read
 * replaces the previous result. Indices are clamped or tested before they select a table name.
 */
#include "data/HeroWeaponData.h"

#include "data/GameProgressView.h"
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"
#include "ZombileTools/TextTools.h"

#include "zge/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>

using ELuna::LuaTable;

// The next three hold one result at a time: read the values out before asking for another weapon
// step, skill or hero step.
WeaponUpdateAttr weaponUpdateAttr;
SkillAttr skillAttr;
RoleUpgradeInfo m_RoleUpgrade;
_RoleOrderInfo m_RoleOrderSystem[HERO_COUNT];
_shopWeaponItem m_datas[SHOP_WEAPON_COUNT];

// Four parallel arrays with the weapon as index, filled together by readWeaponBulletCapacityData.
// A weapon that was never read stands at 0 in all of them.
int32_t weaponBulletCapacityItemMax[WEAPON_COUNT];
int32_t weaponBulletCapacityItemNum[WEAPON_COUNT];
int32_t weaponBulletPerItemPrice[WEAPON_COUNT];
int32_t weaponAttackValue[WEAPON_COUNT];

namespace {

std::string tr(const std::string& key) { return ReadString::getInstance()->parse(key); }

std::string formatKey(const char* family, int number) { return family + std::to_string(number); }

lua_State* dataState(const char* file) { return LuaDataMgr::getInstance()->getL(file); }

} // namespace

void initPlayerLuaData(std::string name)
{
    // The reference covers only the hero part of the player record, so the reset below leaves the
    // weapon attributes and hit frames in the same record alone.
    PlayerHeroAttr& hero = currentPlayerRecord();
    hero = PlayerHeroAttr();
    ELuna::guardedRead("hero record", "his attributes read as 0", [&] {
        LuaTable role(dataState("lua/playerAttrContainer.lua"), name.c_str());
        role.lenient();
        // The attributes lie one level down, in the table under the key "playerId", not in the
        // table called `name`.
        LuaTable t = role.get<LuaTable>("playerId");
        PlayerHeroAttr& p = currentPlayerRecord();
        p.playerImageId = t.get<int>("playerImageId");
        QD_copyText(p.playerName, t.get<std::string>("playerName"));
        p.playerLevel = t.get<int>("playerLevel");
        p.playerExp = t.get<int>("playerExp");
        p.playerMaxLife = t.get<int>("playerMaxLife");
        p.playerDefenceValue = t.get<int>("playerDefenceValue");
        p.playerAttackValue = t.get<int>("playerAttackValue");
        p.playerSpeed = static_cast<float>(t.get<int>("playerSpeed"));
        p.playerLifeGrowth = t.get<int>("playerLifeGrowth");
        p.playerDefenceGrowth = t.get<int>("playerDefenceGrowth");
        p.playerAttackGrowth = t.get<int>("playerAttackGrowth");
        p.playerDefaultWeaponId = t.get<int>("playerDefaultWeaponId");
        p.playerPrice = static_cast<float>(t.get<int>("playerPrice"));
        p.playerSpecialWeaponID = t.get<int>("playerSpecialWeaponID");
        p.playerSpecialWeaponContinueTime = t.get<int>("playerSpecialWeaponContinueTime");
        p.playerSkillId = t.get<int>("playerSkillId");
        t.releaseRef();
        role.releaseRef();
    });
}

void weaponNormalAttrLuaData(std::string name)
{
    // Only the weapon attribute part is reset, so changing the weapon does not disturb the hero
    // attributes loaded by initPlayerLuaData.
    PlayerWeaponAttr& weapon = currentPlayerRecord();
    weapon = PlayerWeaponAttr();
    ELuna::guardedRead("weapon record", "its attributes read as 0", [&] {
        LuaTable t(dataState("lua/weaponNormal.lua"), name.c_str());
        t.lenient();
        PlayerWeaponAttr& w = currentPlayerRecord();
        w.weaponImageId = t.get<int>("weaponImageId");
        // The name is stored exactly as the table has it; readShopWeaponItem passes the same key
        // through the translation.
        QD_copyText(w.weaponName, t.get<std::string>("weaponName"));
        w.weaponAttackValue = t.get<int>("weaponAttackValue");
        w.weaponBulletCapacity = t.get<int>("weaponBulletCapacity");
        w.weaponAttackSpeed = t.get<int>("weaponAttackSpeed");
        w.weaponAttackSpace = t.get<int>("weaponAttackSpace");
        w.weaponHurtValue = t.get<int>("weaponHurtValue");
        w.weaponPerBulletPrice = t.get<int>("weaponPerBulletPrice");
        w.weaponPrice = t.get<int>("weaponPrice");
        w.weaponLevel = t.get<int>("weaponLevel");
        w.weaponUpDatePrice = t.get<int>("weaponUpDatePrice");
        w.weaponBulletUpdateCapacityAdd = t.get<int>("weaponBulletUpdateCapacityAdd");
        w.weaponAttackUpdateAdd = t.get<int>("weaponAttackUpdateAdd");
        w.weaponShotSpeedUpdateAdd = t.get<int>("weaponShotSpeedUpdateAdd");
        w.weaponSkillOwnLevel = t.get<int>("weaponSkillOwnLevel");
        t.releaseRef();
    });
}

void initPlayerWeaponLuaData(std::string name)
{
    // Resets only the hit frames. The frames of the previous weapon must not remain when the new
    // table cannot be read.
    PlayerWeaponFrames& frames = currentPlayerRecord();
    frames = PlayerWeaponFrames();
    ELuna::guardedRead("weapon frames", "no hit frames", [&] {
        // `name` is a table name of the kind heroWeaponFrameTableName builds, with the frames
        // nested under "weaponId".
        LuaTable outer(dataState("lua/weaponAttrContainer.lua"), name.c_str());
        outer.lenient();
        LuaTable t = outer.get<LuaTable>("weaponId");
        PlayerWeaponFrames& f = currentPlayerRecord();
        f.weaponDisturbFrame = t.get<int>("weaponDisturbFrame");
        f.weaponCollisionFrame = t.get<int>("weaponCollisionFrame");
        f.weaponDisturbFrame0 = t.get<int>("weaponDisturbFrame0");
        f.weaponCollisionFrame0 = t.get<int>("weaponCollisionFrame0");
        f.weaponDisturbFrame1 = t.get<int>("weaponDisturbFrame1");
        f.weaponCollisionFrame1 = t.get<int>("weaponCollisionFrame1");
        f.weaponSkillDisturbFrame = t.get<int>("weaponSkillDisturbFrame");
        f.weaponSkillCollisionFrame = t.get<int>("weaponSkillCollisionFrame");
        f.weaponSkillDisturbFrame0 = t.get<int>("weaponSkillDisturbFrame0");
        f.weaponSkillCollisionFrame0 = t.get<int>("weaponSkillCollisionFrame0");
        f.weaponSkillDisturbFrame1 = t.get<int>("weaponSkillDisturbFrame1");
        f.weaponSkillCollisionFrame1 = t.get<int>("weaponSkillCollisionFrame1");
        t.releaseRef();
        outer.releaseRef();
    });
}

int heroSpecialWeaponId(int hero)
{
    // The -1 survives a failed read, and clampHeroWeapon then rejects it and settles on weapon 0.
    // The value goes into a local variable, so asking about another hero leaves the current player
    // record unchanged.
    int weapon = -1;
    ELuna::guardedRead("hero record", "he has no special weapon (-1)", [&] {
        LuaTable role(dataState("lua/playerAttrContainer.lua"), PlayerAttrTable[clampHeroIndex(hero)]);
        LuaTable t = role.get<LuaTable>("playerId");
        weapon = t.get<int>("playerSpecialWeaponID");
    });
    return weapon;
}

int32_t heroBattleMaxLife(int hero, int32_t tableLife, int32_t savedLifeBonus)
{
    // The battle keeps the life as a float too: stay where float and int32 agree exactly.
    constexpr int64_t kLifeMax = std::numeric_limits<int32_t>::max() - 127;
    // The sum is taken in 64 bits because two large int32 values would overflow: 2000000000 +
    // 1000000000 stays 3000000000 here and is then cut to 2147483520. That limit is the largest
    // float below 2^31, where floats lie 128 apart; a life of 2147483647 would round up to
    // 2147483648 as a float and no longer fit an int32.
    const int64_t sum = int64_t{tableLife} + savedLifeBonus;
    if (sum > 0)
        return static_cast<int32_t>(std::min(sum, kLifeMax));
    // A broken table must not start him dead either.
    const int32_t life = std::max<int32_t>(tableLife, 1);
    // Reached when the sum is zero or negative. A table life of 300 with a bonus of -500 gives
    // 300, the bonus being dropped whole; a table life of -5 with a bonus of 0 gives 1.
    zge::logError("hero %d: life %d + saved bonus %d is not positive; he starts with his level-1 life %d", hero,
                  tableLife, savedLifeBonus, life);
    return life;
}

std::string heroWeaponFrameTableName(int hero, int weapon)
{
    // The hero is clamped first because the index below and the special weapon lookup must both
    // refer to the same valid hero.
    hero = clampHeroIndex(hero);
    // The extra Lua read for the special weapon happens only when the weapon is not allowed. Hero
    // 0 with weapon 7 gets his special weapon, or weapon 0 if that lookup fails, which gives
    // "Li_OngWeaponPistolAttr0".
    if (!isReachableHeroWeapon(hero, weapon))
        weapon = clampHeroWeapon(hero, weapon, heroSpecialWeaponId(hero));
    return std::string(RoleWeaponTable[hero * WEAPON_COUNT + weapon]) + "0";
}

// Takes the saved upgrade level from the progress view, which answers 0 while no hook is set, so
// the weapon then gets its base values.
void readWeaponBulletCapacityData(int weapon) { readWeaponBulletCapacityData(weapon, progressWeaponUpdateLevel(weapon)); }

void readWeaponBulletCapacityData(int weapon, int updateLevel)
{
    // Tested before the arrays are touched, since the index is used for writing; a bad weapon
    // changes nothing.
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return;
    int level = clampWeaponUpdateLevel(updateLevel);
    // Cleared before the read so that a failure leaves zeros and not the numbers of an earlier
    // level.
    weaponBulletCapacityItemMax[weapon] = 0;
    weaponBulletCapacityItemNum[weapon] = 0;
    weaponBulletPerItemPrice[weapon] = 0;
    weaponAttackValue[weapon] = 0;
    ELuna::guardedRead("weapon ammunition", "the weapon has no bullets and no damage", [&] {
        LuaTable t(dataState("lua/weaponNormal.lua"), RoleWeaponNormalTable[weapon]);
        t.lenient();
        // Each read saturates, but a base plus a per-level step can still overflow: add in 64 bits.
        auto grown = [&](const char* base, const char* step) {
            // A base of 30 with a step of 5 gives 30 at level 0 and 80 at level 10. The level is
            // at most 29, so even the largest int32 step fits easily in 64 bits before the result
            // is clamped back.
            const int64_t v = int64_t{t.get<int>(base)} + int64_t{t.get<int>(step)} * level;
            return static_cast<int>(
                std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        };
        int capacity = grown("weaponBulletCapacity", "weaponBulletUpdateCapacityAdd");
        weaponBulletCapacityItemMax[weapon] = capacity;
        weaponBulletCapacityItemNum[weapon] = capacity; // the magazine starts full
        // The price per bullet is taken as it stands; only capacity and attack grow with the
        // level.
        weaponBulletPerItemPrice[weapon] = t.get<int>("weaponPerBulletPrice");
        weaponAttackValue[weapon] = grown("weaponAttackValue", "weaponAttackUpdateAdd");
        t.releaseRef();
    });
}

void initWeaponUpdateData(std::string prefix, int level)
{
    ELuna::guardedRead("weapon upgrade", "the step reads as 0", [&] {
        // Clearing by memset is right only while the record stays plain data with fixed character
        // arrays. A std::string member would be corrupted by it; the same holds for the other
        // records cleared this way below.
        std::memset(&weaponUpdateAttr, 0, sizeof weaponUpdateAttr);
        // The clamp keeps the name within levels 0 to 29: "rpg" with level 35 opens "rpg29".
        std::string name = prefix + std::to_string(clampWeaponUpdateLevel(level));
        LuaTable t(dataState("lua/weaponUpdate.lua"), name.c_str());
        WeaponUpdateAttr& u = weaponUpdateAttr;
        u.weaponUpdateId = t.get<int>("weaponUpdateId");
        u.weaponUpdateLevel = t.get<int>("weaponUpdateLevel");
        u.weaponUpdateNextId = t.get<int>("weaponUpdateNextId");
        u.needGoldMaterial = t.get<int>("needGoldMaterial");
        u.needGoldMaterialNum = t.get<int>("needGoldMaterialNum");
        u.needSilverMaterial = t.get<int>("needSilverMaterial");
        u.needSilverMaterialNum = t.get<int>("needSilverMaterialNum");
        u.needCopperMaterial = t.get<int>("needCopperMaterial");
        u.needCooperMaterialNum = t.get<int>("needCooperMaterialNum");
        u.needDrawingMaterial = t.get<int>("needDrawingMaterial");
        u.needDrawingMaterialNum = t.get<int>("needDrawingMaterialNum");
        // The table holds a text key. The record gets its own copy of the text that ReadString
        // returns at this moment, so a later change of the texts needs a new read.
        QD_copyText(u.weaponUpdateDesc, tr(t.get<std::string>("weaponUpdateDesc")));
        t.releaseRef();
    });
}

void initSkillData(const char* name)
{
    const bool read = ELuna::guardedRead("skill", "the skill reads as 0", [&] {
        // Runs before the table is opened, so nothing of the previous skill mixes with this one.
        std::memset(&skillAttr, 0, sizeof skillAttr);
        LuaTable t(dataState("lua/skill.lua"), name);
        SkillAttr& s = skillAttr;
        s.skillId = t.get<int>("skillId");
        QD_copyText(s.skillName, tr(t.get<std::string>("skillName")));
        s.skillType = t.get<int>("skillType");
        s.skillLevel = t.get<int>("skillLevel");
        s.parameter0 = t.get<float>("parameter0");
        s.parameter1 = t.get<int>("parameter1");
        s.parameter2 = t.get<int>("parameter2");
        s.matchingWeaponId = t.get<int>("matchingWeaponId");
        s.continueTime = t.get<int>("continueTime");
        s.coldTime = t.get<int>("coldTime");
        s.updatePrice = t.get<float>("updatePrice");
        QD_copyText(s.skillDesc, tr(t.get<std::string>("skillDesc")));
        t.releaseRef();
    });
    // Clears a second time because a read can fail after some fields are filled, and a half-read
    // skill would pair its id with zeros for the rest.
    if (!read)
        std::memset(&skillAttr, 0, sizeof skillAttr);
}

bool initRoleUpgradeData(int hero, int level)
{
    const bool read = ELuna::guardedRead("hero level-up", "the step reads as 0", [&] {
        // The return leaves only the lambda, and it comes before the clear, so for a level above
        // 29 m_RoleUpgrade keeps the step it held before.
        if (level > HERO_LEVEL_MAX)
            return; // there is no level-up beyond 29 -> 30
        std::memset(&m_RoleUpgrade, 0, sizeof m_RoleUpgrade);
        // Hero 3 at level 0 opens "roleUpgrade3_1", since levels start at 1; a hero index out of
        // range reads the steps of hero 0.
        std::string name =
            "roleUpgrade" + std::to_string(clampHeroIndex(hero)) + "_" + std::to_string(clampHeroLevel(level));
        LuaTable t(dataState("lua/roleUpgrade.lua"), name.c_str());
        m_RoleUpgrade.roleUpgradeCurId = t.get<int>("roleUpgradeCurId");
        m_RoleUpgrade.roleUpgradeCurLevel = t.get<int>("roleUpgradeCurLevel");
        m_RoleUpgrade.roleUpgradeNextLevel = t.get<int>("roleUpgradeNextLevel");
        m_RoleUpgrade.roleUpgradePrice = t.get<int>("roleUpgradePrice");
        t.releaseRef();
    });
    // A step that failed halfway is wiped, so that a price of one step is never left beside the
    // levels of another.
    if (!read)
        std::memset(&m_RoleUpgrade, 0, sizeof m_RoleUpgrade);
    // A zeroed step would look like a free level-up with price 0, so the result tells the caller
    // whether the numbers can be used.
    return read;
}

// Uses the skill level of the saved progress; the other overload serves callers that already hold
// that level.
void initShopRoleNormalData(int hero) { initShopRoleNormalData(hero, progressHeroSkillLevel(hero)); }

void initShopRoleNormalData(int hero, int savedSkillLevel)
{
    ELuna::guardedRead("hero card", "the card keeps what was read", [&] {
        // Only the lambda ends here, and no card is cleared. Unlike the player readers, this one
        // does not replace a bad hero with hero 0, whose card would otherwise be rewritten.
        if (hero < 0 || hero >= HERO_COUNT)
            return;
        _RoleOrderInfo& r = m_RoleOrderSystem[hero];
        std::memset(&r, 0, sizeof r);
        // One state serves all three blocks. The skill and roleOpenMatch tables are looked up in
        // it by name alone, so they must be reachable from the state obtained for this file.
        lua_State* L = dataState("lua/playerAttrContainer.lua");
        {
            LuaTable role(L, PlayerAttrTable[hero]);
            LuaTable t = role.get<LuaTable>("playerId");
            // The captions do not come from the attribute table; their text keys are built from
            // the hero index, such as "role_name2" and "role_skill2".
            QD_copyText(r.name, tr(formatKey("role_name", hero)));
            QD_copyText(r.skillCaption, tr(formatKey("role_skill", hero)));
            r.playerLevel = t.get<int>("playerLevel");
            r.playerMaxLife = t.get<float>("playerMaxLife");
            r.playerAttackValue = t.get<float>("playerAttackValue");
            r.playerDefenceValue = t.get<float>("playerDefenceValue");
            r.playerSpecialWeaponID = t.get<int>("playerSpecialWeaponID");
            r.playerSkillId = t.get<int>("playerSkillId");
            r.playerAttackGrowth = t.get<int>("playerAttackGrowth");
            r.playerDefenceGrowth = t.get<int>("playerDefenceGrowth");
            r.playerLifeGrowth = t.get<int>("playerLifeGrowth");
        }
        {
            // Depends on playerSkillId from the block above, so the two blocks cannot change
            // places. The id already combines hero and level, so it is appended unchanged.
            std::string skillName = "skill_" + std::to_string(r.playerSkillId);
            LuaTable skill(L, skillName.c_str());
            // The name key ignores the level: hero 2 uses "skill_name200" whatever his skill level
            // is.
            QD_copyText(r.skillName, tr(formatKey("skill_name", hero * 100)));
            skill.get<int>("skillLevel"); // read, as the table must have it, but the saved level counts
            // Limited to 0-4, so a saved 9 shows as 4.
            r.skillLevel = clampSkillLevel(savedSkillLevel);
        }
        {
            // Stores the five groups of opening values (gate, weapon, other role, currency,
            // archieve), each with a translated description. Nothing is compared with the player's
            // progress here; that is left to the user of the card.
            std::string openName = "roleOpenMatch_" + std::to_string(hero);
            LuaTable t(L, openName.c_str());
            r.roleCurrentId = t.get<int>("roleCurrentId");
            r.roleGateOpen = t.get<int>("roleGateOpen");
            r.roleGateOpenNum = t.get<int>("roleGateOpenNum");
            r.roleWeaponOpen = t.get<int>("roleWeaponOpen");
            r.roleWeaponOpenId = t.get<int>("roleWeaponOpenId");
            r.roleWeaponOpenLevel = t.get<int>("roleWeaponOpenLevel");
            r.roleOtherRoleOpen = t.get<int>("roleOtherRoleOpen");
            r.roleOtherRoleOpenId = t.get<int>("roleOtherRoleOpenId");
            r.roleOtherRoleOpenLevel = t.get<int>("roleOtherRoleOpenLevel");
            r.roleCurrencyOpen = t.get<int>("roleCurrencyOpen");
            r.roleCurrencyOpenType = t.get<int>("roleCurrencyOpenType");
            r.roleCurrencyOpenNum = t.get<int>("roleCurrencyOpenNum");
            r.roleArchieveOpen = t.get<int>("roleArchieveOpen");
            r.roleArchieveOpenId = t.get<int>("roleArchieveOpenId");
            QD_copyText(r.roleGateOpenDesc, tr(t.get<std::string>("roleGateOpenDesc")));
            QD_copyText(r.roleWeaponOpenDesc, tr(t.get<std::string>("roleWeaponOpenDesc")));
            QD_copyText(r.roleOtherRoleOpenDesc, tr(t.get<std::string>("roleOtherRoleOpenDesc")));
            QD_copyText(r.roleCurrencyOpenDesc, tr(t.get<std::string>("roleCurrencyOpenDesc")));
            QD_copyText(r.roleArchieveOpenDesc, tr(t.get<std::string>("roleArchieveOpenDesc")));
        }
    });
}

bool readShopWeaponItem(_shopWeaponItem& item, int weapon)
{
    return ELuna::guardedRead("weapon shop entry", "the entry keeps what was read", [&] {
        // The test stands before the clear, so a bad weapon leaves the caller's item untouched and
        // never indexes past the name table.
        if (weapon < 0 || weapon >= WEAPON_COUNT)
            return;
        std::memset(&item, 0, sizeof item);
        LuaTable t(dataState("lua/weaponNormal.lua"), RoleWeaponNormalTable[weapon]);
        QD_copyText(item.name, tr(t.get<std::string>("weaponName")));
        // These are raw table values without any upgrade level applied; the growth steps are
        // stored beside them, so a user of the item has to add level * step himself.
        item.weaponImageId = t.get<int>("weaponImageId");
        item.weaponBlueDimondCost = t.get<int>("weaponBlueDimondCost");
        item.weaponGoldMoneyCost = t.get<int>("weaponGoldMoneyCost");
        item.weaponBulletCapacity = t.get<int>("weaponBulletCapacity");
        item.weaponShotPowerPertage = t.get<float>("weaponShotPowerPertage");
        item.weaponShotSpeedPertage = t.get<float>("weaponShotSpeedPertage");
        item.weaponBulletCapacityPertage = t.get<float>("weaponBulletCapacityPertage");
        QD_copyText(item.description, tr(t.get<std::string>("weaponDescr")));
        item.weaponLevel = t.get<int>("weaponLevel");
        item.weaponPurchaseParameter = t.get<int>("weaponPurchaseParameter");
        item.weaponShotPowerUpdatePertage = t.get<float>("weaponShotPowerUpdatePertage");
        item.weaponShotSpeedUpdatePertage = t.get<float>("weaponShotSpeedUpdatePertage");
        item.weaponBulletCapacityUpdatePertage = t.get<float>("weaponBulletCapacityUpdatePertage");
        item.weaponAttackUpdateAdd = t.get<int>("weaponAttackUpdateAdd");
        item.weaponBulletUpdateCapacityAdd = t.get<int>("weaponBulletUpdateCapacityAdd");
        item.weaponPurchaseType = t.get<int>("weaponPurchaseType");
        t.releaseRef();
    });
}

int obtainCurrentSkillType()
{
    // The index is the special weapon and the value its skill type. Only 2 and 4 trade places: the
    // sword (2) gives type 4, the stick (4) gives type 2.
    static const int kinds[WEAPON_COUNT] = {0, 1, 4, 3, 2, 5, 6, 7};
    int s = currentPlayerRecord().playerSpecialWeaponID;
    // An id outside 0-7, such as -1, gives 8, which no weapon has. The id comes from the current
    // player record, so initPlayerLuaData has to run for the hero first.
    return s >= 0 && s < WEAPON_COUNT ? kinds[s] : 8;
}
