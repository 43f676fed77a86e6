#ifndef ZOMBIE_ENEMYDATA_H
#define ZOMBIE_ENEMYDATA_H

// Enemy attribute records and the animation lookups of the zombie kinds ("lua/enemy_doll.lua").

#include "data/ELuna.h"

#include <cstdint>
#include <string>

struct _ENEMY_ATTR {
    int32_t enemyId;  // zombie kind
    int32_t enemyIconId;
    char enemyName[256];
    float enemySpeed;
    int32_t enemyAttackScope;
    int32_t enemyLifeMax;
    int32_t enemyAttackValue;
    int32_t enemyDefenceValue;
    int32_t enemyAIType;
    int32_t enemySpecialSkillID;
    int32_t enemyAward;
    float enemyBaoXiang;
    int32_t enemyHitInterval;
    int32_t enemyDeadInterval;
    char action[256];  // entry action, set by the wave generator
    float posX;
    float posY;
    float facing;  // -1 or 1
    float enemyBackOffTime0;
    float enemyBackOffTime1;
    float enemyBackOffTime2;
    float enemyBackOffTime3;
    int32_t enemyBackOffsetX0;
    int32_t enemyBackOffsetX1;
    int32_t enemyBackOffsetX2;
    int32_t enemyBackOffsetX3;
    int32_t enemySpecialSkillBleedingOffsetX;
    int32_t enemySpecialSkillBleedingOffsetY;
    int32_t enemySpecialSkillBeatingOffsetX;
    int32_t enemySpecialSkillBeatingOffsetY;
    float enemyBox2dFriction;
    float enemyBox2dDensity;
    float enemyBox2dRestitution;
    float enemyBox2dImpulse;
    int32_t enemyDropBaoXiangId;
    int32_t enemyAttackCollosionFrame;
};

extern _ENEMY_ATTR enemyAttr;
extern _ENEMY_ATTR enemyAttr2;
extern _ENEMY_ATTR enemyBatterierAttr;

/// Copies the attribute keys of `table` into `record`; action, posX, posY and facing stay as they
/// are. The wave generator uses it on the "enemyID" tables of its bundles too.
void readEnemyAttrFields(_ENEMY_ATTR* record, ELuna::LuaTable& table);
/// Fills `record` from a fixed table of "lua/enemyAttr.lua"; false (and a log line) when the table
/// is missing, the record then keeps what it held.
bool readBatterierOrSchemeZombieData(_ENEMY_ATTR* record, std::string tableName);

// Action names of zombie kind `kind`, row `row` (1-based rows of its table). A kind outside the
// twelve gives "" and a log line.
std::string getCurrentMoveAction(int row, int kind);
std::string getCurrentAttackAction(int row, int kind);
std::string getCurrentAttack01Action(int row, int kind);
std::string getCurrentHitAction(int row, int kind);
std::string getCurrentHit01Action(int row, int kind);
std::string getCurrentStandAction(int row, int kind);
std::string getCurrentPrepareAction(int row, int kind);
std::string getCurrentSkill0Action(int row, int kind);
std::string getCurrentSkill1Action(int row, int kind);
std::string getCurrentSkill2Action(int row, int kind);
std::string getCurrentDeadAction(int kind);
std::string getCurrentZombieAssistantName(int kind);
std::string getCurrentZombieAssistantNameTool(int kind);
std::string getCurrentZombieAssistantAction(int kind);
std::string getCurrentZombieAssistantActionTool(int kind);
std::string getCurrentAirAction(int kind);
std::string getCurrentGroundAction(int kind);

// Sizes and frames, truncated toward zero.
int getZombieBodyContentWidthSpine(int kind);
int getZombieBodyContentWidthSpineTool(int kind);
int getZombieBodyContentHeightSpine(int kind);
int getZombieBodyContentHeightSpineTool(int kind);
int getZombieWeaponContentWidthSpine(int kind);
int getZombieWeaponContentWidthSpineTool(int kind);
int getZombieWeaponContentHeightSpine(int kind);
int getZombieWeaponContentHeightSpineTool(int kind);
int getCurrentZombieWeaponCollisionSequenceTotal(int kind);
int getCurrentZombieWeaponCollisionSequenceIndex(int kind);
int getCurrentZombieAssistantOffserX(int kind);
int getCurrentZombieAssistantOffserY(int kind);

/// The wave generator's call-up record: zombies called by other zombies, waiting to come out.
struct CallUpZombie {
    int32_t active;
    int32_t pendingDogs;
    int32_t pendingPrisoners;
    int32_t pendingRisen;
    int32_t dogServed;
    int32_t prisonerServed;
    int32_t risenServed;
};
extern CallUpZombie callUpZombie;
void initAllCallUpZombieArray();

#endif
