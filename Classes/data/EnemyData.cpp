/*
 * Fills enemy attribute records from lua/enemyAttr.lua and looks up the animation names and sizes
 * of a zombie kind in lua/enemy_doll.lua. The lookups keep no values here: each one opens the
 * kind's table, reads one field and lets its handles go. Bad content is logged and gives 0 or
 * empty text, but while a StrictReads object lives the error reaches the caller.
 */
#include "data/EnemyData.h"

#include "data/GameDataTables.h"
#include "data/LuaDataMgr.h"
#include "ZombileTools/TextTools.h"

#include "zge/Log.h"

#include <cstring>

using ELuna::LuaTable;

_ENEMY_ATTR enemyAttr;
_ENEMY_ATTR enemyAttr2;
_ENEMY_ATTR enemyBatterierAttr;
CallUpZombie callUpZombie;

// Fields are stored one after another as they are read. If a read raises, the fields before it are
// already overwritten and the later ones keep their old values.
void readEnemyAttrFields(_ENEMY_ATTR* r, LuaTable& t)
{
    r->enemyId = t.get<int>("enemyId");
    r->enemyIconId = t.get<int>("enemyIconId");
    QD_copyText(r->enemyName, t.get<std::string>("enemyName"));
    r->enemySpeed = t.get<float>("enemySpeed");
    r->enemyAttackScope = t.get<int>("enemyAttackScope");
    r->enemyLifeMax = t.get<int>("enemyLifeMax");
    r->enemyAttackValue = t.get<int>("enemyAttackValue");
    r->enemyDefenceValue = t.get<int>("enemyDefenceValue");
    r->enemyAIType = t.get<int>("enemyAIType");
    r->enemySpecialSkillID = t.get<int>("enemySpecialSkillID");
    r->enemyAward = t.get<int>("enemyAward");
    r->enemyBaoXiang = t.get<float>("enemyBaoXiang");
    r->enemyHitInterval = t.get<int>("enemyHitInterval");
    r->enemyDeadInterval = t.get<int>("enemyDeadInterval");
    r->enemyBackOffTime0 = t.get<float>("enemyBackOffTime0");
    r->enemyBackOffTime1 = t.get<float>("enemyBackOffTime1");
    r->enemyBackOffTime2 = t.get<float>("enemyBackOffTime2");
    r->enemyBackOffTime3 = t.get<float>("enemyBackOffTime3");
    r->enemyBackOffsetX0 = t.get<int>("enemyBackOffsetX0");
    r->enemyBackOffsetX1 = t.get<int>("enemyBackOffsetX1");
    r->enemyBackOffsetX2 = t.get<int>("enemyBackOffsetX2");
    r->enemyBackOffsetX3 = t.get<int>("enemyBackOffsetX3");
    r->enemySpecialSkillBleedingOffsetX = t.get<int>("enemySpecialSkillBleedingOffsetX");
    r->enemySpecialSkillBleedingOffsetY = t.get<int>("enemySpecialSkillBleedingOffsetY");
    r->enemySpecialSkillBeatingOffsetX = t.get<int>("enemySpecialSkillBeatingOffsetX");
    r->enemySpecialSkillBeatingOffsetY = t.get<int>("enemySpecialSkillBeatingOffsetY");
    r->enemyBox2dFriction = t.get<float>("enemyBox2dFriction");
    r->enemyBox2dDensity = t.get<float>("enemyBox2dDensity");
    r->enemyBox2dRestitution = t.get<float>("enemyBox2dRestitution");
    r->enemyBox2dImpulse = t.get<float>("enemyBox2dImpulse");
    r->enemyDropBaoXiangId = t.get<int>("enemyDropBaoXiangId");
    r->enemyAttackCollosionFrame = t.get<int>("enemyAttackCollosionFrame");
}

// Returns false when the table itself is missing, and the record is then left untouched. A single
// wrong field does not count as a failure: it reads as 0 or "" and the result is still true.
bool readBatterierOrSchemeZombieData(_ENEMY_ATTR* record, std::string tableName)
{
    return ELuna::guardedRead("enemy record", "its attributes read as 0", [&] {
        LuaTable t(LuaDataMgr::getInstance()->getL("lua/enemyAttr.lua"), tableName.c_str());
        // Has to come before the reads, so that one wrong field costs only itself and not the rest
        // of the record.
        t.lenient();
        readEnemyAttrFields(record, t);
        t.releaseRef();
    });
}

namespace {

lua_State* dollState() { return LuaDataMgr::getInstance()->getL("lua/enemy_doll.lua"); }

// Guards the index into ZombieTable: kinds run from 0 to ZOMBIE_KIND_COUNT - 1, and anything else
// is logged and refused before the array is touched.
bool knownKind(int kind)
{
    if (kind >= 0 && kind < ZOMBIE_KIND_COUNT)
        return true;
    zge::logError("enemy_doll: zombie kind %d does not exist", kind);
    return false;
}

// Goes from the kind to its global table, from there to the numbered row and then to the key. An
// unknown kind, a missing row or a field of the wrong type gives T(), which is "" for text and 0
// for numbers.
template <typename T>
T rowValue(int row, int kind, const char* key)
{
    if (!knownKind(kind))
        return T();
    T value = T();
    ELuna::guardedRead("zombie animation", "read as empty", [&] {
        LuaTable t(dollState(), ZombieTable[kind]);
        // Declared after the outer handle, so it is destroyed first, also when the read below
        // raises. That keeps the inner-before-outer release order the stack needs.
        LuaTable r = t.get<LuaTable>(row);
        value = r.get<T>(key);
    });
    return value;
}

// Reads a number that sits directly in the kind's table, outside the numbered rows.
int topValue(int kind, const char* key)
{
    if (!knownKind(kind))
        return 0;
    int value = 0;
    ELuna::guardedRead("zombie figure", "read as 0", [&] {
        LuaTable t(dollState(), ZombieTable[kind]);
        value = t.get<int>(key);
    });
    return value;
}

} // namespace

// Rows are Lua positions counted from 1. Here and in the getters down to skill2 the caller picks
// the row, and a row that does not exist is logged and gives empty text.
std::string getCurrentMoveAction(int row, int kind) { return rowValue<std::string>(row, kind, "moveAction"); }
std::string getCurrentAttackAction(int row, int kind) { return rowValue<std::string>(row, kind, "attackAction"); }
std::string getCurrentAttack01Action(int row, int kind) { return rowValue<std::string>(row, kind, "attackAction01"); }
std::string getCurrentHitAction(int row, int kind) { return rowValue<std::string>(row, kind, "hitAction"); }
std::string getCurrentHit01Action(int row, int kind) { return rowValue<std::string>(row, kind, "hitAction01"); }
std::string getCurrentStandAction(int row, int kind) { return rowValue<std::string>(row, kind, "stand"); }
std::string getCurrentPrepareAction(int row, int kind) { return rowValue<std::string>(row, kind, "standPrepare"); }
std::string getCurrentSkill0Action(int row, int kind) { return rowValue<std::string>(row, kind, "skill0"); }
std::string getCurrentSkill1Action(int row, int kind) { return rowValue<std::string>(row, kind, "skill1"); }
std::string getCurrentSkill2Action(int row, int kind) { return rowValue<std::string>(row, kind, "skill2"); }
// From here on the row is fixed by the layout of the tables: 5 holds the death action, 6 the
// assistant and weapon values, 7 the air action and 8 the ground action. Moving a row in the
// script means changing these numbers too.
std::string getCurrentDeadAction(int kind) { return rowValue<std::string>(5, kind, "deadAction"); }
std::string getCurrentZombieAssistantName(int kind) { return rowValue<std::string>(6, kind, "name"); }
std::string getCurrentZombieAssistantNameTool(int kind) { return rowValue<std::string>(6, kind, "name"); }
std::string getCurrentZombieAssistantAction(int kind) { return rowValue<std::string>(6, kind, "action"); }
std::string getCurrentZombieAssistantActionTool(int kind) { return rowValue<std::string>(6, kind, "action"); }
std::string getCurrentAirAction(int kind) { return rowValue<std::string>(7, kind, "actionAir"); }
std::string getCurrentGroundAction(int kind) { return rowValue<std::string>(8, kind, "actionGround"); }

// The body sizes come from the top of the kind's table, the weapon sizes below from row 6. Each
// Tool variant reads the same field as its partner, so a renamed key has to be changed in both.
int getZombieBodyContentWidthSpine(int kind) { return topValue(kind, "contentWidth"); }
int getZombieBodyContentWidthSpineTool(int kind) { return topValue(kind, "contentWidth"); }
int getZombieBodyContentHeightSpine(int kind) { return topValue(kind, "contentHeight"); }
int getZombieBodyContentHeightSpineTool(int kind) { return topValue(kind, "contentHeight"); }
int getZombieWeaponContentWidthSpine(int kind) { return rowValue<int>(6, kind, "weaponContentWidth"); }
int getZombieWeaponContentWidthSpineTool(int kind) { return rowValue<int>(6, kind, "weaponContentWidth"); }
int getZombieWeaponContentHeightSpine(int kind) { return rowValue<int>(6, kind, "weaponContentHeight"); }
int getZombieWeaponContentHeightSpineTool(int kind) { return rowValue<int>(6, kind, "weaponContentHeight"); }
int getCurrentZombieWeaponCollisionSequenceTotal(int kind) { return rowValue<int>(6, kind, "totalSequence"); }
int getCurrentZombieWeaponCollisionSequenceIndex(int kind) { return rowValue<int>(6, kind, "collisionSequenceIndex"); }
int getCurrentZombieAssistantOffserX(int kind) { return rowValue<int>(6, kind, "revert_x"); }
int getCurrentZombieAssistantOffserY(int kind) { return rowValue<int>(6, kind, "revert_y"); }

// Clearing raw bytes is valid only while CallUpZombie stays a plain structure; a member such as
// std::string would be corrupted by it.
void initAllCallUpZombieArray() { std::memset(&callUpZombie, 0, sizeof callUpZombie); }
