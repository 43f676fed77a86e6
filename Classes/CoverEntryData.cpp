/*
 * Prepares the game's data in order: Lua data first, then the saved game or first-start defaults,
 * then two further records set up only when missing.
 */
#include "CoverEntryData.h"

#include "GameData.h"
#include "LuaDataMgr.h"
#include "PhysicalForce.h"

#include "zge/Log.h"

void runCoverEntryDataSteps()
{
    LuaDataMgr::getInstance()->loadAllLua();
    if (!readGameData()) {
        zge::log(zge::LogLevel::Info, "save: no saved game; first-start values");
        applyFirstStartDefaults();
    }
    if (!isPhysicalForceInitialised())
        initPhysicalForceOnFirstEntry();
    if (!readBeginnerGuideData())
        saveBeginnerGuideData();
}
