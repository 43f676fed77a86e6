/*
 * Loads the settings of one gate into gateGeneralData and derives the smaller globals from them:
 * the task target, sceneId and mapIndex. They describe the gate loaded last, so a new load
 * replaces what readers of these globals see.
 */
#include "data/TollGateData.h"

#include "data/LuaDataMgr.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/TextTools.h"

#include <cstring>

GateGeneralData gateGeneralData;
SpecialEnemyStruct specialEnemyStruct;
PropItemStruct propItemStruct;
int32_t sceneId = 0;
int32_t mapIndex = 0;

void initTollGateGeneralData(const char* name)
{
    // Clears the previous gate's values before the new table is opened.
    std::memset(&gateGeneralData, 0, sizeof gateGeneralData);
    ELuna::LuaTable t(LuaDataMgr::getInstance()->getL("lua/gate.lua"), name);
    GateGeneralData& g = gateGeneralData;
    QD_copyText(g.gateName, t.get<std::string>("gateName"));
    QD_copyText(g.gateDesc, t.get<std::string>("gateDesc"));
    g.sceneId = t.get<int>("sceneId");
    g.sceneType = t.get<int>("sceneType");
    g.commendWeaponId = t.get<int>("commendWeaponId");
    g.starDemand = t.get<int>("starDemand");
    g.playerLevelDemand = t.get<int>("playerLevelDemand");
    g.taskType = t.get<int>("taskType");
    g.taskParameter0 = t.get<int>("taskParameter0");
    g.taskParameter1 = t.get<int>("taskParameter1");
    g.taskParameter2 = t.get<int>("taskParameter2");
    g.taskParameter3 = t.get<int>("taskParameter3");
    g.rewardGoldMeney = t.get<int>("rewardGoldMeney");
    g.rewardBlueDiamond = t.get<int>("rewardBlueDiamond");
    g.recommandWeapon = t.get<int>("recommandWeapon");
    QD_copyText(g.waveRuleName, t.get<std::string>("waveRuleName"));
    QD_copyText(g.waveTimeRuleName, t.get<std::string>("waveTimeRuleName"));
    g.rolePosXRate = t.get<float>("rolePosXRate");
    QD_copyText(g.juQingDesc, t.get<std::string>("juQingDesc"));
    g.maxComboSetValue = t.get<float>("maxComboSetValue");
    g.npcID = t.get<int>("npcID");
    t.releaseRef();
    // Has to come after the task parameters are copied, since the function takes them from
    // gateGeneralData and not as arguments.
    initConfigureTaskType(g.taskType);
    sceneId = g.sceneId;
    // mapIndex follows the scene type: sceneId 3 with sceneType 1 gives mapIndex 1.
    mapIndex = g.sceneType;
}

void initConfigureTaskType(int taskType)
{
    // Only the record matching the task type is written. The other keeps an earlier gate's values,
    // so check taskType before using either.
    if (taskType == TASK_KILL_KIND)
        specialEnemyStruct = {gateGeneralData.taskParameter0, gateGeneralData.taskParameter1};
    else if (taskType == TASK_COLLECT_ITEMS)
        propItemStruct = {gateGeneralData.taskParameter0, gateGeneralData.taskParameter1};
}

// Zero counts as positive: -5 gives -1, while 0 and 7 give 1.
int escortDirection(int taskParameter0) { return taskParameter0 < 0 ? -1 : 1; }
