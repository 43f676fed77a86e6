// Content checks of the configuration tables and the text table: every table the game can reach,
// read through the game's own readers, and the rules that tie the tables together.

#include "devtools/ContentCheck.h"
#include "ZombileTools/GameIds.h"
#include "data/EnemyData.h"
#include "data/LuaDataMgr.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/MetaGameData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"

#include "zge/LuaStack.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

using ELuna::LuaTable;
using FK = FieldKind;

namespace {

// These paths only label problems. Tables are looked up by their global name, so a wrong path here
// would misdirect the reader of the report without making a check fail.
const char* const kHeroFile = "lua/playerAttrContainer.lua";
const char* const kWeaponFile = "lua/weaponNormal.lua";
const char* const kFrameFile = "lua/weaponAttrContainer.lua";
const char* const kDollFile = "lua/enemy_doll.lua";
const char* const kEnemyFile = "lua/enemyAttr.lua";
const char* const kWaveFile = "lua/TollGate.lua";
const char* const kTimeFile = "lua/TollGateTime.lua";
const char* const kDropFile = "lua/dropAttr.lua";
const char* const kGateFile = "lua/gate.lua";
const char* const kGateInitFile = "lua/gateInit.lua";
const char* const kTextFile = "DataJson/userData.json";

std::string num(double v)
{
    // Whole values print without decimals: 21 gives "21", while 0.5 gives "0.500000". The 1e15
    // limit keeps the cast within long long; infinity and NaN fail the test and take the other
    // branch.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

// ---------------------------------------------------------------------------------------------
// Heroes

void checkHeroes(ContentCheckContext& ctx)
{
    // Goes from shape to rules to the game's own reader. A missing table or a field of the wrong
    // type skips the rest for that hero, because the context reads a bad number as 0 and would
    // raise follow-on problems about values nobody wrote.
    for (int h = 0; h < HERO_COUNT; ++h) {
        const std::string name = PlayerAttrTable[h];
        auto t = ctx.table(kHeroFile, name);
        if (!t)
            continue;
        auto p = ctx.sub(kHeroFile, name, *t, "playerId");
        if (!p)
            continue;
        // The label carries the path to the nested table, so the report points at the inner fields
        // and not at the hero's outer table.
        const std::string label = name + ".playerId";
        bool ok = ctx.fields(kHeroFile, label, *p,
                             {{"playerImageId", FK::Number}, {"playerName", FK::String}, {"playerLevel", FK::Number},
                              {"playerExp", FK::Number}, {"playerMaxLife", FK::Number},
                              {"playerDefenceValue", FK::Number}, {"playerAttackValue", FK::Number},
                              {"playerSpeed", FK::Number}, {"playerLifeGrowth", FK::Number},
                              {"playerDefenceGrowth", FK::Number}, {"playerAttackGrowth", FK::Number},
                              {"playerDefaultWeaponId", FK::Number}, {"playerPrice", FK::Number},
                              {"playerSpecialWeaponID", FK::Number}, {"playerSpecialWeaponContinueTime", FK::Number},
                              {"playerSkillId", FK::Number}});
        if (!ok)
            continue;
        ctx.fits(kHeroFile, label, *p, "playerName", 255);
        int skillId = ctx.whole(*p, "playerSkillId");
        // Hero 3 must have 300. checkHeroCards relies on the same arithmetic when it looks for
        // "skill_300" and the text "skill_name300".
        if (skillId != h * 100)
            ctx.problem(kHeroFile, label, "playerSkillId",
                        num(skillId) + ": must be " + num(h * 100) + " (skill tables are named from it)");
        int special = ctx.whole(*p, "playerSpecialWeaponID");
        if (!isReachableHeroWeapon(h, special))
            ctx.problem(kHeroFile, label, "playerSpecialWeaponID",
                        num(special) + " is not a weapon this hero can hold (0-6, or 7 for hero 5)");
        // Zero is refused along with negative values: a hero needs some life to start with.
        if (ctx.number(*p, "playerMaxLife") <= 0)
            ctx.problem(kHeroFile, label, "playerMaxLife", "must be above 0");
        // Handles refer to slots on the Lua stack, so the nested one is released before its
        // parent, and both before the reader does its own work on that stack.
        p.reset();
        t.reset();
        ctx.read(kHeroFile, name, [&] { initPlayerLuaData(name); });
    }
}

void checkHeroCards(ContentCheckContext& ctx)
{
    const char* file = "lua/roleActivate.lua";
    // One card draws on several tables. `readable` collects whether all the pieces tested here are
    // sound, and the shop's reader runs only then; otherwise one missing table would show up again
    // as a reader failure.
    for (int h = 0; h < HERO_COUNT; ++h) {
        const std::string name = "roleOpenMatch_" + std::to_string(h);
        // Tested silently, as the card is not the place to report these two: a missing hero table
        // is checkHeroes' finding.
        bool readable = ctx.hasTable(PlayerAttrTable[h]) && ctx.hasTable("skill_" + std::to_string(h * 100));
        if (auto t = ctx.table(file, name)) {
            bool ok = ctx.fields(file, name, *t,
                                 {{"roleCurrentId", FK::Number}, {"roleGateOpen", FK::Number},
                                  {"roleGateOpenNum", FK::Number}, {"roleWeaponOpen", FK::Number},
                                  {"roleWeaponOpenId", FK::Number}, {"roleWeaponOpenLevel", FK::Number},
                                  {"roleOtherRoleOpen", FK::Number}, {"roleOtherRoleOpenId", FK::Number},
                                  {"roleOtherRoleOpenLevel", FK::Number}, {"roleCurrencyOpen", FK::Number},
                                  {"roleCurrencyOpenType", FK::Number}, {"roleCurrencyOpenNum", FK::Number},
                                  {"roleArchieveOpen", FK::Number}, {"roleArchieveOpenId", FK::Number},
                                  {"roleGateOpenDesc", FK::String}, {"roleWeaponOpenDesc", FK::String},
                                  {"roleOtherRoleOpenDesc", FK::String}, {"roleCurrencyOpenDesc", FK::String},
                                  {"roleArchieveOpenDesc", FK::String}});
            if (ok) {
                // These five fields hold text keys, so the 127-byte limit applies to the text
                // found under the key, not to the key itself.
                for (const char* k : {"roleGateOpenDesc", "roleWeaponOpenDesc", "roleOtherRoleOpenDesc",
                                      "roleCurrencyOpenDesc", "roleArchieveOpenDesc"})
                    ctx.textKey(file, name + "." + k, ctx.text(*t, k), 127);
                // A condition's parameters matter only while its switch is on. With roleGateOpen
                // at 0, a roleGateOpenNum of 99 passes; with 1 it must be an index from 0 to 29,
                // counted from zero.
                if (ctx.number(*t, "roleGateOpen") == 1) {
                    double g = ctx.number(*t, "roleGateOpenNum");
                    if (g < 0 || g >= GATE_COUNT)
                        ctx.problem(file, name, "roleGateOpenNum", num(g) + " is not a level index 0-29");
                }
                // The weapon condition has two active settings, 1 and 2, and both need a weapon
                // index. The other conditions here are tested for 1 alone.
                double wOpen = ctx.number(*t, "roleWeaponOpen");
                if ((wOpen == 1 || wOpen == 2) &&
                    (ctx.number(*t, "roleWeaponOpenId") < 0 || ctx.number(*t, "roleWeaponOpenId") >= WEAPON_COUNT))
                    ctx.problem(file, name, "roleWeaponOpenId", "is not a weapon index 0-7");
                if (ctx.number(*t, "roleOtherRoleOpen") == 1 &&
                    (ctx.number(*t, "roleOtherRoleOpenId") < 0 || ctx.number(*t, "roleOtherRoleOpenId") >= HERO_COUNT))
                    ctx.problem(file, name, "roleOtherRoleOpenId", "is not a hero index 0-5");
                if (ctx.number(*t, "roleCurrencyOpen") == 1) {
                    double type = ctx.number(*t, "roleCurrencyOpenType");
                    if (type != 0 && type != 1)
                        ctx.problem(file, name, "roleCurrencyOpenType", num(type) + ": must be 0 gold or 1 diamonds");
                }
            }
            readable = readable && ok;
        } else {
            readable = false;
        }
        // No table lists these keys: they are put together from the hero's index, hence "code" as
        // the naming file. Hero 2 needs role_name2, role_skill2 and skill_name200.
        for (const std::string& key : {"role_name" + std::to_string(h), "role_skill" + std::to_string(h),
                                       "skill_name" + std::to_string(h * 100)})
            ctx.textKey("code", "hero card " + std::to_string(h), key, 63);
        if (readable)
            ctx.read(file, "hero card " + std::to_string(h), [&] { initShopRoleNormalData(h, 0); });
    }
}

void checkHeroLevels(ContentCheckContext& ctx)
{
    const char* file = "lua/roleUpgrade.lua";
    // One table for each hero and level, starting at level 1: hero 2 at level 5 is
    // "roleUpgrade2_5". A price of 0 is accepted; a negative one would hand out gold.
    for (int h = 0; h < HERO_COUNT; ++h) {
        for (int level = 1; level <= HERO_LEVEL_MAX; ++level) {
            const std::string name = "roleUpgrade" + std::to_string(h) + "_" + std::to_string(level);
            auto t = ctx.table(file, name);
            if (!t)
                continue;
            if (!ctx.fields(file, name, *t,
                            {{"roleUpgradeCurId", FK::Number}, {"roleUpgradeCurLevel", FK::Number},
                             {"roleUpgradeNextLevel", FK::Number}, {"roleUpgradePrice", FK::Number}}))
                continue;
            if (ctx.number(*t, "roleUpgradePrice") < 0)
                ctx.problem(file, name, "roleUpgradePrice", "must not be negative");
            // The handle goes before the reader runs, because the reader finds the table again by
            // hero and level.
            t.reset();
            ctx.read(file, name, [&] { initRoleUpgradeData(h, level); });
        }
    }
}

void checkSkills(ContentCheckContext& ctx)
{
    const char* file = "lua/skill.lua";
    for (int h = 0; h < HERO_COUNT; ++h) {
        // The upper bound is inclusive and one past SKILL_LEVEL_MAX, so a hero needs
        // SKILL_LEVEL_MAX + 2 tables, counting level 0. Raising the constant therefore asks for
        // new tables in the script.
        for (int level = 0; level <= SKILL_LEVEL_MAX + 1; ++level) {
            const std::string name = skillTableName(h, level);
            auto t = ctx.table(file, name);
            if (!t)
                continue;
            bool ok = ctx.fields(file, name, *t,
                                 {{"skillId", FK::Number}, {"skillName", FK::String}, {"skillType", FK::Number},
                                  {"skillLevel", FK::Number}, {"parameter0", FK::Number}, {"parameter1", FK::Number},
                                  {"parameter2", FK::Number}, {"matchingWeaponId", FK::Number},
                                  {"continueTime", FK::Number}, {"coldTime", FK::Number}, {"updatePrice", FK::Number},
                                  {"skillDesc", FK::String}});
            if (!ok)
                continue;
            // Both fields hold text keys. The limits, 63 and 511 bytes, are for the translated
            // text, so a longer translation can fail here with the script unchanged.
            ctx.textKey(file, name + ".skillName", ctx.text(*t, "skillName"), 63);
            ctx.textKey(file, name + ".skillDesc", ctx.text(*t, "skillDesc"), 511);
            if (ctx.number(*t, "continueTime") <= 0)
                ctx.problem(file, name, "continueTime", "must be above 0 ms");
            // The limit is one whole second: 999 ms would leave no second to count, while exactly
            // 1000 passes.
            if (ctx.number(*t, "coldTime") < 1000)
                ctx.problem(file, name, "coldTime", "must be at least 1000 ms (the charge counts whole seconds)");
            t.reset();
            ctx.read(file, name, [&] { initSkillData(name.c_str()); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Weapons

void checkWeapons(ContentCheckContext& ctx)
{
    // Walks the weapons in the order of RoleWeaponNormalTable, whose index is the weapon number
    // used by the hero tables and by the upgrade tables. The rules after the field list compare
    // values that the reader would accept without complaint.
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        const std::string name = RoleWeaponNormalTable[w];
        auto t = ctx.table(kWeaponFile, name);
        if (!t)
            continue;
        bool ok = ctx.fields(
            kWeaponFile, name, *t,
            {{"weaponName", FK::String}, {"weaponDescr", FK::String}, {"weaponImageId", FK::Number},
             {"weaponAttackValue", FK::Number}, {"weaponAttackUpdateAdd", FK::Number},
             {"weaponBulletCapacity", FK::Number}, {"weaponBulletUpdateCapacityAdd", FK::Number},
             {"weaponPerBulletPrice", FK::Number}, {"weaponAttackSpeed", FK::Number},
             {"weaponAttackSpace", FK::Number}, {"weaponHurtValue", FK::Number}, {"weaponPrice", FK::Number},
             {"weaponLevel", FK::Number}, {"weaponUpDatePrice", FK::Number}, {"weaponShotSpeedUpdateAdd", FK::Number},
             {"weaponSkillOwnLevel", FK::Number}, {"weaponBlueDimondCost", FK::Number},
             {"weaponGoldMoneyCost", FK::Number}, {"weaponShotPowerPertage", FK::Number},
             {"weaponShotSpeedPertage", FK::Number}, {"weaponBulletCapacityPertage", FK::Number},
             {"weaponShotPowerUpdatePertage", FK::Number}, {"weaponShotSpeedUpdatePertage", FK::Number},
             {"weaponBulletCapacityUpdatePertage", FK::Number}, {"weaponPurchaseType", FK::Number},
             {"weaponPurchaseParameter", FK::Number}});
        if (!ok)
            continue;
        ctx.fits(kWeaponFile, name, *t, "weaponName", 255);  // the battle copy keeps the key as written
        // The translated name is also kept in a 32-byte field of the main save.
        ctx.textKey(kWeaponFile, name + ".weaponName", ctx.text(*t, "weaponName"), 31);
        ctx.textKey(kWeaponFile, name + ".weaponDescr", ctx.text(*t, "weaponDescr"), 1023);
        // The shop state decides how the other purchase fields are read: 4 makes the parameter a
        // required level here, and the tutorial check treats 2 as a diamond price and 3 as a gold
        // price.
        double type = ctx.number(*t, "weaponPurchaseType");
        if (type < 0 || type > 5)
            ctx.problem(kWeaponFile, name, "weaponPurchaseType", num(type) + " is not a shop state 0-5");
        // This is a level number counted from 1, with 0 allowed for "no level", so 30 is valid.
        // The hero cards use an index instead, where 29 is the highest.
        double g = ctx.number(*t, "weaponPurchaseParameter");
        if (g < 0 || g > GATE_COUNT)
            ctx.problem(kWeaponFile, name, "weaponPurchaseParameter", num(g) + " is not a level number 0-30");
        if (type == 4 && g < 1)
            ctx.problem(kWeaponFile, name, "weaponPurchaseParameter", "a weapon locked until a level needs that level (1-30)");
        // The shop shows these as bars, so both ends count: 0 and 1 pass, 1.2 is reported. The
        // matching update fields are checked for type only.
        for (const char* base : {"weaponShotPowerPertage", "weaponShotSpeedPertage", "weaponBulletCapacityPertage"}) {
            double v = ctx.number(*t, base);
            if (v < 0 || v > 1)
                ctx.problem(kWeaponFile, name, base, num(v) + " is not a bar fraction 0-1");
        }
        t.reset();
        // Four readers use this table. Capacity is read at upgrade 0 and at the highest upgrade,
        // the two ends of its range, and the shop item serves only to receive the values.
        ctx.read(kWeaponFile, name, [&] {
            weaponNormalAttrLuaData(name);
            readWeaponBulletCapacityData(w, 0);
            readWeaponBulletCapacityData(w, WEAPON_UPDATE_LEVEL_MAX);
            _shopWeaponItem item;
            readShopWeaponItem(item, w);
        });
    }
}

void checkWeaponUpgrades(ContentCheckContext& ctx)
{
    const char* file = "lua/weaponUpdate.lua";
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        // Level 0 is included, so a weapon has WEAPON_UPDATE_LEVEL_MAX + 1 tables. The name is the
        // weapon's prefix with the level appended, as in "sword0", which the tutorial check reads
        // too.
        for (int level = 0; level <= WEAPON_UPDATE_LEVEL_MAX; ++level) {
            const std::string name = WeaponUpdateLevelTable[w] + std::to_string(level);
            auto t = ctx.table(file, name);
            if (!t)
                continue;
            bool ok = ctx.fields(file, name, *t,
                                 {{"weaponUpdateId", FK::Number}, {"weaponUpdateLevel", FK::Number},
                                  {"weaponUpdateNextId", FK::Number}, {"needGoldMaterial", FK::Number},
                                  {"needGoldMaterialNum", FK::Number}, {"needSilverMaterial", FK::Number},
                                  {"needSilverMaterialNum", FK::Number}, {"needCopperMaterial", FK::Number},
                                  {"needCooperMaterialNum", FK::Number}, {"needDrawingMaterial", FK::Number},
                                  {"needDrawingMaterialNum", FK::Number}, {"weaponUpdateDesc", FK::String}});
            if (!ok)
                continue;
            ctx.textKey(file, name + ".weaponUpdateDesc", ctx.text(*t, "weaponUpdateDesc"), 127);
            // The blueprint id counts only when some are needed: with an amount of 0 any id
            // passes. The range 9-20 begins where checkGoods expects the blueprint goods to begin.
            double drawing = ctx.number(*t, "needDrawingMaterial");
            if (ctx.number(*t, "needDrawingMaterialNum") > 0 && (drawing < 9 || drawing > 20))
                ctx.problem(file, name, "needDrawingMaterial", num(drawing) + " is not a blueprint material 9-20");
            // The copper amount is spelled needCooperMaterialNum, unlike needCopperMaterial in the
            // field list. Keys are matched letter by letter, so both spellings must stay as the
            // script has them.
            for (const char* k : {"needGoldMaterialNum", "needSilverMaterialNum", "needCooperMaterialNum",
                                  "needDrawingMaterialNum"})
                if (ctx.number(*t, k) < 0)
                    ctx.problem(file, name, k, "must not be negative");
            t.reset();
            ctx.read(file, name, [&] { initWeaponUpdateData(WeaponUpdateLevelTable[w], level); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hero-and-weapon tables: hit frames and animation tables

std::optional<int> bodyLength(const ContentCheckContext& ctx, const std::string& skeleton, const char* action)
{
    // The result is empty both without a catalogue and for an unknown skeleton or action. A caller
    // that reports the absence has to ask for the catalogue itself to tell the two apart.
    return ctx.catalogue() ? ctx.catalogue()->length(skeleton, action) : std::nullopt;
}

// The grenade explosion of hero `hero` at every upgrade stage; the hit frame must come before its
// last frame. Only cammy's explosion has a skill action of its own.
void checkGrenadeFrame(ContentCheckContext& ctx, const std::string& label, const char* key, int frame, int hero,
                       bool skill)
{
    // Heroes 2, 4 and 5 have explosions of their own; heroes 0, 1 and 3 share the lion one. The
    // upgrade stage only adds a suffix, so hero 2 gives rambo_generade_boom, then the same with
    // _lv2 and _lv3.
    const std::string base = hero == 4 ? "cammy_generade_boom"
                             : hero == 5 ? "tyant_generade_boom"
                             : hero == 2 ? "rambo_generade_boom"
                                         : "lion_generade_boom";
    const char* action = skill && hero == 4 ? "skill" : "attack";
    for (const char* suffix : {"", "_lv2", "_lv3"}) {
        auto len = bodyLength(ctx, base + suffix, action);
        if (!len) {
            // Without a catalogue nothing can be said about the explosion, and checkCatalogue has
            // reported that already. With one, an unknown explosion is a finding.
            if (ctx.catalogue())
                ctx.problem(kFrameFile, label, key, "explosion \"" + base + suffix + "\" with action \"" + action +
                                                        "\" is not in the animation catalogue");
            continue;
        }
        // Frames count from 0, so an explosion of 20 frames ends at frame 19 and the hit may fall
        // on 0 to 18. One frame number has to suit all three stages, hence the shortest of them
        // sets the limit.
        if (frame < 0 || frame >= *len - 1)
            ctx.problem(kFrameFile, label, key,
                        num(frame) + " must lie before the last frame " + num(*len - 1) + " of the explosion " + base +
                            suffix + " \"" + action + "\"");
    }
}

void checkHitFrames(ContentCheckContext& ctx)
{
    // Ties two frame fields to the body action they are timed on. The order does not matter, but a
    // pair with the wrong action would measure its frames against the wrong length.
    struct Pair {
        const char* disturb;
        const char* collision;
        const char* action;
    };
    const Pair pairs[] = {
        {"weaponDisturbFrame", "weaponCollisionFrame", "attack"},
        {"weaponDisturbFrame0", "weaponCollisionFrame0", "attack_01"},
        {"weaponDisturbFrame1", "weaponCollisionFrame1", "attack_02"},
        {"weaponSkillDisturbFrame", "weaponSkillCollisionFrame", "skill"},
        {"weaponSkillDisturbFrame0", "weaponSkillCollisionFrame0", "skill_01"},
        {"weaponSkillDisturbFrame1", "weaponSkillCollisionFrame1", "skill_02"},
    };
    for (int h = 0; h < HERO_COUNT; ++h) {
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            // Combinations no hero can hold need no tables, so they are passed over instead of
            // being reported as missing.
            if (!isReachableHeroWeapon(h, w))
                continue;
            // The tables by hero and weapon are flat, with WEAPON_COUNT entries for each hero:
            // with eight weapons, hero 2 with weapon 3 is entry 2 * 8 + 3 = 19. RoleTable below
            // uses the same index, so both must keep this order.
            const std::string name = std::string(RoleWeaponTable[h * WEAPON_COUNT + w]) + "0";
            auto t = ctx.table(kFrameFile, name);
            if (!t)
                continue;
            auto f = ctx.sub(kFrameFile, name, *t, "weaponId");
            if (!f)
                continue;
            const std::string label = name + ".weaponId";
            bool ok = true;
            // Two fields are tested per round, and the result of earlier rounds stands last in the
            // expression, so a bad pair does not hide problems in the pairs after it.
            for (const auto& p : pairs)
                ok = ctx.fields(kFrameFile, label, *f, {{p.disturb, FK::Number}, {p.collision, FK::Number}}) && ok;
            if (ok) {
                const std::string skeleton = RoleTable[h * WEAPON_COUNT + w];
                for (const auto& p : pairs) {
                    // Without a catalogue this is empty for every pair: the frame rules are
                    // skipped, while the field types and the reader below are still checked.
                    auto len = bodyLength(ctx, skeleton, p.action);
                    if (!len)
                        continue;  // the animation check reports a missing action
                    int last = *len - 1;
                    int d = ctx.whole(*f, p.disturb);
                    int c = ctx.whole(*f, p.collision);
                    // The disturb frame may be the last one, the collision frame may not. With a
                    // 30-frame action the first may lie in 0-29 and the second in 0-28.
                    if (d < 0 || d > last)
                        ctx.problem(kFrameFile, label, p.disturb,
                                    num(d) + " is outside " + skeleton + " \"" + p.action + "\" (frames 0-" + num(last) + ")");
                    // Grenade hits are timed on the explosion, not on the hero's body.
                    if (w == 3 && (std::string(p.action) == "attack" || std::string(p.action) == "skill")) {
                        // The disturb frame was already measured against the body above; only the
                        // hit moves to the explosion. The `continue` keeps the body's length from
                        // being applied to it as well. The numbered variants of the grenade do not
                        // come here and follow the general rule.
                        checkGrenadeFrame(ctx, label, p.collision, c, h, std::string(p.action) == "skill");
                        continue;
                    }
                    if (w == 5 && std::string(p.action) == "attack") {
                        // The beam hurts on frames below 21 from the hit frame on, and stops at 21.
                        if (c >= 21)
                            ctx.problem(kFrameFile, label, p.collision, num(c) + ": the laser hurts only on frames below 21");
                        // Twenty-two frames are numbered 0-21, so this is the shortest body on
                        // which frame 21 exists. The general rule below still applies to the laser
                        // afterwards.
                        if (*len < 22)
                            ctx.problem(kFrameFile, label, p.collision,
                                        skeleton + " \"attack\" has " + num(*len) + " frames; the laser needs at least 22");
                    }
                    if (c < 0 || c >= last)
                        ctx.problem(kFrameFile, label, p.collision,
                                    num(c) + " must lie before the last frame " + num(last) + " of " + skeleton +
                                        " \"" + p.action + "\"");
                }
            }
            // Nested handle first, then its parent, as in checkHeroes. The reader runs even when
            // fields failed, so its own complaint can stand beside theirs.
            f.reset();
            t.reset();
            ctx.read(kFrameFile, name, [&] { initPlayerWeaponLuaData(name); });
        }
    }
}

void checkSkeletonActions(ContentCheckContext& ctx, const std::string& file, const std::string& table,
                          const std::string& key, const std::string& skeleton, const std::vector<std::string>& actions)
{
    // Returns silently without a catalogue, which checkCatalogue reports once for the whole run.
    const AnimationCatalogue* cat = ctx.catalogue();
    if (!cat)
        return;
    // An unknown skeleton gives one problem and ends the check. Going on would add one more for
    // each action on the list.
    if (!cat->hasSkeleton(skeleton)) {
        ctx.problem(file, table, key, "skeleton \"" + skeleton + "\" is not in the animation catalogue");
        return;
    }
    for (const auto& a : actions)
        if (!cat->length(skeleton, a))
            ctx.problem(file, table, key, "skeleton \"" + skeleton + "\" has no action \"" + a + "\"");
}

void checkHeroAnimations(ContentCheckContext& ctx)
{
    static const std::vector<std::string> kActions = {"standby", "move", "attack", "attack_01", "attack_02",
                                                      "dead", "skill", "skill_01", "skill_02"};
    // What a row of the animation table must say. The index is the row's position in the Lua
    // table, and rows without numbered variants leave the last two pointers null. Positions 4 and
    // 6 are not examined.
    struct Row {
        int index;
        const char* action;
        const char* action0;
        const char* action1;
    };
    const Row rows[] = {{1, "standby", nullptr, nullptr},
                        {2, "move", nullptr, nullptr},
                        {3, "attack", "attack_01", "attack_02"},
                        {5, "dead", nullptr, nullptr},
                        {7, "skill", "skill_01", "skill_02"}};
    for (int h = 0; h < HERO_COUNT; ++h) {
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            if (!isReachableHeroWeapon(h, w))
                continue;
            // The hero decides which script holds the table, so the file in the report changes
            // along with the hero.
            const std::string file = RoleCommonLuaTable[h];
            const std::string name = RoleTable[h * WEAPON_COUNT + w];
            auto t = ctx.table(file, name);
            if (!t)
                continue;
            // The result is not needed, since nothing below uses these sizes. The key
            // weponContentHeight is spelled as the tables have it.
            ctx.fields(file, name, *t,
                       {{"contentWidth", FK::Number}, {"contentHeight", FK::Number},
                        {"weaponContentWidth", FK::Number}, {"weponContentHeight", FK::Number}});
            // The body skeleton has the same name as the table, so the name serves for both
            // lookups.
            checkSkeletonActions(ctx, file, name, "", name, kActions);
            // Weapon and arm names repeat from row to row; the set lets each distinct skeleton be
            // looked up once, after the rows are done.
            std::set<std::string> parts;
            for (const auto& r : rows) {
                const std::string label = name + "[" + std::to_string(r.index) + "]";
                auto row = ctx.row(file, name, *t, r.index);
                if (!row)
                    continue;
                // The comparison runs only if the field is a string. A missing action thus gives
                // one problem, not a second one about an empty text that differs from the expected
                // word.
                if (ctx.field(file, label, *row, "action", FK::String) && ctx.text(*row, "action") != r.action)
                    ctx.problem(file, label, "action", "must be \"" + std::string(r.action) + "\"");
                if (r.action0) {
                    if (ctx.field(file, label, *row, "action_0", FK::String) && ctx.text(*row, "action_0") != r.action0)
                        ctx.problem(file, label, "action_0", "must be \"" + std::string(r.action0) + "\"");
                    if (ctx.field(file, label, *row, "action_1", FK::String) && ctx.text(*row, "action_1") != r.action1)
                        ctx.problem(file, label, "action_1", "must be \"" + std::string(r.action1) + "\"");
                }
                // Inside a row, position 1 holds the weapon with three skeleton names and position
                // 2 the arm with one. Names are collected only from an entry whose fields passed,
                // so a bad type does not turn into an empty skeleton name.
                if (auto weapon = ctx.row(file, label, *row, 1)) {
                    const std::string wl = label + "[1]";
                    if (ctx.fields(file, wl, *weapon,
                                   {{"name", FK::String}, {"name1", FK::String}, {"name2", FK::String},
                                    {"action", FK::String}, {"revert_x", FK::Number}, {"revert_y", FK::Number}}))
                        for (const char* k : {"name", "name1", "name2"})
                            parts.insert(ctx.text(*weapon, k));
                }
                if (auto arm = ctx.row(file, label, *row, 2)) {
                    const std::string al = label + "[2]";
                    if (ctx.fields(file, al, *arm, {{"name", FK::String}, {"action", FK::String}}))
                        parts.insert(ctx.text(*arm, "name"));
                }
            }
            // Weapon and arm skeletons play the body's action names.
            for (const auto& part : parts)
                checkSkeletonActions(ctx, file, name, "[r][1|2].name", part, kActions);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Zombies

const char* const kRowKeys[] = {"moveAction", "attackAction", "attackAction01", "hitAction", "hitAction01",
                                "stand", "standPrepare", "skill0", "skill1", "skill2"};

std::string zombieSkeleton(const ContentCheckContext& ctx, int kind)
{
    // The fallback needs a catalogue that lacks the kind's own skeleton. Without a catalogue the
    // table's name comes back unchanged, which does no harm because nothing is compared then.
    std::string name = ZombieTable[kind];
    if (kind == 10 && ctx.catalogue() && !ctx.catalogue()->hasSkeleton(name))
        return "armor_zombie";  // the second armoured kind wears the first one's skeleton
    return name;
}

void checkZombieAnimations(ContentCheckContext& ctx)
{
    // Collects the action names that a kind's rows mention, then asks the catalogue for them in
    // one go, for the body and for the separate weapon skeleton. Rows that fail add no names, so
    // the later steps work with what could be read.
    for (int kind = 0; kind < ZOMBIE_KIND_COUNT; ++kind) {
        const std::string name = ZombieTable[kind];
        auto t = ctx.table(kDollFile, name);
        if (!t)
            continue;
        ctx.fields(kDollFile, name, *t, {{"contentWidth", FK::Number}, {"contentHeight", FK::Number}});
        // These two are needed whatever the rows say: checkRule accepts both as the action with
        // which a wave brings an enemy in.
        std::vector<std::string> actions = {"1st_move", "1st_stand"};
        // Kind 9 needs one more action on its body. It is taken out again below before the weapon
        // skeleton is checked.
        if (kind == 9)
            actions.push_back("vertigo");
        // The first three rows share one shape, with the ten action names of kRowKeys.
        // attackLength and the enemy check read the same three rows.
        for (int r = 1; r <= 3; ++r) {
            auto row = ctx.row(kDollFile, name, *t, r);
            if (!row)
                continue;
            const std::string label = name + "[" + std::to_string(r) + "]";
            for (const char* k : kRowKeys)
                if (ctx.field(kDollFile, label, *row, k, FK::String))
                    actions.push_back(ctx.text(*row, k));
        }
        // For rows that differ in shape from the first three: checks the given fields and, if they
        // pass, adds the named ones to `actions`. The row's handle is released when the lambda
        // returns, before the next row is opened.
        auto single = [&](int r, std::initializer_list<FieldSpec> specs, std::vector<std::string> names) {
            auto row = ctx.row(kDollFile, name, *t, r);
            if (!row)
                return;
            const std::string label = name + "[" + std::to_string(r) + "]";
            if (ctx.fields(kDollFile, label, *row, specs))
                for (const auto& k : names)
                    actions.push_back(ctx.text(*row, k.c_str()));
        };
        single(5, {{"deadAction", FK::String}}, {"deadAction"});
        single(7, {{"actionAir", FK::String}}, {"actionAir"});
        single(8, {{"actionGround", FK::String}}, {"actionGround"});
        std::string weaponSkeleton;
        if (auto row6 = ctx.row(kDollFile, name, *t, 6)) {
            const std::string label = name + "[6]";
            if (ctx.fields(kDollFile, label, *row6,
                           {{"name", FK::String}, {"action", FK::String}, {"weaponContentWidth", FK::Number},
                            {"weaponContentHeight", FK::Number}, {"totalSequence", FK::Number},
                            {"collisionSequenceIndex", FK::Number}, {"revert_x", FK::Number},
                            {"revert_y", FK::Number}})) {
                weaponSkeleton = ctx.text(*row6, "name");
                // The index counts from 0, so with a totalSequence of 10 the highest valid index
                // is 9.
                if (ctx.number(*row6, "collisionSequenceIndex") >= ctx.number(*row6, "totalSequence"))
                    ctx.problem(kDollFile, label, "collisionSequenceIndex", "must lie inside totalSequence");
            }
        }
        // Released before the catalogue lookups and the reader; the handles of the rows have ended
        // with their scopes by then.
        t.reset();
        // std::unique drops only neighbours that are equal, hence the sort first. Rows often
        // repeat an action, and one lookup of each is enough.
        std::sort(actions.begin(), actions.end());
        actions.erase(std::unique(actions.begin(), actions.end()), actions.end());
        checkSkeletonActions(ctx, kDollFile, name, "", zombieSkeleton(ctx, kind), actions);
        // Empty when row 6 is missing or has a bad field, which is reported by then; the weapon's
        // actions are not checked in that case.
        if (!weaponSkeleton.empty()) {
            std::vector<std::string> weaponActions;
            for (const auto& a : actions)
                if (a != "vertigo")
                    weaponActions.push_back(a);
            checkSkeletonActions(ctx, kDollFile, name, "[6].name", weaponSkeleton, weaponActions);
        }
        // The returned values are dropped: what counts is whether a getter raises an error under
        // strict reads. The first failure ends the list, so one run reports at most one getter for
        // a kind.
        ctx.read(kDollFile, name, [&] {
            for (int r = 1; r <= 3; ++r) {
                getCurrentMoveAction(r, kind);
                getCurrentAttackAction(r, kind);
                getCurrentAttack01Action(r, kind);
                getCurrentHitAction(r, kind);
                getCurrentHit01Action(r, kind);
                getCurrentStandAction(r, kind);
                getCurrentPrepareAction(r, kind);
                getCurrentSkill0Action(r, kind);
                getCurrentSkill1Action(r, kind);
                getCurrentSkill2Action(r, kind);
            }
            getCurrentDeadAction(kind);
            getCurrentZombieAssistantName(kind);
            getCurrentZombieAssistantAction(kind);
            getCurrentAirAction(kind);
            getCurrentGroundAction(kind);
            getZombieBodyContentWidthSpine(kind);
            getZombieBodyContentHeightSpine(kind);
            getZombieWeaponContentWidthSpine(kind);
            getZombieWeaponContentHeightSpine(kind);
            getCurrentZombieWeaponCollisionSequenceTotal(kind);
            getCurrentZombieWeaponCollisionSequenceIndex(kind);
            getCurrentZombieAssistantOffserX(kind);
            getCurrentZombieAssistantOffserY(kind);
        });
    }
}

// Shared by the fixed enemies and by the enemies inside waves, so both answer to the same field
// list. A list at namespace scope keeps its array as long as the list itself exists, so handing it
// to fields by value is sound. Spellings such as enemyAttackCollosionFrame have to match the
// scripts.
const std::initializer_list<FieldSpec> kEnemyFields = {
    {"enemyId", FK::Number}, {"enemyIconId", FK::Number}, {"enemyName", FK::String}, {"enemySpeed", FK::Number},
    {"enemyAttackScope", FK::Number}, {"enemyLifeMax", FK::Number}, {"enemyAttackValue", FK::Number},
    {"enemyDefenceValue", FK::Number}, {"enemyAIType", FK::Number}, {"enemySpecialSkillID", FK::Number},
    {"enemyAward", FK::Number}, {"enemyBaoXiang", FK::Number}, {"enemyHitInterval", FK::Number},
    {"enemyDeadInterval", FK::Number}, {"enemyBackOffTime0", FK::Number}, {"enemyBackOffTime1", FK::Number},
    {"enemyBackOffTime2", FK::Number}, {"enemyBackOffTime3", FK::Number}, {"enemyBackOffsetX0", FK::Number},
    {"enemyBackOffsetX1", FK::Number}, {"enemyBackOffsetX2", FK::Number}, {"enemyBackOffsetX3", FK::Number},
    {"enemySpecialSkillBleedingOffsetX", FK::Number}, {"enemySpecialSkillBleedingOffsetY", FK::Number},
    {"enemySpecialSkillBeatingOffsetX", FK::Number}, {"enemySpecialSkillBeatingOffsetY", FK::Number},
    {"enemyBox2dFriction", FK::Number}, {"enemyBox2dDensity", FK::Number}, {"enemyBox2dRestitution", FK::Number},
    {"enemyBox2dImpulse", FK::Number}, {"enemyDropBaoXiangId", FK::Number},
    {"enemyAttackCollosionFrame", FK::Number}};

void checkFixedEnemies(ContentCheckContext& ctx)
{
    // Enemies read by a fixed table name and not through a wave. A kind of 0 or more is the
    // enemyId the table must carry; -1 leaves the id open, as for the obstacle.
    struct Fixed {
        const char* name;
        int kind;  // -1: any
    } fixed[] = {{"dogZombieAttr", 3}, {"PrisonerZombieAttr", 8}, {"normalZombieUpAttr", 11}, {"obstacleAttr", -1}};
    for (const auto& f : fixed) {
        auto t = ctx.table(kEnemyFile, f.name);
        if (!t)
            continue;
        if (!ctx.fields(kEnemyFile, f.name, *t, kEnemyFields))
            continue;
        ctx.fits(kEnemyFile, f.name, *t, "enemyName", 255);
        // The sign test comes first, so a table with -1 is not compared. "dogZombieAttr" with an
        // enemyId of 4 is reported, since it must be 3.
        if (f.kind >= 0 && ctx.number(*t, "enemyId") != f.kind)
            ctx.problem(kEnemyFile, f.name, "enemyId", "must be " + num(f.kind) + " (the called-up kind)");
        if (ctx.number(*t, "enemyLifeMax") <= 0)
            ctx.problem(kEnemyFile, f.name, "enemyLifeMax", "must be above 0");
        t.reset();
        // The record starts zeroed and is thrown away afterwards; the call is made for the errors
        // it may raise.
        ctx.read(kEnemyFile, f.name, [&] {
            _ENEMY_ATTR record{};
            readBatterierOrSchemeZombieData(&record, f.name);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Levels, wave and time rules, drops

bool isBoxId(int id) { return id == 900 || (id >= 901 && id <= 905) || (id >= 920 && id <= 938) || id == 960; }

// What one level's rules bring into play. Its wave rule and its time rule add to the same object,
// and the task rules in checkLevelRecord are judged against the sum.
struct LevelEnemies {
    // Holds only ids that passed the range test, which lets the task rules ask whether a needed
    // kind appears at all.
    std::set<int> kinds;
    std::set<int> boxes;  // drop tables named by enemies that may leave a box
    // Set as soon as a rule has a waveMax of at least 1, even if its rows turn out faulty, so that
    // a bad row does not also look like a level without waves.
    bool hasWaves = false;
};

// Shortest attack animation of a zombie kind, over the rows the enemy can be in.
std::optional<int> attackLength(ContentCheckContext& ctx, int kind)
{
    // An empty result means "cannot be judged" and makes the caller skip the frame rule. A kind's
    // missing table is reported by the zombie check.
    if (!ctx.catalogue() || kind < 0 || kind >= ZOMBIE_KIND_COUNT || !ctx.hasTable(ZombieTable[kind]))
        return std::nullopt;
    std::optional<int> shortest;
    // The table is opened directly, since hasTable has just confirmed it; going through ctx.table
    // would raise the count of tables once more for each enemy.
    LuaTable t(ctx.state(), ZombieTable[kind]);
    for (int r = 1; r <= 3; ++r) {
        if (t.typeOf(r) != LUA_TTABLE)
            continue;
        LuaTable row = t.get<LuaTable>(r);
        for (const char* k : {"attackAction", "attackAction01"}) {
            // The minimum is taken because one frame number must suit whichever attack is played.
            // With attacks of 26 and 20 frames the result is 20, and the caller then allows frames
            // 0 to 18.
            if (auto len = ctx.catalogue()->length(zombieSkeleton(ctx, kind), ctx.text(row, k)))
                shortest = shortest ? std::min(*shortest, *len) : *len;
        }
    }
    return shortest;
}

void checkEnemyEntry(ContentCheckContext& ctx, const std::string& file, const std::string& label, LuaTable& e,
                     LevelEnemies& out)
{
    // Checks one enemy inside a wave and adds its kind and box to `out`. With a wrong field type
    // it stops at once and adds nothing.
    if (!ctx.fields(file, label, e, kEnemyFields))
        return;
    int kind = ctx.whole(e, "enemyId");
    // The early return matters: the kind is an index into ZombieTable further down, so a value
    // outside 0-11 must not get that far.
    if (kind < 0 || kind >= ZOMBIE_KIND_COUNT) {
        ctx.problem(file, label, "enemyId", num(kind) + " is not a zombie kind 0-11");
        return;
    }
    // Recorded before the remaining rules. An enemy whose life is wrong still counts as present,
    // so the level's task is not reported as lacking that kind on top.
    out.kinds.insert(kind);
    ctx.fits(file, label, e, "enemyName", 255);
    double ai = ctx.number(e, "enemyAIType");
    if (ai != 0 && ai != 1)
        ctx.problem(file, label, "enemyAIType", num(ai) + ": must be 0 patrol or 1 chase");
    if (ctx.number(e, "enemyLifeMax") <= 0)
        ctx.problem(file, label, "enemyLifeMax", "must be above 0");
    double box = ctx.number(e, "enemyBaoXiang");
    if (box < 0 || box > 1)
        ctx.problem(file, label, "enemyBaoXiang", num(box) + " is not a probability 0-1");
    // A chance of 0 leaves no box, so the id is ignored then. With 0.2 and id 905 the box is
    // recorded; with 0.2 and id 910 the id is reported and no drop table is asked for.
    if (box > 0) {
        int id = ctx.whole(e, "enemyDropBaoXiangId");
        if (!isBoxId(id))
            ctx.problem(file, label, "enemyDropBaoXiangId", num(id) + " is not a box id (900, 901-905, 920-938, 960)");
        else
            out.boxes.insert(id);
    }
    int frame = ctx.whole(e, "enemyAttackCollosionFrame");
    if (auto len = attackLength(ctx, kind)) {
        if (frame < 0 || frame >= *len - 1)
            ctx.problem(file, label, "enemyAttackCollosionFrame",
                        num(frame) + " must lie before the last frame " + num(*len - 1) + " of the attack of " +
                            ZombieTable[kind]);
    }
    // This reader takes the handle itself, so `e` stays open here, unlike in the checks whose
    // reader finds the table by name.
    _ENEMY_ATTR record{};
    ctx.read(file, label, [&] { readEnemyAttrFields(&record, e); });
}

// Walks one wave or time rule. `timeRule` adds the wave interval and its timing rule.
void checkRule(ContentCheckContext& ctx, const std::string& file, const std::string& name, bool timeRule,
               LevelEnemies& out)
{
    // The actions with which a bundle may bring in its enemies. The catalogue test further down
    // asks in addition whether the enemy's skeleton has the one chosen.
    static const std::set<std::string> kEntryActions = {"appearance_ground", "appearance_air", "1st_move", "1st_stand"};
    auto rule = ctx.table(file, name);
    if (!rule)
        return;
    // Without a readable waveMax the number of rows to expect is unknown, so the rule is left
    // after this one problem.
    if (!ctx.field(file, name, *rule, "waveMax", FK::Number))
        return;
    int waves = ctx.whole(*rule, "waveMax");
    if (waves < 1)
        ctx.problem(file, name, "waveMax", "must be at least 1");
    out.hasWaves = out.hasWaves || waves >= 1;
    // A count below 1 skips the loop, so the problem above stands alone. Rows are expected at
    // positions 1 to waveMax; a gap is reported and the next wave still checked.
    for (int w = 1; w <= waves; ++w) {
        auto wave = ctx.row(file, name, *rule, w);
        if (!wave)
            continue;
        const std::string wl = name + "[" + std::to_string(w) + "]";
        if (!ctx.fields(file, wl, *wave, {{"recycle", FK::Number}, {"bundleMax", FK::Number}}))
            continue;
        double waveInterval = 0;
        // A wave rule has no waveInterVal and must not be asked for one. In a time rule the
        // bundles are measured against it, so a wave without it is skipped instead of being
        // compared with 0.
        if (timeRule) {
            if (!ctx.field(file, wl, *wave, "waveInterVal", FK::Number))
                continue;
            waveInterval = ctx.number(*wave, "waveInterVal");
        }
        int bundles = ctx.whole(*wave, "bundleMax");
        if (bundles < 1)
            ctx.problem(file, wl, "bundleMax", "must be at least 1");
        for (int b = 1; b <= bundles; ++b) {
            auto bundle = ctx.row(file, wl, *wave, b);
            if (!bundle)
                continue;
            const std::string bl = wl + "[" + std::to_string(b) + "]";
            // `ok` guards the rules on the bundle's own values. The enemy below is checked either
            // way, so a wrong groupMax does not hide a wrong enemy.
            bool ok = ctx.fields(file, bl, *bundle,
                                 {{"bundleInterVal", FK::Number}, {"timeInterVal", FK::Number},
                                  {"groupMax", FK::Number}, {"action", FK::String}, {"posX", FK::Number},
                                  {"posY", FK::Number}});
            if (ok) {
                double bundleInterval = ctx.number(*bundle, "bundleInterVal");
                // With a group interval of 2000 ms, a bundle interval of 2099 passes and 2100 is
                // reported.
                double groupInterval = ctx.number(*bundle, "timeInterVal");
                // The rule's clock restarts after the group interval + 50 ms: a longer bundle wait never ends.
                if (!timeRule && bundleInterval > groupInterval + 99)
                    ctx.problem(file, bl, "bundleInterVal",
                                num(bundleInterval) + " ms is above its group interval " + num(groupInterval) +
                                    " + 99 ms: the bundle would never start");
                if (timeRule) {
                    // In a time rule both waits are held against the wave's interval: with 5000
                    // ms, each may be at most 5099. Two problems can come from one bundle, told
                    // apart by their key.
                    for (const char* k : {"bundleInterVal", "timeInterVal"})
                        if (ctx.number(*bundle, k) > waveInterval + 99)
                            ctx.problem(file, bl, k,
                                        num(ctx.number(*bundle, k)) + " ms is above the wave interval " +
                                            num(waveInterval) + " + 99 ms");
                }
                if (ctx.number(*bundle, "groupMax") < 1)
                    ctx.problem(file, bl, "groupMax", "must be at least 1");
                // Names outside the list are reported with the text found. If the catalogue lacks
                // the name as well, the test further down adds its own problem.
                std::string action = ctx.text(*bundle, "action");
                if (!kEntryActions.count(action))
                    ctx.problem(file, bl, "action",
                                "\"" + action + "\" is not an entry action (appearance_ground, appearance_air, 1st_move, 1st_stand)");
            }
            // The enemy sits two tables deeper, at zombieTable.enemyID. Despite its name, enemyID
            // is the table of attributes; the number is the enemyId field within it.
            auto zt = ctx.sub(file, bl, *bundle, "zombieTable");
            if (!zt)
                continue;
            auto e = ctx.sub(file, bl + ".zombieTable", *zt, "enemyID");
            if (!e)
                continue;
            const std::string el = bl + ".zombieTable.enemyID";
            size_t before = out.kinds.size();
            checkEnemyEntry(ctx, file, el, *e, out);
            (void)before;
            // Joins the bundle's action with the enemy's kind, so it needs both parts. A skeleton
            // the catalogue does not know is passed over here, as checkZombieAnimations reports it
            // for the kind.
            if (ok && ctx.catalogue()) {
                int kind = ctx.whole(*e, "enemyId");
                std::string action = ctx.text(*bundle, "action");
                if (kind >= 0 && kind < ZOMBIE_KIND_COUNT && ctx.catalogue()->hasSkeleton(zombieSkeleton(ctx, kind)) &&
                    !ctx.catalogue()->length(zombieSkeleton(ctx, kind), action))
                    ctx.problem(file, bl, "action",
                                "skeleton \"" + zombieSkeleton(ctx, kind) + "\" has no entry action \"" + action + "\"");
            }
        }
    }
}

std::set<int> dropItems(ContentCheckContext& ctx, int box)
{
    // The item types a box can give. A missing table yields an empty set without a problem,
    // because checkLevels reports it for the box.
    std::set<int> items;
    const std::string name = "dropTable_" + std::to_string(box);
    if (!ctx.hasTable(name))
        return items;
    LuaTable t(ctx.state(), name.c_str());
    // Follows the way the roll works: a table of 4 rows can give the items of all four, a table of
    // 8 rows only that of row 1. An item listed in row 5 of the latter does not count for a
    // collecting level.
    int n = std::min(t.size(), 10);
    int rows = n;
    if (rows > 6)
        rows = 1;  // more than six rows always give the first
    for (int i = 1; i <= rows; ++i) {
        if (t.typeOf(i) != LUA_TTABLE)
            continue;
        LuaTable r = t.get<LuaTable>(i);
        items.insert(ctx.whole(r, "itemProFunc"));
    }
    return items;
}

void checkDropTable(ContentCheckContext& ctx, const std::string& name)
{
    // Checks one table's rows against the roll that reads them. It is called for each global whose
    // name has the drop prefix, so a table no enemy uses is held to the same rules.
    auto t = ctx.table(kDropFile, name);
    if (!t)
        return;
    int n = t->size();
    // An empty table ends the check, as there is no row to judge and nothing for a roll to pick.
    if (n < 1) {
        ctx.problem(kDropFile, name, "", "has no rows");
        return;
    }
    if (n > 6)
        ctx.problem(kDropFile, name, "", num(n) + " rows: with more than six the roll always gives row 1");
    // Starts below the lowest valid rate, so row 2 has nothing to be compared with. Row 1 is left
    // out of the comparison altogether.
    double previous = -1;
    for (int i = 1; i <= std::min(n, 10); ++i) {
        auto r = ctx.row(kDropFile, name, *t, i);
        if (!r)
            continue;
        const std::string label = name + "[" + std::to_string(i) + "]";
        if (!ctx.fields(kDropFile, label, *r, {{"itemDropRate", FK::Number}, {"itemProFunc", FK::Number}}))
            continue;
        double rate = ctx.number(*r, "itemDropRate");
        double item = ctx.number(*r, "itemProFunc");
        if (item < 0 || item > 21)
            ctx.problem(kDropFile, label, "itemProFunc", num(item) + " is not an item type 0-21");
        // The rate is compared with a roll, so 99 is the highest useful value and 100 is reported.
        if (rate < 0 || rate > 99)
            ctx.problem(kDropFile, label, "itemDropRate", num(rate) + " is not a roll 0-99");
        if (i >= 2 && rate < previous)
            ctx.problem(kDropFile, label, "itemDropRate", "rates must rise from row to row");
        // Rates of 50, 20, 60, 90 pass: the 50 of row 1 is ignored and the rest rise. With 50, 20,
        // 60, 40 the last row is reported. Two equal rates in a row pass as well.
        if (i >= 2)
            previous = rate;
    }
}

void checkLevelRecord(ContentCheckContext& ctx, int gate, LevelEnemies& enemies, std::set<int>& boxes)
{
    // Checks one level from its own fields through its rules to its task. `enemies` is filled for
    // this level alone, while `boxes` grows over all the levels and is used by checkLevels
    // afterwards.
    const std::string name = tollGateTableName(gate);
    auto t = ctx.table(kGateFile, name);
    if (!t)
        return;
    bool ok = ctx.fields(kGateFile, name, *t,
                         {{"gateName", FK::String}, {"gateDesc", FK::String}, {"sceneId", FK::Number},
                          {"sceneType", FK::Number}, {"commendWeaponId", FK::Number}, {"starDemand", FK::Number},
                          {"playerLevelDemand", FK::Number}, {"taskType", FK::Number}, {"taskParameter0", FK::Number},
                          {"taskParameter1", FK::Number}, {"taskParameter2", FK::Number},
                          {"taskParameter3", FK::Number}, {"rewardGoldMeney", FK::Number},
                          {"rewardBlueDiamond", FK::Number}, {"recommandWeapon", FK::Number},
                          {"waveRuleName", FK::String}, {"waveTimeRuleName", FK::String},
                          {"rolePosXRate", FK::Number}, {"juQingDesc", FK::String}, {"maxComboSetValue", FK::Number},
                          {"npcID", FK::Number}});
    if (!ok)
        return;
    // Reads through `t`, so it may be called only until the handle is released below. Whatever the
    // task rules need is copied into plain integers first.
    auto n = [&](const char* k) { return ctx.whole(*t, k); };
    int task = n("taskType"), type = n("sceneType"), p0 = n("taskParameter0"), p1 = n("taskParameter1");
    int p2 = n("taskParameter2"), p3 = n("taskParameter3");
    const int npc = n("npcID");  // read now: the handle is released before the task checks
    // These texts are copied as they stand in the script, so the raw bytes are measured and no
    // text key is looked up.
    for (const auto& [k, size] : {std::pair<const char*, size_t>{"gateName", 1023}, {"gateDesc", 2047},
                                  {"juQingDesc", 2047}, {"waveRuleName", 255}, {"waveTimeRuleName", 255}})
        ctx.fits(kGateFile, name, *t, k, size);
    if (n("sceneId") < 0 || n("sceneId") > 3)
        ctx.problem(kGateFile, name, "sceneId", num(n("sceneId")) + " is not a scenery set 0-3");
    if (type != 0 && type != 1)
        ctx.problem(kGateFile, name, "sceneType", num(type) + ": must be 0 bounded or 1 endless");
    // Both fields name an item to recommend, and -1 stands for none. That value is tested first,
    // since it lies outside the range.
    for (const char* k : {"commendWeaponId", "recommandWeapon"}) {
        int item = n(k);
        if (item != -1 && (item < 6 || item > 24))
            ctx.problem(kGateFile, name, k, num(item) + " is not a recommended item 6-24 or -1");
    }
    if (ctx.number(*t, "maxComboSetValue") <= 0)
        ctx.problem(kGateFile, name, "maxComboSetValue", "must be above 0");
    // The hero's starting place as a share of the screen's width, so 0.5 is the middle; a position
    // in pixels would be reported.
    double x = ctx.number(*t, "rolePosXRate");
    if (x < 0 || x > 1)
        ctx.problem(kGateFile, name, "rolePosXRate", num(x) + " is not a fraction of the screen 0-1");
    for (const char* k : {"rewardGoldMeney", "rewardBlueDiamond"})
        if (n(k) < 0)
            ctx.problem(kGateFile, name, k, "must not be negative");

    // Copied out before the release: the rules open tables of their own, and the names must
    // outlive this handle.
    const std::string waveRule = ctx.text(*t, "waveRuleName");
    const std::string timeRule = ctx.text(*t, "waveTimeRuleName");
    t.reset();
    // A level may have either rule or both. Both calls add to the same `enemies`, so a kind that
    // only the time rule brings still satisfies the task.
    if (!waveRule.empty())
        checkRule(ctx, kWaveFile, waveRule, false, enemies);
    if (!timeRule.empty())
        checkRule(ctx, kTimeFile, timeRule, true, enemies);
    if (waveRule.empty() && timeRule.empty())
        ctx.problem(kGateFile, name, "waveRuleName", "the level has neither a wave rule nor a time rule");
    boxes.insert(enemies.boxes.begin(), enemies.boxes.end());

    // Joins what the level's boxes can give. The collecting and the dynamite levels are tested
    // against this set, as their items have to come from drops.
    std::set<int> items;
    for (int box : enemies.boxes) {
        auto d = dropItems(ctx, box);
        items.insert(d.begin(), d.end());
    }

    // `cond` states what must hold, and a problem is raised when it does not. The calls below
    // therefore read as requirements, not as faults.
    auto need = [&](bool cond, const char* key, const std::string& what) {
        if (!cond)
            ctx.problem(kGateFile, name, key, what);
    };
    bool endless = type == 1;
    // The four task parameters change meaning with the task: parameter 0 is a kind, a time in ms,
    // an item, a count or a distance. Each case tests its own meaning and whether the level's
    // enemies and map make the task possible.
    switch (task) {
    case TASK_KILL_KIND:
        need(p0 >= 0 && p0 <= 2, "taskParameter0", num(p0) + ": a kill-a-kind level counts kinds 0-2");
        need(p1 > 0, "taskParameter1", "the number to kill must be above 0");
        // A range alone is not enough: a level that counts kind 2 and has waves of kinds 0 and 1
        // could not be finished.
        need(enemies.kinds.count(p0) != 0, "taskParameter0", "no wave of the level brings zombie kind " + num(p0));
        break;
    case TASK_CLEAR_WAVES: need(!waveRule.empty() && enemies.hasWaves, "waveRuleName", "a clear-the-waves level needs a wave rule"); break;
    case TASK_SURVIVE_TIME: need(p0 > 0, "taskParameter0", "the survival time (ms) must be above 0"); break;
    case TASK_COLLECT_ITEMS:
        need(p0 >= 0 && p0 <= 21, "taskParameter0", num(p0) + " is not an item type 0-21");
        need(p1 > 0, "taskParameter1", "the number to collect must be above 0");
        // Uses what a roll can really give. If the wanted item stands in row 3 of a seven-row
        // table, the level is reported, since such a table gives row 1 alone.
        need(items.count(p0) != 0, "taskParameter0", "no drop table of the level's enemies gives item " + num(p0));
        break;
    case TASK_KILL_COUNT: need(p0 > 0, "taskParameter0", "the number to kill must be above 0"); break;
    case TASK_SURVIVE_LONGEST: break;
    case TASK_PROTECT_NPC:
        need(p0 > 0, "taskParameter0", "the protection time (ms) must be above 0");
        need(npc == 0 || npc == 1, "npcID", "must be 0 girl or 1 soldier");
        break;
    case TASK_ESCORT_NPC:
        need(endless, "sceneType", "an escort level needs the endless map (1)");
        // The sign carries the direction, so -3000 is as valid as 3000 and only 0 is refused.
        need(p0 != 0, "taskParameter0", "the escort distance must not be 0 (its sign is the direction)");
        need(npc == 0 || npc == 1, "npcID", "must be 0 girl or 1 soldier");
        break;
    case TASK_KILL_BOSS: need(enemies.kinds.count(10) != 0, "taskType", "a boss level needs a kind-10 enemy in its waves"); break;
    case TASK_DEMOLITION:
        need(p0 >= 1 && p0 <= 5, "taskParameter0", num(p0) + ": a dynamite level has 1-5 targets");
        // Parameter 1 is the running count of standing targets, so at the start it must equal the
        // total: 3 targets need 3 in both fields.
        need(p1 == p0, "taskParameter1", "the targets still standing must equal taskParameter0 at the start");
        need(npc == 1, "npcID", "a dynamite level needs the soldier (1)");
        // The bombs come from drops, so without item 21 in a reachable row the targets could not
        // be blown up.
        need(items.count(21) != 0, "taskType", "no drop table of the level's enemies gives bombs (item 21)");
        break;
    case TASK_RUN_DISTANCE:
        need(endless, "sceneType", "a run-the-distance level needs the endless map (1)");
        need(p0 != 0, "taskParameter0", "the distance must not be 0");
        break;
    case TASK_RESCUE_HOSTAGES:
        need(endless, "sceneType", "a hostage level needs the endless map (1)");
        need(p0 > 0, "taskParameter0", "the number of hostages must be above 0");
        // The two ends of a range of distances. They may be equal, which gives a fixed distance;
        // 800 and 500 would be the wrong way round.
        need(p1 >= 0 && p1 <= p2, "taskParameter1", "the hostage distances must run from taskParameter1 up to taskParameter2");
        break;
    default: ctx.problem(kGateFile, name, "taskType", num(task) + " is not a task 0-11"); break;
    }
    // Hostage levels are left out because parameter 2 is the upper distance there, not the spacing
    // of barriers. Elsewhere one or more barriers with a spacing of 0 are reported.
    if (endless && task != TASK_RESCUE_HOSTAGES && p3 >= 1 && p2 <= 0)
        ctx.problem(kGateFile, name, "taskParameter2", "road barriers (taskParameter3) need a spacing above 0");
    // Run last, when the handle is released, and also after rule violations. Only a missing table
    // or a wrong field type skips it.
    ctx.read(kGateFile, name, [&] { initTollGateGeneralData(name.c_str()); });
}

void checkLevels(ContentCheckContext& ctx)
{
    // Collects box ids across the levels, so a box dropped in several of them has its table looked
    // for once.
    std::set<int> boxes;
    std::vector<int> gates;
    for (int g = 0; g < GATE_COUNT; ++g)
        gates.push_back(g);
    // The special level has an index outside the ordinary run, so it is added by hand and then
    // goes through the same rules.
    gates.push_back(SPECIAL_GATE_INDEX);
    for (int g : gates) {
        // A new object for each level: kept across levels, the kinds of one would satisfy the task
        // of another.
        LevelEnemies enemies;
        checkLevelRecord(ctx, g, enemies, boxes);
    }
    // Every box an enemy may leave needs its drop table; the drop tables themselves are checked below.
    for (int box : boxes)
        if (!ctx.hasTable("dropTable_" + std::to_string(box)))
            ctx.problem(kDropFile, "dropTable_" + std::to_string(box), "", "table is missing (an enemy drops box " + num(box) + ")");

    // Any drop table present must be sound, reached or not.
    lua_State* L = ctx.state();
    std::vector<std::string> dropNames;
    // The nil key starts the walk over the globals. Names are gathered first and checked later, so
    // the walk does not share the stack with the table handles.
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        // The type is tested before lua_tostring, because that call turns a numeric key into a
        // string in place, and lua_next would then lose its position.
        if (lua_type(L, -2) == LUA_TSTRING) {
            std::string key = lua_tostring(L, -2);
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix.
            if (key.rfind("dropTable_", 0) == 0)
                dropNames.push_back(key);
        }
        // Pops the value and keeps the key, which the next lua_next takes from the stack.
        lua_pop(L, 1);
    }
    // Lua walks a table in no fixed order; sorting gives the report the same order in each run.
    std::sort(dropNames.begin(), dropNames.end());
    for (const auto& d : dropNames)
        checkDropTable(ctx, d);

    // The map's gate table must agree with the level records.
    auto init = ctx.table(kGateInitFile, "gateInitTable");
    if (!init)
        return;
    // Levels count from 0 and Lua rows from 1, so level 0 is compared with row 1. The special
    // level has no row here.
    for (int g = 0; g < GATE_COUNT; ++g) {
        auto row = ctx.row(kGateInitFile, "gateInitTable", *init, g + 1);
        if (!row)
            continue;
        const std::string label = "gateInitTable[" + std::to_string(g + 1) + "]";
        if (!ctx.fields(kGateInitFile, label, *row, {{"task", FK::Number}, {"starDemand", FK::Number}}))
            continue;
        const std::string gateName = tollGateTableName(g);
        // A missing level record was reported by checkLevelRecord, and there is nothing to compare
        // with.
        if (!ctx.hasTable(gateName))
            continue;
        LuaTable gt(ctx.state(), gateName.c_str());
        // The same facts stand in two scripts, and this is where a change made in one of them
        // shows. The problem is filed under the map's table and quotes both values.
        if (ctx.number(*row, "task") != ctx.number(gt, "taskType"))
            ctx.problem(kGateInitFile, label, "task",
                        num(ctx.number(*row, "task")) + " differs from " + gateName + ".taskType " + num(ctx.number(gt, "taskType")));
        if (ctx.number(*row, "starDemand") != ctx.number(gt, "starDemand"))
            ctx.problem(kGateInitFile, label, "starDemand",
                        num(ctx.number(*row, "starDemand")) + " differs from " + gateName + ".starDemand " +
                            num(ctx.number(gt, "starDemand")));
        // Thirty levels with three stars each give 90, so a demand above that could not be met.
        if (ctx.number(*row, "starDemand") < 0 || ctx.number(*row, "starDemand") > 3 * GATE_COUNT)
            ctx.problem(kGateInitFile, label, "starDemand", "must lie within 0-90 stars");
    }
}

// ---------------------------------------------------------------------------------------------
// Achievements, goods, daily rewards, guide

void checkAchievements(ContentCheckContext& ctx)
{
    const char* file = "lua/archieveMentAttr.lua";
    // The tables are numbered without gaps from 0, and one missing number is reported on its own
    // without stopping the rest.
    for (int i = 0; i < ARCHIEVE_COUNT; ++i) {
        const std::string name = "chengJiu" + std::to_string(i);
        auto t = ctx.table(file, name);
        if (!t)
            continue;
        if (!ctx.fields(file, name, *t,
                        {{"archieveID", FK::Number}, {"archieveName", FK::String}, {"archieveType", FK::Number},
                         {"parameter0", FK::Number}, {"parameter1", FK::Number}, {"rewardItemType", FK::Number},
                         {"rewardItemAmount", FK::Number}}))
            continue;
        ctx.textKey(file, name + ".archieveName", ctx.text(*t, "archieveName"), 66);
        // The kind decides what the parameters mean. Kind 0 takes a counter from parameter 0 and
        // the goal from parameter 1, kind 5 takes a level index, and the other kinds take the goal
        // from parameter 0.
        int type = ctx.whole(*t, "archieveType");
        int p0 = ctx.whole(*t, "parameter0");
        int p1 = ctx.whole(*t, "parameter1");
        if (type < 0 || type > 6)
            ctx.problem(file, name, "archieveType", num(type) + " is not a kind 0-6 (it could never be reached)");
        if (type == 0) {
            if (p0 < 0 || p0 > 2)
                ctx.problem(file, name, "parameter0", num(p0) + " selects no counter (0-2): never reached");
            if (p1 <= 0)
                ctx.problem(file, name, "parameter1", "the goal must be above 0");
        } else if (type == 5) {
            // An index counted from 0, so 0 is valid here, while the same 0 is reported as an
            // unreachable goal for kinds 1-4 and 6.
            if (p0 < 0 || p0 >= GATE_COUNT)
                ctx.problem(file, name, "parameter0", num(p0) + " is not a level index 0-29");
        } else if (type >= 1 && type <= 6 && p0 <= 0) {
            ctx.problem(file, name, "parameter0", "the goal must be above 0");
        }
        // Kind 1 counts owned weapons, so a goal of 7 passes and 8 could not be reached.
        if (type == 1 && p0 > 7)
            ctx.problem(file, name, "parameter0", "only 7 weapons can be owned");
        double reward = ctx.number(*t, "rewardItemType");
        if (reward != 0 && reward != 1)
            ctx.problem(file, name, "rewardItemType", num(reward) + ": must be 0 gold or 1 diamonds");
        t.reset();
        ctx.read(file, name, [&] { parseArchieveLuaData(i); });
    }
}

void checkGoods(ContentCheckContext& ctx)
{
    const char* file = "lua/shopGameDaoJu.lua";
    for (int i = 0; i < DAOJU_GOODS_COUNT; ++i) {
        const std::string name = "DaoJuShow_" + std::to_string(i);
        auto t = ctx.table(file, name);
        if (!t)
            continue;
        if (!ctx.fields(file, name, *t,
                        {{"itemId", FK::Number}, {"itemName", FK::String}, {"materialId", FK::Number},
                         {"materialNum", FK::Number}, {"currencyType", FK::Number}, {"itemPrice", FK::Number},
                         {"itemDesc", FK::String}}))
            continue;
        ctx.textKey(file, name + ".itemName", ctx.text(*t, "itemName"), 63);
        ctx.textKey(file, name + ".itemDesc", ctx.text(*t, "itemDesc"), 255);
        // The material follows from the position of the goods: number 1 must sell 7, number 3 must
        // sell 9, number 5 must sell 11. Reordering the goods in the script therefore breaks this
        // rule even if each entry is sound in itself.
        int material = ctx.whole(*t, "materialId");
        int expected = i < 3 ? 6 + i : 9 + (i - 3);  // goods 0-2 are the metals, then the blueprints in order
        if (material != expected)
            ctx.problem(file, name, "materialId", num(material) + ": goods " + num(i) + " sell material " + num(expected));
        // An amount or a price of 0 is refused, so a purchase gives something and costs something.
        if (ctx.number(*t, "materialNum") < 1)
            ctx.problem(file, name, "materialNum", "must be at least 1");
        double currency = ctx.number(*t, "currencyType");
        if (currency != 0 && currency != 1)
            ctx.problem(file, name, "currencyType", num(currency) + ": must be 0 gold or 1 diamonds");
        if (ctx.number(*t, "itemPrice") < 1)
            ctx.problem(file, name, "itemPrice", "must be at least 1");
        t.reset();
        ctx.read(file, name, [&] { initShopDaoJuNormalData(i); });
    }
}

void checkDailyRewards(ContentCheckContext& ctx)
{
    const char* file = "lua/everyDayLoginReward.lua";
    auto t = ctx.table(file, "dayReward");
    if (!t)
        return;
    // The days are rows of one table, not tables of their own, so the handle stays open over the
    // loop and the days start at 1.
    for (int d = 1; d <= DAY_LOGIN_GIFT_COUNT; ++d) {
        auto row = ctx.row(file, "dayReward", *t, d);
        if (!row)
            continue;
        const std::string label = "dayReward[" + std::to_string(d) + "]";
        if (!ctx.fields(file, label, *row,
                        {{"dayId", FK::Number}, {"rewardType", FK::Number}, {"rewardItemId", FK::Number},
                         {"rewardNum", FK::Number}}))
            continue;
        // The type decides which item ids make sense: currency has 0 and 1, material has 0 to 2.
        // Item 2 is thus fine with type 1 and reported with type 0. With an unknown type the item
        // is not judged.
        double type = ctx.number(*row, "rewardType");
        double item = ctx.number(*row, "rewardItemId");
        if (type != 0 && type != 1)
            ctx.problem(file, label, "rewardType", num(type) + ": must be 0 currency or 1 material");
        else if ((type == 0 && item != 0 && item != 1) || (type == 1 && (item < 0 || item > 2)))
            ctx.problem(file, label, "rewardItemId", num(item) + " is not an item of reward type " + num(type));
        if (ctx.number(*row, "rewardNum") < 1)
            ctx.problem(file, label, "rewardNum", "must be at least 1");
    }
    // The reader takes in the whole table at once, so it runs one time after the rows and not once
    // per day.
    t.reset();
    ctx.read(file, "dayReward", [] { initDayLoginGiftStruct(); });
}

void checkGuide(ContentCheckContext& ctx)
{
    const char* file = "lua/beginnerGuide.lua";
    auto t = ctx.table(file, "guide");
    if (!t)
        return;
    // The length comes from the table itself, so there is no expected number of steps to compare
    // with; a shorter guide passes as long as it has a row.
    int n = t->size();
    if (n < 1)
        ctx.problem(file, "guide", "", "has no rows");
    for (int i = 1; i <= n; ++i) {
        auto row = ctx.row(file, "guide", *t, i);
        if (row)
            ctx.field(file, "guide[" + std::to_string(i) + "]", *row, "desc", FK::String);
    }
    t.reset();
    // The row count is captured by value, as the handle is gone by now. The game's reader takes
    // the step as an unsigned char, where 256 would wrap round to 0, so the loop stops at 255.
    ctx.read(file, "guide", [n] {
        for (int i = 1; i <= n && i <= 255; ++i)
            getBeginnerGuideDesc(static_cast<unsigned char>(i));
    });
}

// ---------------------------------------------------------------------------------------------
// Texts the code names

// The printf conversions of a text, in order ("%%" is a literal percent).
std::vector<char> conversions(const std::string& s)
{
    // "%-5d of %s" gives d and s, and "50%%" gives nothing. A percent sign at the very end gives
    // '?', which matches no expected list and so gets reported.
    std::vector<char> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%')
            continue;
        if (i + 1 < s.size() && s[i + 1] == '%') {
            ++i;
            continue;
        }
        // Skips flags, width, precision and length letters to reach the letter that names the
        // argument's type: "%02d" and "%ld" both count as d.
        size_t j = i + 1;
        while (j < s.size() && std::strchr("-+ #0123456789.lhzjt", s[j]))
            ++j;
        out.push_back(j < s.size() ? s[j] : '?');
        i = j;
    }
    return out;
}

void checkCodeTexts(ContentCheckContext& ctx)
{
    // Keys that the code names directly, so no script mentions them and no other check would
    // notice one missing. A key added to the code has to be added here by hand.
    std::vector<std::string> keys = {"btn0", "MENU_btn0", "MENU_btn2", "UI2_btn0", "UI2_btn1", "UI2_btn2",
                                     "UI3_label0", "UI4_warning0", "UI4_warning1", "UI4_warning2", "UI5_btn1",
                                     "UI6_label0", "UI6_btn1", "UI7_btn0", "UI7_btn2", "UI7_btn5", "UI8_btn0",
                                     "UI8_btn1", "UI8_warning0", "UI10_label1", "UI10_btn0", "shopbar_label0",
                                     "help_title", "about", "version", "cover"};
    // Adds numbered keys with both ends included: "UI1_btn" from 0 to 2 gives UI1_btn0, UI1_btn1
    // and UI1_btn2.
    auto family = [&](const std::string& prefix, int from, int to, int step = 1) {
        for (int i = from; i <= to; i += step)
            keys.push_back(prefix + std::to_string(i));
    };
    family("warning", 0, 8);
    family("UI1_btn", 0, 2);
    family("UI2_label", 0, 3);
    family("UI3_btn", 0, 2);
    family("UI4_btn", 0, 3);
    family("UI4_label", 0, 8);
    family("UI5_label", 1, 5);
    family("UI7_label", 0, 5);
    family("UI9_label", 0, 4);
    family("stage_label", 0, 7);
    family("guide_", 1, 30);
    family("level_title", 0, GATE_COUNT - 1);
    family("level_name", 0, GATE_COUNT - 1);
    family("level_desc", 0, GATE_COUNT - 1);
    family("help_text", 0, 4);
    family("award_text", 0, 6);
    // No byte limit is passed, so these keys are checked for having a text, whatever its length.
    for (const auto& k : keys)
        ctx.textKey("code", "-", k);
    for (int i = 0; i <= 3; ++i)
        ctx.textKey("code", "shop tab", "shopbar" + std::to_string(i), 31);

    // Texts used as printf formats. The arguments are fixed in the code, so a translation must
    // keep the same conversions in the same order; otherwise an argument would be read as the
    // wrong type.
    struct Format {
        const char* key;
        std::vector<char> expect;
    } formats[] = {{"UI2_warning0", {'d'}}, {"UI4_label7", {'d'}}, {"UI10_warning2", {'s', 'd'}}};
    for (const auto& f : formats) {
        ctx.textKey("code", "format", f.key);
        if (!ctx.texts().hasKey(f.key))
            continue;
        std::string text = ctx.texts().parse(f.key);
        // Compares type and order together. For UI10_warning2 "%s: %d" passes, while "%d %s" and a
        // text with one conversion are reported.
        if (conversions(text) != f.expect) {
            std::string want;
            // Builds the expected part of the message, for example "%s then %d".
            for (char c : f.expect)
                want += std::string(want.empty() ? "" : " then ") + "%" + c;
            ctx.problem(kTextFile, "format", f.key, "\"" + text + "\" must hold exactly " + want);
        }
    }

    // Texts that name a picture or a skeleton become parts of file names.
    for (const char* k : {"pic_stage_text0", "award_pic0", "award_pic1", "award_pic2", "pic_award_title0"}) {
        ctx.textKey("code", "resource name", k);
        if (!ctx.texts().hasKey(k))
            continue;
        std::string v = ctx.texts().parse(k);
        // An empty name, a separator or ".." would change which file the finished path points to,
        // so a bare name is required.
        if (v.empty() || v.find('/') != std::string::npos || v.find('\\') != std::string::npos ||
            v.find("..") != std::string::npos)
            ctx.problem(kTextFile, "resource name", k, "\"" + v + "\" must be a plain file name");
    }
}

// The later tutorial steps: after the second level the sword's first upgrade with only the 2 copper
// that level's first win grants; after the third, hero 1 opens by that level alone; after the fourth,
// a first hero level-up paid from the level rewards; and the first skill charged within level 1.
void checkLaterTutorialSteps(ContentCheckContext& ctx)
{
    // Every part here looks first whether its table exists, since absence is for other checks to
    // report. The tables are opened directly and read with the context's forgiving reads, where a
    // bad field counts as 0.
    if (ctx.hasTable("sword0")) {
        LuaTable step(ctx.state(), "sword0");
        for (const char* k : {"needGoldMaterialNum", "needSilverMaterialNum", "needDrawingMaterialNum"})
            if (ctx.number(step, k) > 0)
                ctx.problem("lua/weaponUpdate.lua", "sword0", k,
                            "the upgrade tutorial after level 2 has only 2 copper, nothing else");
        // Two copper are just enough and pass; a third could not be paid at this point of the
        // tutorial.
        if (ctx.number(step, "needCooperMaterialNum") > 2)
            ctx.problem("lua/weaponUpdate.lua", "sword0", "needCooperMaterialNum",
                        num(ctx.number(step, "needCooperMaterialNum")) + ": the upgrade tutorial after level 2 has 2 copper");
    }
    if (ctx.hasTable("roleOpenMatch_1")) {
        LuaTable open(ctx.state(), "roleOpenMatch_1");
        // The level is stored as an index, so 2 means the third level. Each of the other
        // conditions must be switched off, or hero 1 would stay locked after that level.
        bool byLevel3 = ctx.number(open, "roleGateOpen") == 1 && ctx.number(open, "roleGateOpenNum") == 2;
        bool otherNeeds = ctx.number(open, "roleWeaponOpen") != 0 || ctx.number(open, "roleOtherRoleOpen") != 0 ||
                          ctx.number(open, "roleCurrencyOpen") != 0 || ctx.number(open, "roleArchieveOpen") != 0;
        if (!byLevel3 || otherNeeds)
            ctx.problem("lua/roleActivate.lua", "roleOpenMatch_1", "roleGateOpen",
                        "the unlock tutorial opens hero 1 right after level 3 (index 2), by that alone");
    }
    // Adds up what the player owns at this point: 1000 at the start, plus the gold of the first
    // four levels, less the sword if it costs gold. With 1000 in rewards and a sword at 800, a
    // first level-up may cost up to 1200.
    double gold = 1000;
    for (int g = 0; g <= 3; ++g) {
        if (!ctx.hasTable(tollGateTableName(g)))
            return;  // reported by the level check
        LuaTable level(ctx.state(), tollGateTableName(g).c_str());
        gold += ctx.number(level, "rewardGoldMeney");
    }
    if (ctx.hasTable("weaponNormalJapanese")) {
        LuaTable sword(ctx.state(), "weaponNormalJapanese");
        if (ctx.number(sword, "weaponPurchaseType") == 3)
            gold -= ctx.number(sword, "weaponGoldMoneyCost");
    }
    // The price must be within reach for each hero, not just for the first, as the player may pick
    // whom to level up.
    for (int h = 0; h < HERO_COUNT; ++h) {
        const std::string name = "roleUpgrade" + std::to_string(h) + "_1";
        if (!ctx.hasTable(name))
            continue;
        LuaTable price(ctx.state(), name.c_str());
        if (ctx.number(price, "roleUpgradePrice") > gold)
            ctx.problem("lua/roleUpgrade.lua", name, "roleUpgradePrice",
                        num(ctx.number(price, "roleUpgradePrice")) + " gold: the level-up tutorial after level 4 has " +
                            num(gold));
    }
    // The first hero's skill at level 0. Its wait is given in ms, so the limit of 20000 is 20
    // seconds.
    if (ctx.hasTable(skillTableName(0, 0))) {
        LuaTable skill(ctx.state(), skillTableName(0, 0).c_str());
        if (ctx.number(skill, "coldTime") > 20000)
            ctx.problem("lua/skill.lua", skillTableName(0, 0), "coldTime",
                        num(ctx.number(skill, "coldTime")) + " ms: the skill tutorial needs the skill charged within 20 s of level 1");
    }
}

// The first tutorial buys and equips the sword right after the first level: it must be on sale and
// affordable with the starting 1000 gold plus the first level's reward (or be given by that level).
void checkTutorialEconomy(ContentCheckContext& ctx)
{
    checkLaterTutorialSteps(ctx);
    // Both tables are needed for the comparison, so the absence of either ends the check. The
    // later steps have been examined by then, because they are called first.
    if (!ctx.hasTable("weaponNormalJapanese") || !ctx.hasTable("tollGate0"))
        return;  // reported by the weapon and level checks
    LuaTable sword(ctx.state(), "weaponNormalJapanese");
    LuaTable first(ctx.state(), "tollGate0");
    int type = ctx.whole(sword, "weaponPurchaseType");
    // The parameter is a level number counted from 1, so 1 means the first level gives the sword.
    // Its price no longer matters then, and the function returns before the comparisons.
    int givenAfter = ctx.whole(sword, "weaponPurchaseParameter");
    double gold = 1000 + ctx.number(first, "rewardGoldMeney");
    double diamonds = ctx.number(first, "rewardBlueDiamond");
    if (givenAfter == 1)
        return;
    // The branches follow the shop state: 3 is paid in gold, 2 in diamonds, and with another state
    // the sword cannot be bought. With a first reward of 200 the limit is 1200 gold, and a price
    // of exactly 1200 passes.
    if (type == 3 && ctx.number(sword, "weaponGoldMoneyCost") > gold)
        ctx.problem(kWeaponFile, "weaponNormalJapanese", "weaponGoldMoneyCost",
                    num(ctx.number(sword, "weaponGoldMoneyCost")) + " gold: the sword tutorial after the first level has " +
                        num(gold));
    else if (type == 2 && ctx.number(sword, "weaponBlueDimondCost") > diamonds)
        ctx.problem(kWeaponFile, "weaponNormalJapanese", "weaponBlueDimondCost",
                    num(ctx.number(sword, "weaponBlueDimondCost")) + " diamonds: the sword tutorial after the first level has " +
                        num(diamonds));
    else if (type != 2 && type != 3)
        ctx.problem(kWeaponFile, "weaponNormalJapanese", "weaponPurchaseType",
                    num(type) + ": the sword tutorial needs the sword for sale (2 or 3) or given by level 1");
}

// All scripts share one set of globals, so a table name used twice silently replaces the first
// table. Loads the scripts again in a state of their own and watches which file defines what.
void checkGlobalNames(ContentCheckContext& ctx)
{
    // A state of its own starts without the game's tables and is closed at the end, so loading the
    // scripts again leaves the shared state used by the other checks untouched.
    lua_State* L = ELuna::openLua();
    std::unique_ptr<zge::LuaStack> stack(zge::LuaStack::attach(L));
    const LuaScriptSettings& settings = LuaDataMgr::getInstance()->settings();
    // The new state gets the same script settings as the manager's, and the loader, before a
    // script is requested, so that the files load here as they do in the game.
    stack->setXXTEAKeyAndSign(settings.xxteaKey, settings.xxteaSign);
    stack->addLuaLoader();
    // For each global table name, the identity of the table last seen under it and the file after
    // which it was seen.
    std::map<std::string, std::pair<const void*, std::string>> owners;
    auto scan = [&](const std::string& file) {
        lua_pushnil(L);
        while (lua_next(L, LUA_GLOBALSINDEX)) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
                std::string name = lua_tostring(L, -2);
                // The address tells one table object from another. A script that adds fields to an
                // existing table keeps the address and is not reported; one that assigns a new
                // table to the name changes it.
                const void* identity = lua_topointer(L, -1);
                auto it = owners.find(name);
                if (it == owners.end()) {
                    owners[name] = {identity, file};
                } else if (it->second.first != identity) {
                    ctx.problem(file, name, "", "replaces the table of the same name defined by " + it->second.second);
                    // The newcomer becomes the owner, so the next replacement is compared with it.
                    // If three files define one name, the second is reported against the first and
                    // the third against the second.
                    it->second = {identity, file};
                }
            }
            lua_pop(L, 1);
        }
    };
    // Run before the scripts to record the tables the libraries made, so a script that overwrites
    // one of those names is reported too.
    scan("the Lua libraries");
    for (const char* file : LuaDataMgr::scriptFiles()) {
        stack->requireModule(file);  // failures are the scripts check's to report
        // The scan has to follow each file at once: after two files it could no longer tell which
        // of them made a table.
        scan(file);
    }
    // The wrapper is released while the state it is attached to still exists; only then is the
    // state closed.
    stack.reset();
    lua_close(L);
}

// The number sets when a check runs, not its place in this list: global-names at 2 comes before
// the table checks, and tutorial-economy at 70 comes last of these. The name is what the `only`
// option selects by and what the verbose output prints.
ContentCheckRegistrar r0("tutorial-economy", 70, checkTutorialEconomy);
ContentCheckRegistrar rg("global-names", 2, checkGlobalNames);
ContentCheckRegistrar r1("heroes", 10, checkHeroes);
ContentCheckRegistrar r2("hero-cards", 11, checkHeroCards);
ContentCheckRegistrar r3("hero-levels", 12, checkHeroLevels);
ContentCheckRegistrar r4("skills", 13, checkSkills);
ContentCheckRegistrar r5("weapons", 20, checkWeapons);
ContentCheckRegistrar r6("weapon-upgrades", 21, checkWeaponUpgrades);
ContentCheckRegistrar r7("hit-frames", 22, checkHitFrames);
ContentCheckRegistrar r8("hero-animations", 23, checkHeroAnimations);
ContentCheckRegistrar r9("zombie-animations", 30, checkZombieAnimations);
ContentCheckRegistrar r10("fixed-enemies", 31, checkFixedEnemies);
ContentCheckRegistrar r11("levels", 40, checkLevels);
ContentCheckRegistrar r12("achievements", 50, checkAchievements);
ContentCheckRegistrar r13("goods", 51, checkGoods);
ContentCheckRegistrar r14("daily-rewards", 52, checkDailyRewards);
ContentCheckRegistrar r15("guide", 53, checkGuide);
ContentCheckRegistrar r16("code-texts", 60, checkCodeTexts);

} // namespace
