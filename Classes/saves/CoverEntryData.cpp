#include "saves/CoverEntryData.h"

#include "saves/GameData.h"
#include "saves/PhysicalForce.h"

#include "zge/Log.h"

void runCoverEntryDataSteps()
{
    // The scripts load when a table is first read (LuaDataMgr::getL): the cover shows none, and
    // leaving it costs less than holding up the first frame.
    removeStaleSaveTemporaries();
    if (!readGameData()) {
        zge::log(zge::LogLevel::Info, "save: no readable saved game; first-start values");
        applyFirstStartDefaults();
    }
    if (!isPhysicalForceInitialised())
        initPhysicalForceOnFirstEntry();
    if (!readBeginnerGuideData())
        saveBeginnerGuideData();
}
