#ifndef ZOMBIE_GAMEDATA_H
#define ZOMBIE_GAMEDATA_H

// GameData: the player's saved progress. Six process-wide records, each the exact byte image of one
// file in the writable directory (little-endian, no header), with a read/write pair per file.
// Every record lives for the whole process; the files for the installation.
// Reads bring every value that later code uses as an index back into range and end every text
// field in a zero, so a damaged file can neither crash the game nor be written back damaged.

#include "data/GameDataTables.h"
#include "data/MetaGameData.h"
#include "saves/ShopWeaponItem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

constexpr int HERO_WEAPON_SLOT_COUNT = 4;
constexpr int GATE_STARS_MAX = 3;
constexpr int MATERIAL_ID_FIRST = 6;          // gold material; 7 silver, 8 copper, 9..20 blueprints
constexpr int MATERIAL_ID_LAST = 20;
constexpr int DAY_LOGIN_GIFT_DAYS = DAY_LOGIN_GIFT_COUNT;
constexpr int BEGINNER_GUIDE_FLAG_COUNT = 18;
constexpr int32_t PHYSICAL_FORCE_MAX = 3;
constexpr int32_t PHYSICAL_FORCE_INTERVAL_MS = 1200000;  // one energy point every 20 minutes

/// One weapon's progress (24 bytes).
struct _weaponHistoryData {
    int32_t currentWeaponUpdateLevel;  // 0..29; / WEAPON_UPDATE_INDEX gives the picture tier
    int32_t reserved;
    int32_t weaponState;               // 0 owned, 1 owned and equipped, 2 and more not owned yet
    float shotPower;
    float bulletCapacityValue;
    float shotSpeed;
};

/// One campaign level's result (16 bytes).
struct _gateHistoryData {
    uint8_t passed;
    uint8_t starDemandWaived;
    uint8_t padding[2];
    int32_t bestStars;                 // 0..3
    int32_t lastGold;
    int32_t firstClearDiamonds;
};

/// A hero's weapon slot (8 bytes); slot 0 holds the hero's own weapon.
struct _heroWeaponSlot {
    uint8_t used;
    uint8_t padding[3];
    int32_t weaponIndex;               // -1 for an emptied slot
};

/// One hero's progress (88 bytes).
struct _heroHistoryData {
    int32_t heroLevel;                 // 1..29
    int32_t attackBonus;
    int32_t defenceBonus;
    int32_t skillLevel;                // 0..4
    int32_t lifeBonus;
    uint8_t unlocked;
    uint8_t padding[3];
    _heroWeaponSlot weaponSlot[HERO_WEAPON_SLOT_COUNT];
    int32_t weaponEquipped[WEAPON_COUNT];
};

/// The main record, "zombieData.dat" (1572 bytes).
struct _gameHistoryData {
    int32_t goldMoney;
    int32_t blueDiamond;
    int32_t totalStars;
    int32_t reviveCount;
    int32_t maxCombo;
    int32_t killCount;
    int32_t ownedWeaponCount;
    int32_t earnedGold;
    int32_t currentHero;
    int32_t currentWeapon;
    int32_t targetKillsFat;
    int32_t targetKillsZombie;
    int32_t targetKillsLady;
    int32_t blueprintTotal;
    int32_t materialCount[MATERIAL_ID_LAST - MATERIAL_ID_FIRST + 1];  // by material id 6..20
    _weaponHistoryData weaponData[WEAPON_COUNT];
    char weaponName[WEAPON_COUNT][32];
    _gateHistoryData gateData[GATE_COUNT];
    _heroHistoryData heroData[HERO_COUNT];
};

/// The tutorial and splash flags, "zombieDataGuide.dat" (72 bytes), 1 = done.
struct _beginnerGuideData {
    int32_t firstGateBeginnerGuide;
    int32_t firstGateEnterButtonBeginnerGuide;
    int32_t bulletAddBeginnerGuide;
    int32_t swordEquipBeginnerGuide;
    int32_t roleSelectBeginnerGuide;
    int32_t weaponExchangeBeginnerGuide;
    int32_t skillBeginnerGuide;
    int32_t moveBeginnerGuide;
    int32_t attackBeginnerGuide;
    int32_t swordEquipReturnBeginnerGuide;
    int32_t roleSelectReturnBeginnerGuide;
    int32_t roleSelectUsedBeginnerGuide;
    int32_t weaponStrengthBeginnerGuide;
    int32_t roleUpdateBeginnerGuide;
    int32_t reserved[3];
    int32_t isHavePlayedSplash;
};

/// The daily gift record, "zombieDayLoginGiftData.dat" (32 bytes).
struct _dayLoginGiftKeep {
    int32_t lastClaimTime;                       // millisecondNow() of the latest claim
    int32_t claimed[DAY_LOGIN_GIFT_DAYS];        // days 1..7
};

// The records are the files: every size and every field's offset is pinned here, so no compiler,
// flag or later edit can move a byte of the format.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "save files are little-endian byte images");
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "save files hold 32-bit IEEE floats");
#define ZOMBIE_SAVE_AT(record, member, offset) \
    static_assert(offsetof(record, member) == (offset), #record "." #member " must sit at byte " #offset)

static_assert(sizeof(_weaponHistoryData) == 24, "weapon entry layout");
ZOMBIE_SAVE_AT(_weaponHistoryData, currentWeaponUpdateLevel, 0);
ZOMBIE_SAVE_AT(_weaponHistoryData, reserved, 4);
ZOMBIE_SAVE_AT(_weaponHistoryData, weaponState, 8);
ZOMBIE_SAVE_AT(_weaponHistoryData, shotPower, 12);
ZOMBIE_SAVE_AT(_weaponHistoryData, bulletCapacityValue, 16);
ZOMBIE_SAVE_AT(_weaponHistoryData, shotSpeed, 20);

static_assert(sizeof(_gateHistoryData) == 16, "level record layout");
ZOMBIE_SAVE_AT(_gateHistoryData, passed, 0);
ZOMBIE_SAVE_AT(_gateHistoryData, starDemandWaived, 1);
ZOMBIE_SAVE_AT(_gateHistoryData, padding, 2);
ZOMBIE_SAVE_AT(_gateHistoryData, bestStars, 4);
ZOMBIE_SAVE_AT(_gateHistoryData, lastGold, 8);
ZOMBIE_SAVE_AT(_gateHistoryData, firstClearDiamonds, 12);

static_assert(sizeof(_heroWeaponSlot) == 8, "slot layout");
ZOMBIE_SAVE_AT(_heroWeaponSlot, used, 0);
ZOMBIE_SAVE_AT(_heroWeaponSlot, padding, 1);
ZOMBIE_SAVE_AT(_heroWeaponSlot, weaponIndex, 4);

static_assert(sizeof(_heroHistoryData) == 88, "hero record layout");
ZOMBIE_SAVE_AT(_heroHistoryData, heroLevel, 0);
ZOMBIE_SAVE_AT(_heroHistoryData, attackBonus, 4);
ZOMBIE_SAVE_AT(_heroHistoryData, defenceBonus, 8);
ZOMBIE_SAVE_AT(_heroHistoryData, skillLevel, 12);
ZOMBIE_SAVE_AT(_heroHistoryData, lifeBonus, 16);
ZOMBIE_SAVE_AT(_heroHistoryData, unlocked, 20);
ZOMBIE_SAVE_AT(_heroHistoryData, padding, 21);
ZOMBIE_SAVE_AT(_heroHistoryData, weaponSlot, 24);
ZOMBIE_SAVE_AT(_heroHistoryData, weaponEquipped, 56);

static_assert(sizeof(_gameHistoryData) == 1572, "main record must stay 1572 bytes");
ZOMBIE_SAVE_AT(_gameHistoryData, goldMoney, 0);
ZOMBIE_SAVE_AT(_gameHistoryData, blueDiamond, 4);
ZOMBIE_SAVE_AT(_gameHistoryData, totalStars, 8);
ZOMBIE_SAVE_AT(_gameHistoryData, reviveCount, 12);
ZOMBIE_SAVE_AT(_gameHistoryData, maxCombo, 16);
ZOMBIE_SAVE_AT(_gameHistoryData, killCount, 20);
ZOMBIE_SAVE_AT(_gameHistoryData, ownedWeaponCount, 24);
ZOMBIE_SAVE_AT(_gameHistoryData, earnedGold, 28);
ZOMBIE_SAVE_AT(_gameHistoryData, currentHero, 32);
ZOMBIE_SAVE_AT(_gameHistoryData, currentWeapon, 36);
ZOMBIE_SAVE_AT(_gameHistoryData, targetKillsFat, 40);
ZOMBIE_SAVE_AT(_gameHistoryData, targetKillsZombie, 44);
ZOMBIE_SAVE_AT(_gameHistoryData, targetKillsLady, 48);
ZOMBIE_SAVE_AT(_gameHistoryData, blueprintTotal, 52);
ZOMBIE_SAVE_AT(_gameHistoryData, materialCount, 56);     // material id m at 32 + 4 * m
ZOMBIE_SAVE_AT(_gameHistoryData, materialCount[3], 68);  // blueprints, ids 9..20
ZOMBIE_SAVE_AT(_gameHistoryData, weaponData, 116);
ZOMBIE_SAVE_AT(_gameHistoryData, weaponName, 308);
ZOMBIE_SAVE_AT(_gameHistoryData, gateData, 564);
ZOMBIE_SAVE_AT(_gameHistoryData, heroData, 1044);

static_assert(sizeof(_beginnerGuideData) == 72, "tutorial flags layout");
ZOMBIE_SAVE_AT(_beginnerGuideData, firstGateBeginnerGuide, 0);
ZOMBIE_SAVE_AT(_beginnerGuideData, firstGateEnterButtonBeginnerGuide, 4);
ZOMBIE_SAVE_AT(_beginnerGuideData, bulletAddBeginnerGuide, 8);
ZOMBIE_SAVE_AT(_beginnerGuideData, swordEquipBeginnerGuide, 12);
ZOMBIE_SAVE_AT(_beginnerGuideData, roleSelectBeginnerGuide, 16);
ZOMBIE_SAVE_AT(_beginnerGuideData, weaponExchangeBeginnerGuide, 20);
ZOMBIE_SAVE_AT(_beginnerGuideData, skillBeginnerGuide, 24);
ZOMBIE_SAVE_AT(_beginnerGuideData, moveBeginnerGuide, 28);
ZOMBIE_SAVE_AT(_beginnerGuideData, attackBeginnerGuide, 32);
ZOMBIE_SAVE_AT(_beginnerGuideData, swordEquipReturnBeginnerGuide, 36);
ZOMBIE_SAVE_AT(_beginnerGuideData, roleSelectReturnBeginnerGuide, 40);
ZOMBIE_SAVE_AT(_beginnerGuideData, roleSelectUsedBeginnerGuide, 44);
ZOMBIE_SAVE_AT(_beginnerGuideData, weaponStrengthBeginnerGuide, 48);
ZOMBIE_SAVE_AT(_beginnerGuideData, roleUpdateBeginnerGuide, 52);
ZOMBIE_SAVE_AT(_beginnerGuideData, reserved, 56);
ZOMBIE_SAVE_AT(_beginnerGuideData, isHavePlayedSplash, 68);

static_assert(sizeof(_dayLoginGiftKeep) == 32, "daily gift layout");
ZOMBIE_SAVE_AT(_dayLoginGiftKeep, lastClaimTime, 0);
ZOMBIE_SAVE_AT(_dayLoginGiftKeep, claimed, 4);
static_assert(ARCHIEVE_COUNT == 21, "one achievement mark byte per achievement: 21 bytes");

/// The records. Zero at process start; filled by the reads below.
extern _gameHistoryData gameHistoryData;
extern _beginnerGuideData beginnerGuideData;
extern _shopWeaponItem m_datas[SHOP_WEAPON_COUNT];
extern uint8_t ArchievePullDownMark[ARCHIEVE_COUNT];   // 1 = reward collected
extern _dayLoginGiftKeep dayLoginGiftKeep;

/// Energy (physical force): the points 0..3 and the instants of its 20-minute clock (see PhysicalForce.h).
extern int32_t physicalForce;
extern int32_t physicalForceStartTime;     // start of the running interval
extern int32_t physicalForceNowCountTime;  // latest clock reading; at saving, the interval start
extern int32_t physicalForceLastExitTime;  // interval start read from the file

/// File names, relative to the writable directory.
extern const char* const GAME_DATA_FILE;
extern const char* const PHYSICAL_DATA_FILE;
extern const char* const BEGINNER_GUIDE_FILE;
extern const char* const SHOP_DATA_FILE;
extern const char* const ARCHIEVE_DATA_FILE;
extern const char* const DAY_LOGIN_GIFT_FILE;

/// Sizes of the six files.
constexpr size_t GAME_DATA_SIZE = sizeof(_gameHistoryData);
constexpr size_t PHYSICAL_DATA_SIZE = 8;
constexpr size_t BEGINNER_GUIDE_SIZE = sizeof(_beginnerGuideData);
constexpr size_t SHOP_DATA_SIZE = sizeof(_shopWeaponItem) * SHOP_WEAPON_COUNT;
constexpr size_t ARCHIEVE_DATA_SIZE = ARCHIEVE_COUNT;
constexpr size_t DAY_LOGIN_GIFT_SIZE = sizeof(_dayLoginGiftKeep);
static_assert(SHOP_DATA_SIZE == 9760, "shop file size");

/// Full path of a save file in the writable directory.
std::string saveFilePath(const char* fileName);

// Each read returns true when the file existed and was read; a short file fills only the head of its
// record. Each save returns true only when the whole record is safely on disk. A file that is there
// but cannot be read (no permission, an I/O error) reads as false with a log line, and is then not
// saved over until a read of it succeeds: the game runs on defaults without replacing the progress.
/// Deletes the temporary files of saves that were cut short (the game was killed mid-save) from
/// the data folder; a live process's own temporary is left alone. Returns how many went.
int removeStaleSaveTemporaries();
bool readGameData();
bool saveGameData();
bool readPhysicalData();
/// Refuses (false, one log line) until the energy has been read in this process, so an early
/// background event cannot overwrite the stored energy with the unread 0.
bool savePhysicalData();
bool readBeginnerGuideData();
bool saveBeginnerGuideData();
bool readShopData();
bool saveShopData();
bool readArchievementData();
bool saveArchievementData();
bool readDayLoginGiftData();
bool saveDayLoginGiftData();

/// First start (no main file): 1000 gold, no diamonds, hero 0 unlocked with weapon 0, every hero at
/// level 1, no materials or blueprints. Other fields keep their values.
void applyFirstStartDefaults();

/// The saved count of material `materialId` (6..20), or nullptr for any other id, so that a bad id from
/// the data can never write into another field of the record.
int32_t* gameHistoryMaterial(int materialId);

/// Copies a translated weapon name into the saved record, cut on a character boundary.
void setSavedWeaponName(int weapon, const std::string& name);

/// The hero's own weapon from his attribute table, or -1 when the tables cannot be read. The default
/// lookup of sanitizeGameHistoryData, so the game and the save inspector correct alike.
int heroSpecialWeaponFromTables(int hero);

/// Brings index-like values and the currencies (never negative) into range and ends text fields in a
/// zero. Each returns what it changed,
/// one line per field ("currentHero 9 -> 0"), for the log and the save inspector.
/// `specialWeapon` gives a hero's own weapon (-1 when unknown), the replacement for a current weapon
/// the hero cannot hold; by default it asks the hero tables.
using HeroSpecialWeaponLookup = std::function<int(int hero)>;
std::vector<std::string> sanitizeGameHistoryData(_gameHistoryData& data,
                                                 const HeroSpecialWeaponLookup& specialWeapon = {});
std::vector<std::string> sanitizeShopData(_shopWeaponItem* items);
std::vector<std::string> sanitizePhysicalForce(int32_t& energy);

/// Whether the energy record has been read in this process (it may be saved only then).
bool isPhysicalDataLoaded();
void setPhysicalDataLoaded(bool loaded);

/// Points the configuration readers' view of the progress (GameProgressView) at these records.
/// Done once at start; calling it again is harmless.
void connectGameProgressView();

/// Clears every record and flag back to the process-start state (tests and the harness).
void resetAllGameData();

#endif
