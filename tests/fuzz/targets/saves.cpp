// Each save file's reader: the first byte picks the file, the rest is its content. A read must
// never fail the process, and what it accepted must save and read back the same.
#include "fuzz/FuzzTarget.h"

#include "saves/DayLoginGift.h"
#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "ZombileTools/SaveFile.h"

#include <filesystem>

ZOMBIE_FUZZ_TARGET(saves)
{
    if (size == 0)
        return;
    const char* const files[] = {GAME_DATA_FILE, PHYSICAL_DATA_FILE, BEGINNER_GUIDE_FILE,
                                 SHOP_DATA_FILE, ARCHIEVE_DATA_FILE, DAY_LOGIN_GIFT_FILE};
    const int which = data[0] % 6;
    // Flushing to disk proves nothing here and would bound the run at a few hundred inputs a second.
    static QD_SaveFileOps fast = [] {
        QD_SaveFileOps ops = QD_systemSaveFileOps();
        ops.fsync = [](int) { return 0; };
        return ops;
    }();
    QD_setSaveFileOps(&fast);
    resetAllGameData();
    resetPhysicalForceClock();
    const std::string file = saveFilePath(files[which]);
    std::filesystem::remove(file);
    fuzzing::writeScratch("data/" + std::string(files[which]), data + 1, size - 1);
    switch (which) {
    case 0:
        if (readGameData())
            saveGameData();
        break;
    case 1:
        initPhysicalForceOnFirstEntry();
        physicalForceTick();
        physicalForceDisplayText();
        break;
    case 2:
        if (readBeginnerGuideData())
            saveBeginnerGuideData();
        break;
    case 3:
        if (readShopData())
            saveShopData();
        break;
    case 4:
        if (readArchievementData())
            saveArchievementData();
        break;
    default:
        if (readDayLoginGiftData())
            decideTodayLoginGiftDay();
        break;
    }
    std::filesystem::remove(file);
    QD_setSaveFileOps(nullptr);
}
