/*
 * Keeps the player's progress in global records and moves it to and from six files in the writable
 * folder. Reads pass through readRecord; the main, shop and energy data are then corrected by a
 * sanitizer, and the corrections logged. Writes pass through saveRecord, which refuses a file
 * whose last read failed as unreadable, so each record should be read before it is saved. Energy
 * has a stricter gate, g_physicalDataLoaded. At program start the file also connects the progress
 * view, through which other code reads these records.
 */
#include "saves/GameData.h"

#include "data/ELuna.h"
#include "data/GameProgressView.h"
#include "data/HeroWeaponData.h"
#include "ZombileTools/SaveFile.h"
#include "ZombileTools/TextTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <cstring>
#include <filesystem>
#include <set>

#include <signal.h>
#include <unistd.h>

_gameHistoryData gameHistoryData;
_beginnerGuideData beginnerGuideData;
uint8_t ArchievePullDownMark[ARCHIEVE_COUNT];
_dayLoginGiftKeep dayLoginGiftKeep;

int32_t physicalForce = 0;
// Start of the running energy interval in milliseconds, from which savePhysicalData measures the
// elapsed time.
int32_t physicalForceStartTime = 0;
// Worked out by savePhysicalData: the interval start that goes into the file.
int32_t physicalForceNowCountTime = 0;
// Receives the interval start that readPhysicalData found in the file.
int32_t physicalForceLastExitTime = 0;

// These names identify existing saves: after a rename, an old file would no longer be found.
// removeStaleSaveTemporaries lists all six, so a new file belongs there too.
const char* const GAME_DATA_FILE = "zombieData.dat";
const char* const PHYSICAL_DATA_FILE = "zombieDataPhySi.dat";
const char* const BEGINNER_GUIDE_FILE = "zombieDataGuide.dat";
const char* const SHOP_DATA_FILE = "zombieShopData_xxx.dat";
const char* const ARCHIEVE_DATA_FILE = "zombieArchieveData.dat";
const char* const DAY_LOGIN_GIFT_FILE = "zombieDayLoginGiftData.dat";

namespace {

// Guards the energy file: until it is true, savePhysicalData refuses to write, so the initial zero
// cannot replace stored points.
bool g_physicalDataLoaded = false;

// Files that are there but could not be read in this run. Saving over one would replace progress the
// player still has on disk with the defaults the game fell back to, so they are left alone until a
// later read of them succeeds.
std::set<std::string> g_unreadableFiles;

// The energy file: the points, then the start of the running interval.
struct PhysicalFile {
    int32_t energy;
    int32_t intervalStart;
};
// The struct goes to disk as raw bytes, so a changed size or field order would misread existing
// files; these checks stop the build instead.
static_assert(sizeof(PhysicalFile) == PHYSICAL_DATA_SIZE, "energy file layout");
ZOMBIE_SAVE_AT(PhysicalFile, energy, 0);
ZOMBIE_SAVE_AT(PhysicalFile, intervalStart, 4);

// Leaves a value inside lo..hi alone, both ends included. Otherwise it stores the fallback and
// adds a line for the log, such as "goldMoney -50 -> 0".
void clampField(std::vector<std::string>& fixes, const std::string& name, int32_t& value, int32_t lo, int32_t hi,
                int32_t fallback)
{
    if (value >= lo && value <= hi)
        return;
    fixes.push_back(name + " " + std::to_string(value) + " -> " + std::to_string(fallback));
    value = fallback;
}

void clampToRange(std::vector<std::string>& fixes, const std::string& name, int32_t& value, int32_t lo, int32_t hi)
{
    // Picks the nearer end as the fallback: for a range of 0 to 3, -2 becomes 0 and 9 becomes 3.
    clampField(fixes, name, value, lo, hi, value < lo ? lo : hi);
}

// The search stops at the field's own size, so text without a terminator is not read past its end.
// N comes from the array itself, which is why the field is passed by reference.
template <size_t N>
void terminateField(std::vector<std::string>& fixes, const std::string& name, char (&field)[N])
{
    if (std::memchr(field, '\0', N))
        return;
    fixes.push_back(name + " not terminated -> cut to " + std::to_string(N - 1) + " bytes");
    QD_terminateText(field);
}

void logFixes(const char* file, const std::vector<std::string>& fixes)
{
    if (fixes.empty())
        return;
    // All corrections to one file go into one log line, separated by commas.
    std::string all;
    for (const auto& f : fixes)
        all += (all.empty() ? "" : ", ") + f;
    zge::logError("save: %s held values out of range, corrected: %s", file, all.c_str());
}

// One bounded read of a record; logs the unusual sizes. The short-file rule keeps the tail.
bool readRecord(const char* file, void* record, size_t size)
{
    QD_ReadResult r = QD_readFileInto(saveFilePath(file), record, size);
    // Updated on each read, before the early returns below, because saveRecord decides by this
    // set.
    if (r.unreadable)
        g_unreadableFiles.insert(file);
    else
        g_unreadableFiles.erase(file);  // read, or gone: nothing left to protect
    if (!r.existed)
        return false;
    if (r.bytesRead == 0) {
        // Saves are written whole and renamed into place, so an empty file was never one of ours:
        // it counts as missing (and is replaced by the first save).
        zge::logError("save: %s is empty; read as if it were not there", file);
        return false;
    }
    if (r.bytesRead < size)
        zge::logError("save: %s is short (%zu of %zu bytes); the rest of the record keeps its values", file,
                      r.bytesRead, size);
    else if (r.longer)
        zge::logError("save: %s is longer than %zu bytes; only the first %zu are used", file, size, size);
    // Short and overlong files count as read. After a short one the tail holds whatever the record
    // held before the call.
    return true;
}

bool saveRecord(const char* file, const void* record, size_t size)
{
    // The name stays blocked until a later read of that file clears it or resetAllGameData empties
    // the set.
    if (g_unreadableFiles.count(file)) {
        zge::logError("save: %s not written: the file there could not be read, and it may hold progress", file);
        return false;
    }
    return QD_saveFileAtomically(saveFilePath(file), record, size);
}

} // namespace

// The lookup sanitizeGameHistoryData falls back on when its caller passes none.
int heroSpecialWeaponFromTables(int hero)
{
    // The hero tables may be absent (a broken install): -1, and a bad save must still load.
    return heroSpecialWeaponId(hero);
}

// Looks for names made of a save file's name, the temporary mark and a process id, and deletes
// those whose owner does not appear to be running. Returns how many were deleted.
int removeStaleSaveTemporaries()
{
    std::string dir = zge::FileUtils::instance().getWritablePath();
    if (dir.empty())
        return 0;
    const char* const files[] = {GAME_DATA_FILE, PHYSICAL_DATA_FILE, BEGINNER_GUIDE_FILE,
                                 SHOP_DATA_FILE, ARCHIEVE_DATA_FILE, DAY_LOGIN_GIFT_FILE};
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* file : files) {
            const std::string prefix = std::string(file) + QD_kSaveTempMark;
            // The name must be longer than the prefix, so at least one character is left for the
            // process id.
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string pid = name.substr(prefix.size());
            // At most nine digits, so the largest id is 999999999: std::stol cannot throw and the
            // value fits a 32-bit pid_t.
            if (pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // Another copy of the game may be saving into this folder right now: leave its file.
            const long owner = std::stol(pid);
            // Signal 0 sends nothing and just asks about the process. Our own id is tested first,
            // because that question would find this process alive and keep a leftover bearing the
            // same number.
            if (owner == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(owner), 0) != 0) {
                std::error_code rmError;
                // A folder with a matching name is left alone, and the count goes up when a file
                // was really deleted.
                if (entry.is_regular_file(rmError) && std::filesystem::remove(entry.path(), rmError))
                    ++removed;
            }
        }
    }
    if (removed)
        zge::logError("save: removed %d temporary file(s) left by an interrupted save", removed);
    return removed;
}

// Joins folder and name without adding a separator, so the writable path must already end in one.
// An empty result means there is no place to save.
std::string saveFilePath(const char* fileName)
{
    std::string dir = zge::FileUtils::instance().getWritablePath();
    if (dir.empty() || !fileName || !*fileName)
        return {};
    return dir + fileName;
}

// Ids start at MATERIAL_ID_FIRST, which is index 0 of the array. Null for another id, so test the
// pointer before writing through it.
int32_t* gameHistoryMaterial(int materialId)
{
    if (materialId < MATERIAL_ID_FIRST || materialId > MATERIAL_ID_LAST)
        return nullptr;
    return &gameHistoryData.materialCount[materialId - MATERIAL_ID_FIRST];
}

void setSavedWeaponName(int weapon, const std::string& name)
{
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return;
    QD_copyText(gameHistoryData.weaponName[weapon], name);
}

// Repairs a loaded record in place and returns one text per correction; an empty list means
// nothing was changed. The hero is corrected before the weapon, because which weapons are allowed
// depends on the hero.
std::vector<std::string> sanitizeGameHistoryData(_gameHistoryData& d, const HeroSpecialWeaponLookup& specialWeapon)
{
    std::vector<std::string> fixes;
    // A negative balance would be drawn and spent as if it were money.
    clampToRange(fixes, "goldMoney", d.goldMoney, 0, std::numeric_limits<int32_t>::max());
    clampToRange(fixes, "blueDiamond", d.blueDiamond, 0, std::numeric_limits<int32_t>::max());
    clampField(fixes, "currentHero", d.currentHero, 0, HERO_COUNT - 1, clampHeroIndex(d.currentHero));
    if (!isReachableHeroWeapon(d.currentHero, d.currentWeapon)) {
        // Only asked for a bad value, so a good save never needs the tables.
        int special = specialWeapon ? specialWeapon(d.currentHero) : heroSpecialWeaponFromTables(d.currentHero);
        // Uses the hero index already corrected above, so the replacement weapon suits the hero
        // that will really be used.
        int fixed = clampHeroWeapon(d.currentHero, d.currentWeapon, special);
        fixes.push_back("currentWeapon " + std::to_string(d.currentWeapon) + " -> " + std::to_string(fixed));
        d.currentWeapon = fixed;
    }

    for (int w = 0; w < WEAPON_COUNT; ++w) {
        std::string at = "weaponData[" + std::to_string(w) + "].";
        clampToRange(fixes, at + "currentWeaponUpdateLevel", d.weaponData[w].currentWeaponUpdateLevel, 0,
                     WEAPON_UPDATE_LEVEL_MAX);
        // Saved names are fixed-size arrays; without a terminator, code that reads one as a C
        // string would run past its end.
        terminateField(fixes, "weaponName[" + std::to_string(w) + "]", d.weaponName[w]);
    }
    for (int g = 0; g < GATE_COUNT; ++g)
        clampToRange(fixes, "levels[" + std::to_string(g) + "].bestStars", d.gateData[g].bestStars, 0,
                     GATE_STARS_MAX);
    for (int h = 0; h < HERO_COUNT; ++h) {
        _heroHistoryData& hero = d.heroData[h];
        std::string at = "heroes[" + std::to_string(h) + "].";
        // A hero's level starts at 1 while the skill level may be 0, so a zeroed hero comes out at
        // level 1.
        clampToRange(fixes, at + "heroLevel", hero.heroLevel, 1, HERO_LEVEL_MAX);
        clampToRange(fixes, at + "skillLevel", hero.skillLevel, 0, SKILL_LEVEL_MAX);
        clampToRange(fixes, at + "attackBonus", hero.attackBonus, 0, HERO_BONUS_MAX);
        clampToRange(fixes, at + "defenceBonus", hero.defenceBonus, 0, HERO_BONUS_MAX);
        clampToRange(fixes, at + "lifeBonus", hero.lifeBonus, 0, HERO_BONUS_MAX);
        for (int s = 0; s < HERO_WEAPON_SLOT_COUNT; ++s) {
            _heroWeaponSlot& slot = hero.weaponSlot[s];
            // A slot with a real weapon index passes, used or not.
            if (slot.weaponIndex >= 0 && slot.weaponIndex < WEAPON_COUNT)
                continue;
            // Unused with index -1 is the normal empty slot and needs no log entry. Unused with an
            // index out of range, or used with -1, is emptied below.
            if (!slot.used && slot.weaponIndex == -1)
                continue;
            // A used slot without a real weapon would index the weapon tables: empty it.
            fixes.push_back(at + "weaponSlot[" + std::to_string(s) + "] weapon " +
                            std::to_string(slot.weaponIndex) + " -> emptied");
            slot.used = 0;
            slot.weaponIndex = -1;
        }
    }
    return fixes;
}

// Checks just the two text fields of each item; the other fields pass as stored. `items` must
// point to at least SHOP_WEAPON_COUNT entries.
std::vector<std::string> sanitizeShopData(_shopWeaponItem* items)
{
    std::vector<std::string> fixes;
    for (int w = 0; w < SHOP_WEAPON_COUNT; ++w) {
        std::string at = "m_datas[" + std::to_string(w) + "].";
        terminateField(fixes, at + "name", items[w].name);
        terminateField(fixes, at + "description", items[w].description);
    }
    return fixes;
}

std::vector<std::string> sanitizePhysicalForce(int32_t& energy)
{
    std::vector<std::string> fixes;
    clampToRange(fixes, "physicalForce", energy, 0, PHYSICAL_FORCE_MAX);
    return fixes;
}

// False leaves the record as it was, and the cover's start-up then applies the first-start
// defaults. Corrections stay in memory until the next saveGameData.
bool readGameData()
{
    if (!readRecord(GAME_DATA_FILE, &gameHistoryData, GAME_DATA_SIZE))
        return false;
    logFixes(GAME_DATA_FILE, sanitizeGameHistoryData(gameHistoryData));
    return true;
}

bool saveGameData() { return saveRecord(GAME_DATA_FILE, &gameHistoryData, GAME_DATA_SIZE); }

bool readPhysicalData()
{
    // Starts from the current values, so a 4-byte file updates the points and keeps the known
    // interval start. The globals change after a successful read and not before.
    PhysicalFile file = {physicalForce, physicalForceLastExitTime};
    if (!readRecord(PHYSICAL_DATA_FILE, &file, PHYSICAL_DATA_SIZE))
        return false;
    logFixes(PHYSICAL_DATA_FILE, sanitizePhysicalForce(file.energy));
    physicalForce = file.energy;
    physicalForceLastExitTime = file.intervalStart;
    g_physicalDataLoaded = true;
    return true;
}

bool savePhysicalData()
{
    if (!g_physicalDataLoaded) {
        zge::logError("save: %s not written: the energy has not been read yet in this run", PHYSICAL_DATA_FILE);
        return false;
    }
    int32_t now = millisecondNow();
    // Time since the running interval began; a negative span is handled as a clock set back.
    int32_t elapsed = elapsedMs(now, physicalForceStartTime);
    if (elapsed < 0) {
        // The clock went back: the running interval restarts now.
        physicalForceStartTime = now;
        elapsed = 0;
    }
    // The file keeps the start of the running interval, so the partial interval survives a restart.
    physicalForceNowCountTime = static_cast<int32_t>(static_cast<uint32_t>(now) -
                                                     static_cast<uint32_t>(elapsed % PHYSICAL_FORCE_INTERVAL_MS));
    // Limits the points before writing; the returned list is ignored, so this correction is not
    // logged.
    sanitizePhysicalForce(physicalForce);
    PhysicalFile file = {physicalForce, physicalForceNowCountTime};
    return saveRecord(PHYSICAL_DATA_FILE, &file, PHYSICAL_DATA_SIZE);
}

// The tutorial flags, achievement marks and login gift record are taken as stored, with no
// sanitizer after the read.
bool readBeginnerGuideData() { return readRecord(BEGINNER_GUIDE_FILE, &beginnerGuideData, BEGINNER_GUIDE_SIZE); }

bool saveBeginnerGuideData() { return saveRecord(BEGINNER_GUIDE_FILE, &beginnerGuideData, BEGINNER_GUIDE_SIZE); }

bool readShopData()
{
    // Reads straight into the shop table m_datas, so the saved items replace what the table held.
    if (!readRecord(SHOP_DATA_FILE, m_datas, SHOP_DATA_SIZE))
        return false;
    logFixes(SHOP_DATA_FILE, sanitizeShopData(m_datas));
    return true;
}

bool saveShopData() { return saveRecord(SHOP_DATA_FILE, m_datas, SHOP_DATA_SIZE); }

bool readArchievementData() { return readRecord(ARCHIEVE_DATA_FILE, ArchievePullDownMark, ARCHIEVE_DATA_SIZE); }

bool saveArchievementData() { return saveRecord(ARCHIEVE_DATA_FILE, ArchievePullDownMark, ARCHIEVE_DATA_SIZE); }

bool readDayLoginGiftData() { return readRecord(DAY_LOGIN_GIFT_FILE, &dayLoginGiftKeep, DAY_LOGIN_GIFT_SIZE); }

bool saveDayLoginGiftData() { return saveRecord(DAY_LOGIN_GIFT_FILE, &dayLoginGiftKeep, DAY_LOGIN_GIFT_SIZE); }

// Sets just the fields listed and relies on the rest being zero, as they are at program start or
// after resetAllGameData.
void applyFirstStartDefaults()
{
    gameHistoryData.goldMoney = 1000;
    gameHistoryData.blueDiamond = 0;
    gameHistoryData.currentHero = 0;
    gameHistoryData.currentWeapon = 0;
    // Zero is below the lowest valid hero level, so all heroes get level 1, locked ones included.
    for (auto& hero : gameHistoryData.heroData)
        hero.heroLevel = 1;
    // Hero 0 is the current hero set above, so it has to be unlocked from the start.
    gameHistoryData.heroData[0].unlocked = 1;
    gameHistoryData.blueprintTotal = 0;
    for (auto& count : gameHistoryData.materialCount)
        count = 0;
}

// Fills the view with functions that look at the global records when called, so connecting once is
// enough: data loaded or changed later shows up by itself.
void connectGameProgressView()
{
    GameProgressView& v = gameProgressView();
    // An index outside the table gives 0 and never reaches the array; a stored level is also
    // limited, in case the record has not been through the sanitizer.
    v.weaponUpdateLevel = [](int w) {
        return w >= 0 && w < WEAPON_COUNT ? clampWeaponUpdateLevel(gameHistoryData.weaponData[w].currentWeaponUpdateLevel)
                                          : 0;
    };
    v.heroSkillLevel = [](int h) {
        return h >= 0 && h < HERO_COUNT ? clampSkillLevel(gameHistoryData.heroData[h].skillLevel) : 0;
    };
    // Selectors 0, 1 and 2 pick three separate kill counters; another number gives 0.
    v.specialEnemyKills = [](int selector) {
        switch (selector) {
        case 0: return int(gameHistoryData.targetKillsZombie);
        case 1: return int(gameHistoryData.targetKillsFat);
        case 2: return int(gameHistoryData.targetKillsLady);
        default: return 0;
        }
    };
    v.weaponsOwned = [] { return int(gameHistoryData.ownedWeaponCount); };
    v.revivesUsed = [] { return int(gameHistoryData.reviveCount); };
    v.goldEarned = [] { return int(gameHistoryData.earnedGold); };
    v.bestCombo = [] { return int(gameHistoryData.maxCombo); };
    v.gatePassed = [](int g) { return g >= 0 && g < GATE_COUNT && gameHistoryData.gateData[g].passed != 0; };
    v.enemiesKilled = [] { return int(gameHistoryData.killCount); };
    // The mark must be exactly 1; other stored values count as not collected.
    v.archieveCollected = [](int a) { return a >= 0 && a < ARCHIEVE_COUNT && ArchievePullDownMark[a] == 1; };
}

namespace {
// The readers may run before any screen: connect the view as soon as the program starts.
const bool g_viewConnected = (connectGameProgressView(), true);
} // namespace

bool isPhysicalDataLoaded() { return g_physicalDataLoaded; }

// Opens or closes the gate in savePhysicalData without a file read, for code that sets the energy
// itself.
void setPhysicalDataLoaded(bool loaded) { g_physicalDataLoaded = loaded; }

// Clears memory and leaves the files on disk. Hero levels are 0 afterwards, below the valid
// minimum, until a read or applyFirstStartDefaults sets them.
void resetAllGameData()
{
    std::memset(&gameHistoryData, 0, sizeof gameHistoryData);
    std::memset(&beginnerGuideData, 0, sizeof beginnerGuideData);
    std::memset(m_datas, 0, sizeof m_datas);
    std::memset(ArchievePullDownMark, 0, sizeof ArchievePullDownMark);
    std::memset(&dayLoginGiftKeep, 0, sizeof dayLoginGiftKeep);
    physicalForce = 0;
    physicalForceStartTime = 0;
    physicalForceNowCountTime = 0;
    physicalForceLastExitTime = 0;
    // Energy cannot be saved again until it is read or marked as loaded.
    g_physicalDataLoaded = false;
    // Lifts the write block from all files, so the next save may replace one that could not be
    // read earlier.
    g_unreadableFiles.clear();
}
