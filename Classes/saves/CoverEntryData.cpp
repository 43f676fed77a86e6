#include "saves/CoverEntryData.h"

#include "saves/GameData.h"
#include "data/LuaDataMgr.h"
#include "saves/PhysicalForce.h"

#include "zge/Log.h"

void runCoverEntryDataSteps()
{
    LuaDataMgr::getInstance()->loadAllLua();
    if (!readGameData()) {
        zge::log(zge::LogLevel::Info, "save: no readable saved game; first-start values");
        applyFirstStartDefaults();
    }
    if (!isPhysicalForceInitialised())
        initPhysicalForceOnFirstEntry();
    if (!readBeginnerGuideData())
        saveBeginnerGuideData();
}
