// The save folder decoded as JSON for players and supporters.
#include "saves/save_test_fixture.h"

#include "devtools/SaveInspector.h"

#include "zge/DumpWriter.h"

#include <rapidjson/document.h>

#include <limits>

namespace {
// EXPECT rather than ASSERT, because googletest's fatal macros need a function that returns void.
// After a parse error the caller still gets the document.
rapidjson::Document parse(const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json;
    return doc;
}
} // namespace

// Damages the save files in different ways within one folder, to show that a bad file neither
// hides its own readable values nor stops the decoding of the others.
TEST_F(SaveTest, InspectorDecodesEveryFileAndNamesTheBadOnes)
{
    gameHistoryData.goldMoney = 1234;
    gameHistoryData.heroData[2].heroLevel = 7;
    gameHistoryData.gateData[4].bestStars = 2;
    for (auto& h : gameHistoryData.heroData)
        h.heroLevel = h.heroLevel ? h.heroLevel : 1;
    ASSERT_TRUE(saveGameData());
    std::string main = fileBytes("zombieData.dat");
    putInt32(main, 32, 42);                       // currentHero out of range
    // Weapon records are 32 bytes each from offset 308, so this hits the first byte of the name at
    // index 2. The byte 0xff can't occur in UTF-8, and the inspector shows ? in its place.
    main[308 + 32 * 2] = '\xff';                  // a weapon name that is not UTF-8
    writeFile("zombieData.dat", main);
    // The length 4 is given because the literal holds zero bytes; without it the string would end
    // after the first. The bytes are the number 2 in little-endian order, which is still decoded
    // from the short file.
    writeFile("zombieDataPhySi.dat", std::string("\x02\0\0\0", 4));  // short
    writeFile("zombieArchieveData.dat", std::string(30, '\x01'));     // too long
    // JSON has no NaN, so the record is expected to show null here.
    m_datas[1].weaponShotPowerPertage = std::numeric_limits<float>::quiet_NaN();
    std::memset(m_datas[2].name, 'x', sizeof m_datas[2].name);        // no terminating zero
    ASSERT_TRUE(saveShopData());

    int problems = 0;
    rapidjson::Document doc = parse(describeSaveFolder(dir, &problems));
    ASSERT_TRUE(doc.IsObject());
    const auto& files = doc["files"];
    EXPECT_STREQ(files["zombieData.dat"]["status"].GetString(), "outOfRange");
    const auto& rec = files["zombieData.dat"]["record"];
    EXPECT_EQ(rec["goldMoney"].GetInt(), 1234);
    EXPECT_EQ(rec["currentHero"].GetInt(), 42);  // shown as stored
    EXPECT_EQ(rec["heroes"][2]["heroLevel"].GetInt(), 7);
    EXPECT_EQ(rec["levels"][4]["bestStars"].GetInt(), 2);
    EXPECT_STREQ(rec["weapons"][2]["name"].GetString(), "?");
    EXPECT_STREQ(files["zombieDataPhySi.dat"]["status"].GetString(), "short");
    EXPECT_EQ(files["zombieDataPhySi.dat"]["record"]["physicalForce"].GetInt(), 2);
    EXPECT_STREQ(files["zombieDataGuide.dat"]["status"].GetString(), "missing");
    EXPECT_FALSE(files["zombieDataGuide.dat"].HasMember("record"));
    EXPECT_STREQ(files["zombieArchieveData.dat"]["status"].GetString(), "long");
    EXPECT_EQ(files["zombieArchieveData.dat"]["record"].Size(), 21u);
    EXPECT_STREQ(files["zombieShopData_xxx.dat"]["status"].GetString(), "outOfRange");
    EXPECT_TRUE(files["zombieShopData_xxx.dat"]["record"][1]["weaponShotPowerPertage"].IsNull());
    // With no zero in the name, reading must stop at the end of the 128-byte field.
    EXPECT_EQ(std::string(files["zombieShopData_xxx.dat"]["record"][2]["name"].GetString()).size(), 128u);

    std::string all;
    for (const auto& p : doc["problems"].GetArray())
        all += std::string(p.GetString()) + "\n";
    EXPECT_EQ(problems, 6) << all;  // main range, energy short, guide and gift missing, marks long, shop text
    // The arrow gives the stored value and the one used instead, while the record itself keeps
    // showing 42.
    EXPECT_NE(all.find("currentHero 42 -> 0"), std::string::npos) << all;
    // The tool only looks: the files are unchanged.
    EXPECT_EQ(fileBytes("zombieData.dat"), main);
}

TEST_F(SaveTest, InspectorChecksOnlyTheBytesAShortFileHolds)
{
    // Hero records start at 1044, so all of them are absent here and must not be judged as if they
    // held zeros.
    std::string head(1000, '\0');  // ends before the hero records
    putInt32(head, 0, 500);
    writeFile("zombieData.dat", head);
    rapidjson::Document doc = parse(describeSaveFolder(dir));
    EXPECT_STREQ(doc["files"]["zombieData.dat"]["status"].GetString(), "short");
    for (const auto& p : doc["problems"].GetArray())
        EXPECT_EQ(std::string(p.GetString()).find("out of range"), std::string::npos) << p.GetString();

    // Level records are 16 bytes each from offset 564 with bestStars at 4, so level 2 is written
    // at 564 + 32 + 4 = 600.
    putInt32(head, 564 + 2 * 16 + 4, 9);  // but damage inside the head is still named
    writeFile("zombieData.dat", head);
    std::string all;
    rapidjson::Document damaged = parse(describeSaveFolder(dir));
    for (const auto& p : damaged["problems"].GetArray())
        all += p.GetString();
    EXPECT_NE(all.find("levels[2].bestStars 9 -> 3"), std::string::npos) << all;
}

TEST_F(SaveTest, InspectorNamesTheValuesTheGameWillUse)
{
    // Hero 3 holds the claws only the boxing hero can use, and the wallet is in debt.
    std::string bytes(GAME_DATA_SIZE, '\0');
    // Gives every hero level 1 at a stride of 88 bytes, hero 3 for example at 1044 + 264 = 1308.
    for (int h = 0; h < HERO_COUNT; ++h)
        putInt32(bytes, 1044 + h * 88, 1);
    // Offsets 0, 4, 32 and 36 hold goldMoney, blueDiamond, currentHero and currentWeapon.
    putInt32(bytes, 0, -5);
    putInt32(bytes, 4, -7);
    putInt32(bytes, 32, 3);
    putInt32(bytes, 36, 7);
    writeFile("zombieData.dat", bytes);
    // Answers which special weapon a hero owns, with -1 for none. Hero 3 owns 4, so weapon 7 isn't
    // his and the inspector falls back to 4.
    const HeroSpecialWeaponLookup own = [](int h) { return h == 3 ? 4 : -1; };

    std::string said;
    const rapidjson::Document withTables = parse(describeSaveFolder(dir, nullptr, own));
    for (const auto& p : withTables["problems"].GetArray())
        said += std::string(p.GetString()) + "\n";
    for (const std::string fix : {"goldMoney -5 -> 0", "blueDiamond -7 -> 0", "currentWeapon 7 -> 4"})
        EXPECT_NE(said.find(fix), std::string::npos) << said;

    // Without tables the inspector says it could not know the hero's own weapon.
    said.clear();
    // A lookup that gives -1 for every hero is taken as tables that aren't there, not as heroes
    // without a weapon of their own.
    const rapidjson::Document withoutTables = parse(describeSaveFolder(dir, nullptr, [](int) { return -1; }));
    for (const auto& p : withoutTables["problems"].GetArray())
        said += p.GetString();
    EXPECT_NE(said.find("no hero tables"), std::string::npos) << said;
}

TEST_F(SaveTest, InspectorOfAnEmptyOrMissingFolder)
{
    int problems = 0;
    rapidjson::Document doc = parse(describeSaveFolder(dir + "/nothing-here", &problems));
    // Each of the six save files counts as one problem. The count also backs the loop below, which
    // would pass on an empty list.
    EXPECT_EQ(problems, 6);
    for (const auto& f : doc["files"].GetObject())
        EXPECT_STREQ(f.value["status"].GetString(), "missing");
}

TEST_F(SaveTest, HarnessStateCarriesTheRecordsUnderTheirFieldNames)
{
    applyFirstStartDefaults();
    initPhysicalForceOnFirstEntry();
    physicalForce = 1;
    // A point takes 20 minutes. The latest tick is put 5 minutes after the start, so the text
    // stays at 15:00, while the clock runs on to 6 minutes and leaves 14 for the computed value.
    physicalForceNowCountTime = physicalForceStartTime + 5 * 60000;
    zge::Clock::advanceMs(6 * 60000);
    gameHistoryData.gateData[0].passed = 1;
    gameHistoryData.gateData[0].bestStars = 3;
    beginnerGuideData.isHavePlayedSplash = 1;
    zge::DumpWriter w;
    // writeSaveState adds members to an object that is already open, so the caller has to begin
    // and end it.
    w.beginObject();
    writeSaveState(w);
    w.endObject();
    rapidjson::Document doc = parse(w.str());
    EXPECT_EQ(doc["goldMoney"].GetInt(), 1000);
    EXPECT_EQ(doc["blueDiamond"].GetInt(), 0);
    EXPECT_EQ(doc["currentHero"].GetInt(), 0);
    EXPECT_EQ(doc["currentWeapon"].GetInt(), 0);
    ASSERT_EQ(doc["heroes"].Size(), 6u);
    EXPECT_EQ(doc["heroes"][0]["unlocked"].GetInt(), 1);
    EXPECT_EQ(doc["heroes"][5]["heroLevel"].GetInt(), 1);
    ASSERT_EQ(doc["levels"].Size(), 30u);
    EXPECT_EQ(doc["levels"][0]["bestStars"].GetInt(), 3);
    EXPECT_EQ(doc["physicalForce"].GetInt(), 1);
    EXPECT_EQ(doc["physicalForceStartTime"].GetInt(), physicalForceStartTime);
    EXPECT_EQ(doc["physicalForceNextPointMs"].GetInt(), 14 * 60000);  // from the clock
    EXPECT_STREQ(doc["physicalForceText"].GetString(), "15:00");      // as of the latest tick
    EXPECT_EQ(doc["beginnerGuide"]["isHavePlayedSplash"].GetInt(), 1);
    EXPECT_EQ(doc["dayLoginGiftKeep"]["claimed"].Size(), 7u);
}
