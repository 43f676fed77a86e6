// The six save files: byte layout, round trips, short, long and corrupt files, first start.
#include "saves/save_test_fixture.h"

#include "saves/CoverEntryData.h"
#include "data/GameProgressView.h"
#include "ZombileTools/TimeTools.h"

#include <limits>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Distinct in-range values in every part of every record.
void fillAllRecords()
{
    // These values must also pass the range checks on reading, or the round trip would report
    // corrections: upgrade levels reach 7 * 3 = 21 and hero levels 1 + 5 * 4 = 21, both under 29,
    // and hero 5 is the one who may hold weapon 7.
    _gameHistoryData& g = gameHistoryData;
    g.goldMoney = 12345;
    g.blueDiamond = 67;
    g.totalStars = 41;
    g.reviveCount = 3;
    g.killCount = 999;
    g.currentHero = 5;
    g.currentWeapon = 7;
    g.blueprintTotal = 4;
    for (int id = MATERIAL_ID_FIRST; id <= MATERIAL_ID_LAST; ++id)
        *gameHistoryMaterial(id) = id * 10;
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        g.weaponData[w] = {w * 3, 0, w % 3, 1.5f * w, 2.25f, 0.75f};
        setSavedWeaponName(w, "Weapon " + std::to_string(w));
    }
    // The inner {0, 0} fills the two bytes between the flags and the next integer; they are part
    // of the file, and the round trip compares raw bytes.
    for (int l = 0; l < GATE_COUNT; ++l)
        g.gateData[l] = {uint8_t(l % 2), uint8_t(l % 3 == 0), {0, 0}, l % 4, 100 + l, l};
    for (int h = 0; h < HERO_COUNT; ++h) {
        _heroHistoryData& hero = g.heroData[h];
        hero.heroLevel = 1 + h * 4;
        hero.attackBonus = h * 7;
        hero.skillLevel = h % 5;
        hero.unlocked = h < 3;
        // A used slot names a weapon from 0 to 7; an unused one holds -1. Both forms must come
        // back unchanged.
        hero.weaponSlot[0] = {1, {0, 0, 0}, h};
        hero.weaponSlot[1] = {0, {0, 0, 0}, -1};
        hero.weaponEquipped[h] = 1;
    }
    // Walks 14 consecutive integers from the first guide field as if they were an array, so this
    // depends on those fields keeping their order with nothing between them.
    for (int i = 0; i < 14; ++i)
        (&beginnerGuideData.firstGateBeginnerGuide)[i] = i % 2;
    beginnerGuideData.isHavePlayedSplash = 1;
    for (int w = 0; w < SHOP_WEAPON_COUNT; ++w) {
        std::snprintf(m_datas[w].name, sizeof m_datas[w].name, "Shop weapon %d", w);
        std::snprintf(m_datas[w].description, sizeof m_datas[w].description, "Description %d", w);
        m_datas[w].weaponGoldMoneyCost = 100 * w;
        m_datas[w].weaponShotPowerPertage = 0.5f * w;
        m_datas[w].weaponPurchaseType = w % 4;
    }
    for (int i = 0; i < ARCHIEVE_COUNT; ++i)
        ArchievePullDownMark[i] = i % 2;
    // Saved instants are 32-bit and can be negative after a wrap, so a negative claim time is
    // valid data and must not be corrected.
    dayLoginGiftKeep.lastClaimTime = -123456;
    dayLoginGiftKeep.claimed[0] = dayLoginGiftKeep.claimed[1] = 1;
}

} // namespace

TEST_F(SaveTest, EveryFileRoundTripsWithItsExactSize)
{
    fillAllRecords();
    // savePhysicalData refuses to write until the energy counts as loaded, and nothing has read it
    // in this test.
    setPhysicalDataLoaded(true);
    physicalForce = 2;
    physicalForceStartTime = millisecondNow();

    ASSERT_TRUE(saveGameData());
    ASSERT_TRUE(savePhysicalData());
    ASSERT_TRUE(saveBeginnerGuideData());
    ASSERT_TRUE(saveShopData());
    ASSERT_TRUE(saveArchievementData());
    ASSERT_TRUE(saveDayLoginGiftData());

    const std::string game = recordBytes(&gameHistoryData, GAME_DATA_SIZE);
    const std::string guide = recordBytes(&beginnerGuideData, BEGINNER_GUIDE_SIZE);
    const std::string shop = recordBytes(m_datas, SHOP_DATA_SIZE);
    const std::string marks = recordBytes(ArchievePullDownMark, ARCHIEVE_DATA_SIZE);
    const std::string gift = recordBytes(&dayLoginGiftKeep, DAY_LOGIN_GIFT_SIZE);
    const int32_t intervalStart = physicalForceStartTime;

    // The files hold the bare records with no header: 8 shop weapons of 1220 bytes make 9760, and
    // a claim time plus 7 day marks of 4 bytes make 32. A change in size would make existing files
    // read as short or long.
    struct { const char* file; size_t size; } files[] = {
        {"zombieData.dat", 1572}, {"zombieDataPhySi.dat", 8}, {"zombieDataGuide.dat", 72},
        {"zombieShopData_xxx.dat", 9760}, {"zombieArchieveData.dat", 21}, {"zombieDayLoginGiftData.dat", 32},
    };
    for (const auto& f : files)
        EXPECT_EQ(fileBytes(f.file).size(), f.size) << f.file;

    resetAllGameData();
    EXPECT_TRUE(readGameData());
    EXPECT_TRUE(readPhysicalData());
    EXPECT_TRUE(readBeginnerGuideData());
    EXPECT_TRUE(readShopData());
    EXPECT_TRUE(readArchievementData());
    EXPECT_TRUE(readDayLoginGiftData());
    EXPECT_EQ(recordBytes(&gameHistoryData, GAME_DATA_SIZE), game);
    EXPECT_EQ(recordBytes(&beginnerGuideData, BEGINNER_GUIDE_SIZE), guide);
    EXPECT_EQ(recordBytes(m_datas, SHOP_DATA_SIZE), shop);
    EXPECT_EQ(recordBytes(ArchievePullDownMark, ARCHIEVE_DATA_SIZE), marks);
    EXPECT_EQ(recordBytes(&dayLoginGiftKeep, DAY_LOGIN_GIFT_SIZE), gift);
    EXPECT_EQ(physicalForce, 2);
    // The stored interval start comes back in physicalForceLastExitTime, although it was saved
    // from physicalForceStartTime.
    EXPECT_EQ(physicalForceLastExitTime, intervalStart);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveTest, FieldsSitAtTheirFileOffsets)
{
    // Values are set by name and looked up by offset. This catches a swap or shift of fields that
    // a round trip would not see, since there both directions would be wrong alike.
    gameHistoryData.goldMoney = 1001;
    gameHistoryData.currentWeapon = 6;
    gameHistoryData.blueprintTotal = 52;
    *gameHistoryMaterial(6) = 56;
    *gameHistoryMaterial(9) = 68;
    *gameHistoryMaterial(20) = 112;
    gameHistoryData.weaponData[3].weaponState = 2;
    gameHistoryData.weaponData[7].shotSpeed = 1.0f;
    gameHistoryData.gateData[5].bestStars = 3;
    gameHistoryData.gateData[29].firstClearDiamonds = 77;
    gameHistoryData.heroData[2].unlocked = 1;
    gameHistoryData.heroData[1].weaponSlot[2] = {1, {0, 0, 0}, 6};
    gameHistoryData.heroData[5].weaponEquipped[7] = 1;
    for (auto& hero : gameHistoryData.heroData)
        hero.heroLevel = 1;
    setSavedWeaponName(1, "Machine gun");
    ASSERT_TRUE(saveGameData());
    const std::string g = fileBytes("zombieData.dat");

    // The tables follow each other: 8 weapons of 24 bytes from 116, 8 names of 32 from 308, 30
    // levels of 16 from 564 and 6 heroes of 88 from 1044, ending at 1572. In a hero, 4 slots of 8
    // bytes start at 24 and the equipped flags at 56. The weapon in slot 2 of hero 1 is therefore
    // at 1044 + 88 + 24 + 16 + 4 = 1176.
    struct { size_t offset; int32_t value; } ints[] = {
        {0, 1001}, {36, 6}, {52, 52}, {56, 56}, {68, 68}, {112, 112},
        {116 + 3 * 24 + 8, 2},                     // weaponState of weapon 3
        {564 + 5 * 16 + 4, 3},                     // bestStars of level 5
        {564 + 29 * 16 + 12, 77},                  // firstClearDiamonds of level 29
        {1044 + 1 * 88 + 24 + 2 * 8 + 4, 6},       // slot 2 weapon of hero 1
        {1044 + 5 * 88 + 56 + 7 * 4, 1},           // weapon 7 equipped by hero 5
        {1044 + 4 * 88, 1},                        // heroLevel of hero 4
    };
    for (const auto& c : ints)
        EXPECT_EQ(int32At(g, c.offset), c.value) << "offset " << c.offset;
    float speed;
    std::memcpy(&speed, g.data() + 116 + 7 * 24 + 20, 4);
    EXPECT_EQ(speed, 1.0f);
    // unlocked and used are single bytes, not 4-byte integers, so they are checked by character.
    EXPECT_EQ(g[1044 + 2 * 88 + 20], 1);                        // hero 2 unlocked
    EXPECT_EQ(g[1044 + 1 * 88 + 24 + 2 * 8], 1);                // slot used flag
    EXPECT_EQ(std::string(g.data() + 308 + 32), "Machine gun");

    beginnerGuideData.isHavePlayedSplash = 1;
    beginnerGuideData.roleUpdateBeginnerGuide = 1;
    ASSERT_TRUE(saveBeginnerGuideData());
    const std::string guide = fileBytes("zombieDataGuide.dat");
    EXPECT_EQ(int32At(guide, 68), 1);
    EXPECT_EQ(int32At(guide, 52), 1);

    m_datas[3].weaponPurchaseType = 2;
    m_datas[7].weaponPurchaseParameter = 12;
    ASSERT_TRUE(saveShopData());
    const std::string shop = fileBytes("zombieShopData_xxx.dat");
    EXPECT_EQ(int32At(shop, 3 * 1220 + 1208), 2);
    EXPECT_EQ(int32At(shop, 7 * 1220 + 1184), 12);

    dayLoginGiftKeep.lastClaimTime = -5;
    dayLoginGiftKeep.claimed[2] = 1;
    ASSERT_TRUE(saveDayLoginGiftData());
    const std::string gift = fileBytes("zombieDayLoginGiftData.dat");
    EXPECT_EQ(int32At(gift, 0), -5);
    EXPECT_EQ(int32At(gift, 12), 1);

    setPhysicalDataLoaded(true);
    physicalForce = 1;
    physicalForceStartTime = millisecondNow();
    ASSERT_TRUE(savePhysicalData());
    const std::string energy = fileBytes("zombieDataPhySi.dat");
    EXPECT_EQ(int32At(energy, 0), 1);
    EXPECT_EQ(int32At(energy, 4), millisecondNow());
}

TEST_F(SaveTest, MissingFilesReadAsFalseAndLeaveRecordsAlone)
{
    gameHistoryData.goldMoney = 5;
    EXPECT_FALSE(readGameData());
    EXPECT_FALSE(readPhysicalData());
    EXPECT_FALSE(readBeginnerGuideData());
    EXPECT_FALSE(readShopData());
    EXPECT_FALSE(readArchievementData());
    EXPECT_FALSE(readDayLoginGiftData());
    EXPECT_EQ(gameHistoryData.goldMoney, 5);
    // A missing energy file does not count as loaded, so saving stays refused until the first
    // cover entry has set a value.
    EXPECT_FALSE(isPhysicalDataLoaded());
}

TEST_F(SaveTest, ShortMainFileKeepsTheTailAndLongFileIsCut)
{
    // What was in memory before: valid hero records.
    for (int h = 0; h < HERO_COUNT; ++h) {
        // Levels 10 to 15 are inside 1 to 29, so the range checks have no reason to change these
        // records either.
        gameHistoryData.heroData[h].heroLevel = 10 + h;
        gameHistoryData.heroData[h].unlocked = 1;
    }
    const std::string heroesBefore = recordBytes(gameHistoryData.heroData, sizeof gameHistoryData.heroData);

    // 1000 bytes end inside the record of level 27, which starts at 564 + 27 * 16 = 996, and
    // before the heroes at 1044. What the file does not hold keeps its value from memory.
    std::string bytes(1000, '\0');
    putInt32(bytes, 0, 4242);   // goldMoney
    putInt32(bytes, 32, 2);     // currentHero
    putInt32(bytes, 36, 1);     // currentWeapon
    writeFile("zombieData.dat", bytes);
    ASSERT_TRUE(readGameData());
    EXPECT_EQ(gameHistoryData.goldMoney, 4242);
    EXPECT_EQ(gameHistoryData.currentHero, 2);
    EXPECT_EQ(recordBytes(gameHistoryData.heroData, sizeof gameHistoryData.heroData), heroesBefore);
    EXPECT_EQ(errors.size(), 1u);  // the short file is reported

    // Filled with 1s so that a copied word is not zero. The 500 bytes past the record must be
    // dropped, and the last word, at 1568 to 1571, must still arrive whole; it is not
    // range-checked, so 0x01010101 stays.
    std::string longer(GAME_DATA_SIZE + 500, '\x01');
    putInt32(longer, 0, 777);
    writeFile("zombieData.dat", longer);
    ASSERT_TRUE(readGameData());
    EXPECT_EQ(gameHistoryData.goldMoney, 777);
    EXPECT_EQ(gameHistoryData.heroData[5].weaponEquipped[7], 0x01010101);  // last word of the record
}

TEST_F(SaveTest, CorruptValuesAreBroughtIntoRangeAndNeverWrittenBack)
{
    struct Case {
        size_t offset;
        int32_t stored;
        int32_t expected;
    };
    // A level or star count above its range goes to the upper limit and one below to the lower
    // limit, while a bad index is replaced: hero 9 becomes hero 0 rather than 5, and weapon 12 in
    // a slot becomes -1. Each word is checked in memory and again in the file saved afterwards.
    const Case cases[] = {
        {0, -5, 0},                          // negative gold
        {4, std::numeric_limits<int32_t>::min(), 0},  // negative diamonds
        {8, -4, -4},                         // a counter no one spends is left as it is
        {32, 9, 0},                          // currentHero outside 0..5
        {116 + 2 * 24, 45, 29},              // upgrade level of weapon 2 above 29
        {116 + 4 * 24, -3, 0},               // and below 0
        {564 + 7 * 16 + 4, 5, 3},            // bestStars above 3
        {564 + 8 * 16 + 4, -2, 0},           // and below 0
        {1044 + 0 * 88, 0, 1},               // heroLevel 0
        {1044 + 3 * 88, 99, 29},             // heroLevel 99
        {1044 + 4 * 88 + 12, 7, 4},          // skillLevel 7
        {1044 + 1 * 88 + 24 + 8 + 4, 12, -1},  // used slot 1 of hero 1 with weapon 12
    };
    std::string bytes(GAME_DATA_SIZE, '\0');
    // Zero is out of range for a hero level, so all heroes first get level 1; otherwise heroes
    // without a level case would add corrections of their own. The cases are stored after this
    // because two of them overwrite a level.
    for (int h = 0; h < HERO_COUNT; ++h)
        putInt32(bytes, 1044 + h * 88, 1);
    for (const auto& c : cases)
        putInt32(bytes, c.offset, c.stored);
    bytes[1044 + 1 * 88 + 24 + 8] = 1;          // that slot is marked used
    std::memset(&bytes[308 + 3 * 32], 'A', 32);  // weapon name 3 without its zero
    writeFile("zombieData.dat", bytes);

    ASSERT_TRUE(readGameData());
    ASSERT_TRUE(saveGameData());
    const std::string written = fileBytes("zombieData.dat");
    for (const auto& c : cases) {
        EXPECT_EQ(int32At(recordBytes(&gameHistoryData, GAME_DATA_SIZE), c.offset), c.expected) << c.offset;
        EXPECT_EQ(int32At(written, c.offset), c.expected) << "written back at " << c.offset;
    }
    // The used flag is cleared together with the bad index, so no slot claims to be used without a
    // weapon.
    EXPECT_EQ(gameHistoryData.heroData[1].weaponSlot[1].used, 0);
    // The last of the 32 bytes is turned into the closing zero, which leaves 31 letters.
    EXPECT_EQ(std::strlen(gameHistoryData.weaponName[3]), 31u);
    ASSERT_EQ(errors.size(), 1u);  // one line lists every correction
    EXPECT_NE(errors[0].find("currentHero 9 -> 0"), std::string::npos);
    EXPECT_NE(errors[0].find("goldMoney -5 -> 0"), std::string::npos);
    EXPECT_NE(errors[0].find("blueDiamond -2147483648 -> 0"), std::string::npos);
}

TEST_F(SaveTest, CurrentWeaponMustExistForTheCurrentHero)
{
    // Weapon 7 is for hero 5 alone. A pair that is not allowed falls back to the hero's own
    // weapon: hero 2 with 7 gets weapon 1. The hero is corrected first, so hero 9 with weapon 7
    // becomes hero 0 and then weapon 0. Other weapons need not be the hero's own, as hero 4 with 6
    // shows.
    struct Case {
        int32_t hero, weapon, expectedWeapon;
    } cases[] = {
        {5, 7, 7},    // the boxing hero keeps his claws
        {2, 7, 1},    // any other hero with weapon 7: his own weapon
        {0, 7, 0},
        {3, 12, 4},   // outside 0..7
        {1, -1, 2},
        {4, 6, 6},
        {9, 7, 0},    // a bad hero becomes hero 0 first
    };
    // The heroes' own weapons: pistol, sword, machine gun, stick, grenade, claws.
    const int own[HERO_COUNT] = {0, 2, 1, 4, 3, 7};
    for (const auto& c : cases) {
        _gameHistoryData d{};
        d.currentHero = c.hero;
        d.currentWeapon = c.weapon;
        for (auto& hero : d.heroData)
            hero.heroLevel = 1;
        // The own-weapon lookup is passed in, so the rule is tested without the configuration
        // tables.
        sanitizeGameHistoryData(d, [&](int h) { return own[h]; });
        EXPECT_EQ(d.currentWeapon, c.expectedWeapon) << "hero " << c.hero << " weapon " << c.weapon;
    }
    // Without readable hero tables a bad weapon still becomes one the hero can hold.
    _gameHistoryData d{};
    d.currentHero = 2;
    d.currentWeapon = 7;
    // A lookup result of -1 means that no own weapon was found; the fallback is then weapon 0.
    sanitizeGameHistoryData(d, [](int) { return -1; });
    EXPECT_EQ(d.currentWeapon, 0);
}

TEST_F(SaveTest, RandomGarbageNeverLeavesAnIndexOutOfRange)
{
    // A fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string junk(GAME_DATA_SIZE, '\0');
        for (auto& c : junk)
            c = static_cast<char>(byte(rng));
        writeFile("zombieData.dat", junk);
        std::string shopJunk(SHOP_DATA_SIZE, '\0');
        for (auto& c : shopJunk)
            c = static_cast<char>(byte(rng));
        writeFile("zombieShopData_xxx.dat", shopJunk);
        writeFile("zombieDataPhySi.dat", junk.substr(0, 8));

        // Content alone does not make a read fail: junk of the right size is accepted and
        // corrected. The checks below hold the ranges that code using these values as indexes
        // depends on.
        ASSERT_TRUE(readGameData());
        ASSERT_TRUE(readShopData());
        ASSERT_TRUE(readPhysicalData());
        const _gameHistoryData& g = gameHistoryData;
        ASSERT_TRUE(g.goldMoney >= 0 && g.blueDiamond >= 0);
        ASSERT_TRUE(g.currentHero >= 0 && g.currentHero < HERO_COUNT);
        ASSERT_TRUE(g.currentWeapon >= 0 && g.currentWeapon < WEAPON_COUNT);
        // Hero and weapon can each be in range and the pair still be wrong.
        ASSERT_TRUE(g.currentWeapon != 7 || g.currentHero == 5);
        for (const auto& w : g.weaponData)
            ASSERT_TRUE(w.currentWeaponUpdateLevel >= 0 && w.currentWeaponUpdateLevel <= 29);
        for (const auto& name : g.weaponName)
            ASSERT_LT(std::strlen(name), sizeof name);
        for (const auto& l : g.gateData)
            ASSERT_TRUE(l.bestStars >= 0 && l.bestStars <= 3);
        for (const auto& h : g.heroData) {
            ASSERT_TRUE(h.heroLevel >= 1 && h.heroLevel <= 29);
            ASSERT_TRUE(h.skillLevel >= 0 && h.skillLevel <= 4);
            // -1 is allowed for an empty slot, but a slot marked used must name a real weapon.
            for (const auto& s : h.weaponSlot)
                ASSERT_TRUE(s.weaponIndex >= -1 && s.weaponIndex < WEAPON_COUNT && (!s.used || s.weaponIndex >= 0));
        }
        for (const auto& item : m_datas) {
            ASSERT_LT(std::strlen(item.name), sizeof item.name);
            ASSERT_LT(std::strlen(item.description), sizeof item.description);
        }
        ASSERT_TRUE(physicalForce >= 0 && physicalForce <= 3);
    }
}

TEST_F(SaveTest, MaterialSlotsOnlyForMaterialIds)
{
    // Material ids run from 6 to 20; 5 and 21 are the nearest ids outside, and the caller gets a
    // null pointer rather than a neighbouring field.
    EXPECT_EQ(gameHistoryMaterial(5), nullptr);
    EXPECT_EQ(gameHistoryMaterial(21), nullptr);
    EXPECT_EQ(gameHistoryMaterial(-1), nullptr);
    // A material sits at 32 + 4 * id from the start of the record, so 6 is at 56 and 20 at 112.
    const char* base = reinterpret_cast<const char*>(&gameHistoryData);
    EXPECT_EQ(reinterpret_cast<const char*>(gameHistoryMaterial(6)) - base, 56);
    EXPECT_EQ(reinterpret_cast<const char*>(gameHistoryMaterial(8)) - base, 64);
    EXPECT_EQ(reinterpret_cast<const char*>(gameHistoryMaterial(20)) - base, 112);
}

TEST_F(SaveTest, LongWeaponNamesAreCutOnACharacterBoundary)
{
    // 15 two-byte characters fit in 30 bytes; the 16th would need bytes 30 and 31.
    std::string name;
    // Makes 32 bytes of text for a field of 32 that also needs a closing zero. A plain cut at 31
    // bytes would leave half of the last character, so the cut goes back to 30.
    for (int i = 0; i < 16; ++i)
        name += "\xC3\xA9";
    setSavedWeaponName(0, name);
    EXPECT_EQ(std::strlen(gameHistoryData.weaponName[0]), 30u);
    setSavedWeaponName(8, "ignored");  // no such weapon: nothing written
}

TEST_F(SaveTest, ReadOnlyFolderFailsWithOneLineAndKeepsTheOldFile)
{
    gameHistoryData.goldMoney = 100;
    ASSERT_TRUE(saveGameData());
    const std::string before = fileBytes("zombieData.dat");
    gameHistoryData.goldMoney = 200;

    // A read-only file system refuses the temporary file; root ignores folder modes, so the refusal
    // comes through the file seam there.
    bool asRoot = geteuid() == 0;
    // Starts from the real file operations and replaces open alone, so the rest of the save path
    // runs as usual.
    QD_SaveFileOps refusing = QD_systemSaveFileOps();
    refusing.open = [](const char*, int, mode_t) -> int {
        errno = EROFS;
        return -1;
    };
    if (asRoot)
        QD_setSaveFileOps(&refusing);
    else
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);

    errors.clear();
    EXPECT_FALSE(saveGameData());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("zombieData.dat"), std::string::npos);
    EXPECT_EQ(fileBytes("zombieData.dat"), before);
    EXPECT_EQ(gameHistoryData.goldMoney, 200);  // the game goes on with the record in memory
    // Write access is given back, as files in the folder could not be deleted without it.
    chmod(dir.c_str(), 0755);
}

TEST_F(SaveTest, AFileThatCannotBeReadIsNotReplacedByDefaults)
{
    gameHistoryData.goldMoney = 4321;
    setPhysicalDataLoaded(true);
    physicalForce = 1;
    ASSERT_TRUE(saveGameData() && savePhysicalData() && saveBeginnerGuideData());
    const std::string mainBefore = fileBytes("zombieData.dat");
    const std::string energyBefore = fileBytes("zombieDataPhySi.dat");
    const std::string guideBefore = fileBytes("zombieDataGuide.dat");
    resetAllGameData();
    resetPhysicalForceClock();

    // The files are there but refuse to open (another owner, a damaged disk).
    QD_SaveFileOps refusing = QD_systemSaveFileOps();
    // Refuses read-only opens of files but lets directories and writing opens through, so the
    // unchanged files below cannot be put down to a disk that refuses writes.
    refusing.open = [](const char* p, int flags, mode_t mode) -> int {
        if ((flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY)) {
            errno = EACCES;
            return -1;
        }
        return ::open(p, flags, mode);
    };
    QD_setSaveFileOps(&refusing);
    // The reads fail although the files exist. This must be told apart from a first start in an
    // empty folder: both use default values in memory, but here saving over the files is blocked.
    runCoverEntryDataSteps();
    EXPECT_EQ(gameHistoryData.goldMoney, 1000);  // the game runs on first-start values...
    EXPECT_EQ(physicalForce, 3);
    gameHistoryData.goldMoney = 1100;
    EXPECT_FALSE(saveGameData());                 // ...but never writes them over the player's files
    EXPECT_EQ(fileBytes("zombieData.dat"), mainBefore);
    EXPECT_EQ(fileBytes("zombieDataPhySi.dat"), energyBefore);
    EXPECT_EQ(fileBytes("zombieDataGuide.dat"), guideBefore);
    EXPECT_FALSE(errors.empty());

    // Once the file reads again, it is the truth and saves go through.
    QD_setSaveFileOps(nullptr);
    ASSERT_TRUE(readGameData());
    EXPECT_EQ(gameHistoryData.goldMoney, 4321);
    gameHistoryData.goldMoney = 4400;
    EXPECT_TRUE(saveGameData());
    EXPECT_EQ(int32At(fileBytes("zombieData.dat"), 0), 4400);

    // A file the player removed while it could not be read has nothing left to protect.
    QD_setSaveFileOps(&refusing);
    // Blocks saving of the guide again. The file is then removed, and the second read, which finds
    // nothing there, also returns false but lifts the block, so the save creates a new file.
    EXPECT_FALSE(readBeginnerGuideData());
    QD_setSaveFileOps(nullptr);
    std::filesystem::remove(path("zombieDataGuide.dat"));
    EXPECT_FALSE(readBeginnerGuideData());
    EXPECT_TRUE(saveBeginnerGuideData());
}

TEST_F(SaveTest, FirstStartInAnEmptyFolder)
{
    runCoverEntryDataSteps();
    EXPECT_EQ(gameHistoryData.goldMoney, 1000);
    EXPECT_EQ(gameHistoryData.blueDiamond, 0);
    EXPECT_EQ(gameHistoryData.currentHero, 0);
    EXPECT_EQ(gameHistoryData.currentWeapon, 0);
    for (int h = 0; h < HERO_COUNT; ++h) {
        EXPECT_EQ(gameHistoryData.heroData[h].heroLevel, 1) << h;
        EXPECT_EQ(gameHistoryData.heroData[h].unlocked, h == 0 ? 1 : 0) << h;
    }
    EXPECT_EQ(physicalForce, 3);
    // The energy and tutorial files are written at once; the main file by the next save.
    EXPECT_EQ(int32At(fileBytes("zombieDataPhySi.dat"), 0), 3);
    // No guide has been played yet, so the new file is all zeros.
    EXPECT_EQ(fileBytes("zombieDataGuide.dat"), std::string(72, '\0'));
    EXPECT_FALSE(exists("zombieData.dat"));
}

TEST_F(SaveTest, CoverEntryMakesTheMainFileTheTruthButReadsEnergyOnce)
{
    gameHistoryData.goldMoney = 50;
    // Hero 0 stays locked in this save, unlike after a first start; if the default values were
    // applied over it, his unlocked flag would turn to 1.
    gameHistoryData.heroData[3].unlocked = 1;
    for (auto& hero : gameHistoryData.heroData)
        hero.heroLevel = 2;
    ASSERT_TRUE(saveGameData());
    gameHistoryData.goldMoney = 9999;  // an unsaved change

    runCoverEntryDataSteps();
    EXPECT_EQ(gameHistoryData.goldMoney, 50);
    EXPECT_EQ(gameHistoryData.heroData[0].unlocked, 0);  // no first-start values over a saved game
    EXPECT_EQ(physicalForce, 3);

    physicalForce = 1;
    ASSERT_TRUE(savePhysicalData());
    // Puts energy 0 into the file behind the game's back. A reread would bring that 0 in place of
    // the 1 in memory.
    writeFile("zombieDataPhySi.dat", std::string(8, '\0'));
    runCoverEntryDataSteps();  // a later entry does not reread the energy
    EXPECT_EQ(physicalForce, 1);
}

TEST_F(SaveTest, ConfigurationReadersSeeTheSavedProgress)
{
    // The view is connected before the values are set, and it still returns them: it reads the
    // live record, not a copy made on connecting.
    connectGameProgressView();
    gameHistoryData.weaponData[3].currentWeaponUpdateLevel = 17;
    gameHistoryData.heroData[4].skillLevel = 2;
    EXPECT_EQ(progressWeaponUpdateLevel(3), 17);
    EXPECT_EQ(progressWeaponUpdateLevel(9), 0);
    EXPECT_EQ(progressHeroSkillLevel(4), 2);
    gameHistoryData.targetKillsZombie = 5;
    gameHistoryData.targetKillsFat = 6;
    gameHistoryData.targetKillsLady = 7;
    gameHistoryData.gateData[9].passed = 1;
    ArchievePullDownMark[20] = 1;
    const GameProgressView& v = gameProgressView();
    EXPECT_EQ(v.specialEnemyKills(0), 5);
    EXPECT_EQ(v.specialEnemyKills(1), 6);
    EXPECT_EQ(v.specialEnemyKills(2), 7);
    EXPECT_EQ(v.specialEnemyKills(3), 0);
    EXPECT_TRUE(v.gatePassed(9));
    // Level 30 is one past the last, 29. As with kill kind 3 and mark 21, an index outside the
    // table gives 0 or false instead of reading past its end.
    EXPECT_FALSE(v.gatePassed(30));
    EXPECT_TRUE(v.archieveCollected(20));
    EXPECT_FALSE(v.archieveCollected(21));
}
