#ifndef ZOMBIE_TOLLGATEDATA_H
#define ZOMBIE_TOLLGATEDATA_H

// The record of the level being played, copied from "tollGate<i>" (or "tollGate999").

#include <cstdint>
#include <string>

struct GateGeneralData {
    char gateName[1024];
    char gateDesc[2048];
    int32_t sceneId;
    int32_t sceneType;  // 0 bounded scrolling map, 1 endless map
    int32_t commendWeaponId;
    int32_t starDemand;
    int32_t playerLevelDemand;
    int32_t taskType;  // 0-11
    int32_t taskParameter0;
    int32_t taskParameter1;
    int32_t taskParameter2;
    int32_t taskParameter3;  // on endless maps also the number of road barriers
    int32_t rewardGoldMeney;
    int32_t rewardBlueDiamond;
    int32_t recommandWeapon;
    char waveRuleName[256];
    char waveTimeRuleName[256];
    float rolePosXRate;
    char juQingDesc[2048];
    float maxComboSetValue;
    int32_t npcID;
};

struct SpecialEnemyStruct {
    int32_t enemyKind;
    int32_t enemyNum;  // still to kill
};

struct PropItemStruct {
    int32_t itemType;
    int32_t itemNum;  // still to collect
};

extern GateGeneralData gateGeneralData;
extern SpecialEnemyStruct specialEnemyStruct;
extern PropItemStruct propItemStruct;
extern int32_t sceneId;
extern int32_t mapIndex;

/// Loads level `name` ("tollGate" + index) into gateGeneralData, clearing it first.
void initTollGateGeneralData(const char* name);
/// Task parameter copies for kill-a-kind (0) and collect (3) levels.
void initConfigureTaskType(int taskType);

/// Direction the escort of task 7 walks: the sign of the distance parameter (the value itself is a
/// distance, and the escort only walks for exactly 1 or -1).
int escortDirection(int taskParameter0);

#endif
