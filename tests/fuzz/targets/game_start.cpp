// The game's start from a damaged data folder: the input is cut into the six save files (each
// piece led by its length), then the cover's data steps run as at a launch.
#include "fuzz/FuzzTarget.h"

#include "saves/CoverEntryData.h"
#include "saves/DayLoginGift.h"
#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "ZombileTools/SaveFile.h"

#include <filesystem>

ZOMBIE_FUZZ_TARGET(game_start)
{
    const char* const files[] = {GAME_DATA_FILE, PHYSICAL_DATA_FILE, BEGINNER_GUIDE_FILE,
                                 SHOP_DATA_FILE, ARCHIEVE_DATA_FILE, DAY_LOGIN_GIFT_FILE};
    // Flushing to disk proves nothing here and would bound the run at a few hundred inputs a second.
    static QD_SaveFileOps fast = [] {
        QD_SaveFileOps ops = QD_systemSaveFileOps();
        ops.fsync = [](int) { return 0; };
        return ops;
    }();
    QD_setSaveFileOps(&fast);
    resetAllGameData();
    resetPhysicalForceClock();
    size_t at = 0;
    for (const char* f : files) {
        std::filesystem::remove(saveFilePath(f));
        if (at + 2 > size)
            continue;
        size_t len = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        // 0xFFFF marks a file that is not there; a shorter rest is used as it is.
        if (len == 0xFFFF)
            continue;
        len = std::min(len, size - at);
        fuzzing::writeScratch("data/" + std::string(f), data + at, len);
        at += len;
    }
    runCoverEntryDataSteps();
    decideTodayLoginGiftDay();
    physicalForceDisplayText();
    for (const char* f : files)
        std::filesystem::remove(saveFilePath(f));
    QD_setSaveFileOps(nullptr);
}
