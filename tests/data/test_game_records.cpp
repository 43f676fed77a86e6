/*
 * Checks the readers that copy Lua tables into the game's C++ records: heroes, weapons, skills,
 * levels, enemies, goods and achievements. The fixture loads a small set of scripts afresh for
 * each test; a test then calls a reader and looks at the shared record it filled, and at the end
 * the Lua stack must be as high as it was. Saved progress comes in through the callbacks of
 * gameProgressView, which tests replace with lambdas. Missing or mistyped content normally gives
 * defaults and a log line, while strict reads and the level record throw. The hero's battle life
 * is tested without the fixture, since it takes plain numbers.
 */
#include "data/EnemyData.h"
#include "data/GameProgressView.h"
#include "support/GameTestSupport.h"
#include "data/HeroWeaponData.h"
#include "data/LuaDataMgr.h"
#include "data/MetaGameData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Gives each test freshly loaded scripts and an empty progress view. The records themselves are
// globals that this does not clear, so a test should read what it checks and not count on starting
// values.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the scripts are found under the resource root, and a manager that is
        // already loaded ignores loadAllLua until it is reset.
        zge::FileUtils::instance().setResourceRoot(testsupport::fixtureDir("readers").string());
        LuaDataMgr::getInstance()->resetForTesting();
        ReadString::resetForTesting();
        LuaDataMgr::getInstance()->loadAllLua();
        gameProgressView() = GameProgressView();
        L = LuaDataMgr::getInstance()->getL("test");
        // Remembered after loading, so that whatever height the loaded state has is the level to
        // return to.
        top = lua_gettop(L);
    }
    void TearDown() override
    {
        // Runs after every test of the fixture, including those whose reads threw, so a reader
        // must also clean up the stack on its error path.
        EXPECT_EQ(lua_gettop(L), top) << "a reader left values on the data stack";
        // Tests install lambdas that refer to their own local variables. Those are gone by now, so
        // the callbacks must not outlive the test.
        gameProgressView() = GameProgressView();
    }
    lua_State* L = nullptr;
    int top = 0;
};

// Tells whether a cut text ends on a whole character, by comparing the continuation bytes at its
// end with the number its lead byte announces. A text ending in C3 A9 has one continuation byte,
// and the lead C3 asks for one, so it passes.
bool isUtf8Boundary(const char* s)
{
    size_t n = std::strlen(s);
    // The last character must be complete: count back over continuation bytes.
    size_t i = n;
    int cont = 0;
    // Continuation bytes have the top bits 10, which is what the mask C0 and the value 80 pick
    // out.
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++cont;
    }
    if (cont == 0)
        return true;
    unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    // A lead byte from F0 up announces three more bytes, from E0 up two, and the remaining ones
    // one. The tests must run from the highest down, as F0 is also at least E0.
    int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    return cont == need;
}

} // namespace

// Three readers fill different blocks of the same player record, and the reference taken after the
// first one sees what the later ones write. None of them may wipe another's block.
TEST_F(Records, HeroWeaponAndFrameBlocks)
{
    initPlayerLuaData(PlayerAttrTable[0]);
    const PlayerRecord& p = currentPlayerRecord();
    EXPECT_EQ(p.playerMaxLife, 1200);
    EXPECT_EQ(p.playerSpeed, 3.0f) << "speed is read as an integer";
    EXPECT_EQ(p.playerPrice, 99.0f);
    EXPECT_EQ(p.playerSpecialWeaponContinueTime, 999);
    EXPECT_EQ(std::strlen(p.playerName), 254u) << "cut before the half character";
    EXPECT_TRUE(isUtf8Boundary(p.playerName));

    weaponNormalAttrLuaData(RoleWeaponNormalTable[0]);
    EXPECT_STREQ(p.weaponName, "pistol_name") << "the battle copy is not translated";
    EXPECT_EQ(p.weaponAttackSpace, 450);
    EXPECT_EQ(p.weaponSkillOwnLevel, 10);

    // The frame numbers depend on hero and weapon together, so the table's name is worked out from
    // both and then read.
    initPlayerWeaponLuaData(heroWeaponFrameTableName(0, 0));
    EXPECT_EQ(p.weaponDisturbFrame, 1);
    EXPECT_EQ(p.weaponSkillDisturbFrame1, 11);
    EXPECT_EQ(p.weaponSkillCollisionFrame1, 12);
}

// Checks the names built from hero and weapon index, and what takes the place of a bad index. A
// hero index of -4 reads as hero 0, and weapon 1 then gives the machine gun's table, so a damaged
// save still ends at a usable name.
TEST_F(Records, FrameTableNamesStayReachable)
{
    EXPECT_EQ(heroWeaponFrameTableName(0, 0), "Li_OngWeaponPistolAttr0");
    EXPECT_EQ(heroWeaponFrameTableName(5, 7), "tyantWeaponBoxingAttr0");
    // The claws belong to hero 5; for anyone else, and for a weapon index off the list, the
    // hero's own weapon stands in.
    EXPECT_EQ(heroWeaponFrameTableName(1, 7), "babyDollWeaponSwordAttr0");
    EXPECT_EQ(heroWeaponFrameTableName(1, 42), "babyDollWeaponSwordAttr0");
    EXPECT_EQ(heroWeaponFrameTableName(-4, 1), "Li_OngWeaponMachineAttr0");
}

// Walks the special weapon ids and checks the skill type each one gives. The numbers match except
// that 2 and 4 change places, so the id cannot be used directly as the type.
TEST_F(Records, SkillTypeFollowsTheSpecialWeapon)
{
    const int expect[] = {0, 1, 4, 3, 2, 5, 6, 7};
    for (int s = 0; s < 8; ++s) {
        currentPlayerRecord().playerSpecialWeaponID = s;
        EXPECT_EQ(obtainCurrentSkillType(), expect[s]) << s;
    }
    // Everything off the list gives 8, one past the last real type. The id 8 itself belongs here
    // and not to the mapping.
    for (int s : {9, -1, 8}) {
        currentPlayerRecord().playerSpecialWeaponID = s;
        EXPECT_EQ(obtainCurrentSkillType(), 8) << s;
    }
}

// Each upgrade level adds 1 to the capacity of 12 and 2 to the attack of 20, so level 29 gives 41
// and 78. Level 45 gives the same as 29 and level -3 the same as 0: a damaged level is held to the
// range instead of running on.
TEST_F(Records, AmmunitionAndDamageFollowTheUpgradeLevel)
{
    struct Case {
        int level, capacity, attack;
    } cases[] = {{0, 12, 20}, {29, 12 + 29, 20 + 58}, {45, 12 + 29, 20 + 58}, {-3, 12, 20}};
    for (const auto& c : cases) {
        // The callback answers for weapon 0 alone and refers to the current row, so it has to be
        // set again for each one.
        gameProgressView().weaponUpdateLevel = [&](int w) { return w == 0 ? c.level : 0; };
        readWeaponBulletCapacityData(0);
        EXPECT_EQ(weaponBulletCapacityItemMax[0], c.capacity) << c.level;
        // Reading the capacity also fills the number of rounds at hand, not just the maximum.
        EXPECT_EQ(weaponBulletCapacityItemNum[0], c.capacity) << c.level;
        EXPECT_EQ(weaponAttackValue[0], c.attack) << c.level;
        EXPECT_EQ(weaponBulletPerItemPrice[0], 4);
    }
}

TEST_F(Records, UpgradeSkillAndLevelUpRecords)
{
    // The record read for level 3 describes level 4: it is the step the player can buy next, with
    // what it costs.
    initWeaponUpdateData(WeaponUpdateLevelTable[0], 3);
    EXPECT_EQ(weaponUpdateAttr.weaponUpdateLevel, 4);
    EXPECT_EQ(weaponUpdateAttr.needCooperMaterialNum, 3);
    EXPECT_STREQ(weaponUpdateAttr.weaponUpdateDesc, "Sharper and faster.");
    initWeaponUpdateData("pistol", 77);  // a bad saved level reads the last step, not a missing table
    EXPECT_EQ(weaponUpdateAttr.weaponUpdateId, 129);

    initSkillData(skillTableName(0, 2).c_str());
    EXPECT_EQ(skillAttr.skillLevel, 2);
    EXPECT_FLOAT_EQ(skillAttr.parameter0, 0.35f);
    EXPECT_FLOAT_EQ(skillAttr.updatePrice, 1500.5f);
    EXPECT_STREQ(skillAttr.skillName, "Deadeye");
    // 300 two-byte characters take 600 bytes, and the 510 kept are 255 whole ones.
    EXPECT_EQ(std::strlen(skillAttr.skillDesc), 510u) << "300 two-byte characters cut to whole ones";
    EXPECT_TRUE(isUtf8Boundary(skillAttr.skillDesc));

    initRoleUpgradeData(0, 5);
    EXPECT_EQ(m_RoleUpgrade.roleUpgradePrice, 500);
    // A copy of the whole record, so that the comparison after the refused read covers all its
    // fields and not just the price.
    RoleUpgradeInfo before = m_RoleUpgrade;
    initRoleUpgradeData(0, 30);
    EXPECT_EQ(std::memcmp(&before, &m_RoleUpgrade, sizeof before), 0) << "no level-up beyond 29";
    // 29 is the last level that is still read, and its price of 0 replaces the 500 from level 5.
    // This shows that the refusal above starts at 30 and no sooner.
    initRoleUpgradeData(0, 29);
    EXPECT_EQ(m_RoleUpgrade.roleUpgradePrice, 0);
}

// Reads the card of hero 1 with a saved skill level of 3, then a shop entry. The card mixes table
// values with the level passed in, so the two sources must not be confused.
TEST_F(Records, HeroCardAndShopEntry)
{
    initShopRoleNormalData(1, 3);
    const _RoleOrderInfo& r = m_RoleOrderSystem[1];
    EXPECT_STREQ(r.name, "Baby Doll");
    EXPECT_STREQ(r.skillCaption, "Blade storm");
    EXPECT_STREQ(r.skillName, "Whirlwind");
    EXPECT_EQ(r.playerLevel, 2);
    EXPECT_EQ(r.playerAttackValue, 45.0f);
    EXPECT_EQ(r.skillLevel, 3) << "the saved level, not the table's";
    EXPECT_EQ(r.roleWeaponOpenLevel, 3);
    EXPECT_EQ(r.roleCurrencyOpenNum, 3000);
    EXPECT_STREQ(r.roleGateOpenDesc, "Pass level 3");
    EXPECT_STREQ(r.roleArchieveOpenDesc, "-");

    _shopWeaponItem item;
    // Fills the item with a pattern first. The zeros expected in the reserved bytes then have to
    // come from the reader and cannot be there by luck.
    std::memset(&item, 0x55, sizeof item);
    readShopWeaponItem(item, 0);
    EXPECT_STREQ(item.name, "Pistol");
    EXPECT_STREQ(item.description, "A trusty sidearm.");
    EXPECT_EQ(item.weaponGoldMoneyCost, 800);
    EXPECT_FLOAT_EQ(item.weaponBulletCapacityPertage, 0.125f);
    EXPECT_EQ(item.weaponPurchaseParameter, 2);
    EXPECT_EQ(item.weaponPurchaseType, 3);
    for (unsigned char b : item.reserved)
        EXPECT_EQ(b, 0);
}

// Loads three levels in a row into the same globals. The first fills fields that the second leaves
// out, so a value carried over from it would be visible.
TEST_F(Records, LevelRecordIsClearedBetweenLoads)
{
    initTollGateGeneralData("tollGate999");
    EXPECT_STREQ(gateGeneralData.waveTimeRuleName, "timeRule_999");
    EXPECT_EQ(std::strlen(gateGeneralData.juQingDesc), 2047u);
    EXPECT_EQ(sceneId, 3);
    EXPECT_EQ(mapIndex, 1);
    EXPECT_FLOAT_EQ(gateGeneralData.maxComboSetValue, 40.0f);

    initTollGateGeneralData(tollGateTableName(0).c_str());
    // tollGate999 set this name to "timeRule_999"; the empty text shows that the record was
    // cleared before it was filled again.
    EXPECT_STREQ(gateGeneralData.waveTimeRuleName, "");
    EXPECT_STREQ(gateGeneralData.juQingDesc, "story");
    EXPECT_EQ(gateGeneralData.taskParameter3, 0);
    EXPECT_FLOAT_EQ(gateGeneralData.maxComboSetValue, 12.5f);
    EXPECT_EQ(mapIndex, 0);
    EXPECT_EQ(specialEnemyStruct.enemyKind, 2);
    EXPECT_EQ(specialEnemyStruct.enemyNum, 15);

    initTollGateGeneralData("tollGate1");
    EXPECT_EQ(propItemStruct.itemType, 7);
    EXPECT_EQ(propItemStruct.itemNum, 4);
    // The 15 is still the one from level 0. This copy lives outside the level record and is not
    // cleared with it, so it means something only while a kill-a-kind level is loaded.
    EXPECT_EQ(specialEnemyStruct.enemyNum, 15) << "only kill-a-kind levels set the enemy copy";
    EXPECT_EQ(sceneId, 2);
}

// Reads an enemy's attributes twice over and then looks up animation names and sizes by kind.
// Action, position and facing are not the table's to set: the values put in beforehand must come
// through both reads unchanged.
TEST_F(Records, EnemyAttributesAndAnimationLookups)
{
    std::memset(&enemyBatterierAttr, 0, sizeof enemyBatterierAttr);
    std::strcpy(enemyBatterierAttr.action, "1st_stand");
    enemyBatterierAttr.posX = 0.5f;
    enemyBatterierAttr.facing = -1.0f;
    readBatterierOrSchemeZombieData(&enemyBatterierAttr, "obstacleAttr");
    _ENEMY_ATTR first = enemyBatterierAttr;
    readBatterierOrSchemeZombieData(&enemyBatterierAttr, "obstacleAttr");
    // The second read must leave the record byte for byte as the first did, so a reader that adds
    // to a field instead of setting it fails here.
    EXPECT_EQ(std::memcmp(&first, &enemyBatterierAttr, sizeof first), 0);
    EXPECT_STREQ(enemyBatterierAttr.action, "1st_stand");
    EXPECT_EQ(enemyBatterierAttr.posX, 0.5f);
    EXPECT_EQ(enemyBatterierAttr.facing, -1.0f);
    EXPECT_EQ(enemyBatterierAttr.enemyAttackCollosionFrame, 7);
    EXPECT_EQ(enemyBatterierAttr.enemyDropBaoXiangId, 2);
    EXPECT_EQ(enemyBatterierAttr.enemyLifeMax, 600);
    EXPECT_FLOAT_EQ(enemyBatterierAttr.enemyBox2dDensity, 1.5f);
    EXPECT_EQ(enemyBatterierAttr.enemySpecialSkillBeatingOffsetY, 8);

    // The first number picks the variant and the second the kind of enemy: variant 2 of kind 0
    // moves as "move2". Swapping them compiles just as well and quietly reads another kind.
    EXPECT_EQ(getCurrentMoveAction(2, 0), "move2");
    EXPECT_EQ(getCurrentAttack01Action(3, 0), "attack01_3");
    EXPECT_EQ(getCurrentSkill2Action(1, 0), "skill2_1");
    EXPECT_EQ(getCurrentDeadAction(0), "dead");
    EXPECT_EQ(getCurrentZombieAssistantNameTool(0), "zombie_arm");
    EXPECT_EQ(getCurrentAirAction(0), "air");
    EXPECT_EQ(getCurrentGroundAction(0), "ground");
    EXPECT_EQ(getZombieBodyContentWidthSpine(0), 90);
    EXPECT_EQ(getCurrentZombieAssistantOffserX(0), -30);
    EXPECT_EQ(getCurrentZombieWeaponCollisionSequenceIndex(0), 12);
    // A kind off either end of the list gives an empty name or a size of 0, so callers have to be
    // ready for both.
    EXPECT_EQ(getCurrentMoveAction(1, 12), "") << "no kind 12";
    EXPECT_EQ(getZombieBodyContentHeightSpine(-1), 0);
}

// Reads tables and keys that the fixture lacks, first leniently and then strictly. The lenient
// reads must leave a default and a log line naming the table, and the key where that is what is
// missing.
TEST_F(Records, MissingTablesAndKeysGiveDefaultsAndOneLineNamingThem)
{
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be taken out again before the test ends.
    zge::setLogSink([&](zge::LogLevel, const std::string& l) { lines.push_back(l); });
    auto logged = [&](const std::string& what) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // The line must begin with "content: ", since a search from the back that may start
            // only at position 0 matches nothing else.
            return l.rfind("content: ", 0) == 0 && l.find(what) != l.npos;
        });
    };
    _ENEMY_ATTR dog{};
    dog.enemyLifeMax = 5;
    // False reports that there was no table. The 5 stored beforehand shows that the reader stops
    // before it touches the record.
    EXPECT_FALSE(readBatterierOrSchemeZombieData(&dog, "noSuchZombieAttr"));
    EXPECT_EQ(dog.enemyLifeMax, 5) << "the record keeps what it held";
    EXPECT_EQ(getCurrentStandAction(4, 0), "") << "row 4 has no actions";
    EXPECT_EQ(getCurrentMoveAction(1, 1), "") << "fat_zombie is not in the fixture";
    EXPECT_EQ(getZombieBodyContentWidthSpine(1), 0);
    zge::setLogSink({});
    EXPECT_TRUE(logged("table noSuchZombieAttr is missing"));
    EXPECT_TRUE(logged("table zombie[4], key stand is missing"));
    EXPECT_TRUE(logged("table fat_zombie is missing"));
    // The level record stays strict: its callers refuse the level instead.
    EXPECT_THROW(initTollGateGeneralData("tollGate5"), ELuna::AssertFail);
    // The content check wants the error itself.
    ELuna::StrictReads strict;
    // From here on the strict object is alive and the same reads throw instead of giving defaults.
    // That is why it is created after the lenient checks.
    EXPECT_THROW(readBatterierOrSchemeZombieData(&dog, "dogZombieAttr"), ELuna::AssertFail) << "a key is missing";
    EXPECT_THROW(getCurrentStandAction(4, 0), ELuna::AssertFail);
}

// A table with one good field and two of the wrong type. The good one must arrive, the others read
// as zero or empty, and the call still returns true because the table itself exists.
TEST_F(Records, AFieldOfTheWrongTypeReadsAsZeroAndTheRestOfTheRecordStays)
{
    lua_State* L = LuaDataMgr::getInstance()->getL("lua/enemyAttr.lua");
    // Adds the table to the state the readers use, as if a script had defined it. The reset before
    // the next test removes it.
    ASSERT_EQ(luaL_dostring(L, "brokenRecord = { enemyId = 3, enemyLifeMax = 'many', enemyName = {} }"), 0);
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& l) { lines.push_back(l); });
    _ENEMY_ATTR r{};
    EXPECT_TRUE(readBatterierOrSchemeZombieData(&r, "brokenRecord"));
    zge::setLogSink({});
    EXPECT_EQ(r.enemyId, 3);
    EXPECT_EQ(r.enemyLifeMax, 0);
    EXPECT_STREQ(r.enemyName, "");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("table brokenRecord, key enemyLifeMax") != l.npos && l.find("read as 0") != l.npos;
    }));
    ELuna::StrictReads strict;
    EXPECT_THROW(readBatterierOrSchemeZombieData(&r, "brokenRecord"), ELuna::AssertFail);
}

// Spot checks of the smaller readers. The login gifts are stored from index 0 while their day
// numbers start at 1, so index 6 is the seventh day.
TEST_F(Records, GoodsRewardsAndGuide)
{
    initShopDaoJuNormalData(0);
    EXPECT_STREQ(m_DaoJuDatas[0].itemName, "Gold ore");
    EXPECT_EQ(static_cast<int>(m_DaoJuDatas[0].itemPrice), 149);
    EXPECT_EQ(m_DaoJuDatas[0].materialId, 6);

    initDayLoginGiftStruct();
    EXPECT_EQ(dayLoginGift[0].dayId, 1);
    EXPECT_EQ(dayLoginGift[6].rewardNum, 70);
    EXPECT_EQ(dayLoginGift[6].rewardItemId, 1);

    EXPECT_EQ(getBeginnerGuideDesc(2), "second");
    EXPECT_EQ(getBeginnerGuideDesc(3), "3");
}

// isHaveAchivement works out afresh which achievements are reached and says whether one of them is
// still uncollected. The test moves the progress step by step and follows both the answer and the
// reached flags.
TEST_F(Records, AchievementsReachedAtTheirGoal)
{
    // The callback refers to this variable, so changing it later changes the progress without
    // setting the callback again.
    int kills = 99;
    bool collected6 = false;
    gameProgressView().enemiesKilled = [&] { return kills; };
    gameProgressView().specialEnemyKills = [](int) { return 1000; };
    gameProgressView().archieveCollected = [&](int i) { return (i == 0 || i == 14) || (i == 6 && collected6); };
    gameProgressView().gatePassed = [](int gate) { return gate == 4; };

    EXPECT_TRUE(isHaveAchivement()) << "level 4 passed reaches achievement 5";
    EXPECT_TRUE(archieveData[5].reached);
    EXPECT_TRUE(archieveData[0].reached) << "type 0, selector 1";
    EXPECT_FALSE(archieveData[7].reached) << "selector 3 never counts";
    EXPECT_FALSE(archieveData[6].reached) << "99 of 100 kills";
    EXPECT_STREQ(archieveData[3].name, "Zombie slayer");

    // Without the passed level, achievement 5 drops back to not reached, because the flags are
    // worked out again on each call. What is left is already collected, so there is nothing to
    // announce.
    gameProgressView().gatePassed = [](int) { return false; };
    EXPECT_FALSE(isHaveAchivement()) << "achievement 0 is reached but collected";
    // One kill more turns 99 of 100 into a reached goal: the goal itself counts, not just going
    // past it.
    kills = 100;
    EXPECT_TRUE(isHaveAchivement());
    EXPECT_TRUE(archieveData[6].reached);
    EXPECT_TRUE(archieveData[13].reached);
    collected6 = true;
    // With all the reached achievements now collected, the answer is false again even though their
    // goals are still met.
    gameProgressView().archieveCollected = [&](int i) { return i == 0 || i == 6 || i == 13 || i == 20 || i == 14; };
    EXPECT_FALSE(isHaveAchivement());

    _ARCHIEVE_S zeroGoal{};
    zeroGoal.archieveType = 2;
    EXPECT_TRUE(isArchieveReached(zeroGoal)) << "a zero goal is met without dividing by it";
}

TEST(HeroBattleLife, ADamagedBonusNeverStartsTheHeroDead)
{
    // Each row adds a bonus to the life from the table. A sum of at least 1 is kept: 1200 - 1199
    // gives 1. A sum of 0 or less falls back to the table's life with an error line, and to 1 if
    // the table's own value is no good either. At the top, 1400 plus the largest int does not fit,
    // and the result is 2147483520, the largest float below 2 to the power of 31.
    struct Case {
        int32_t tableLife, bonus, expected;
        bool logged;
    } cases[] = {
        {1200, 0, 1200, false},
        {1200, 3600, 4800, false},                       // a levelled-up hero
        {1200, -1199, 1, false},                         // still alive, however little
        {1200, -1200, 1200, true},                       // 0 would be dead: the level-1 life
        {1400, -2000000000, 1400, true},
        {1400, std::numeric_limits<int32_t>::min(), 1400, true},
        {1400, std::numeric_limits<int32_t>::max(), 2147483520, false},  // no overflow, float-exact
        {0, 0, 1, true},                                 // a broken table as well
    };
    std::vector<std::string> errors;
    // Collects lines of level Error alone, so other messages do not upset the count of one or none
    // per row.
    zge::setLogSink([&](zge::LogLevel level, const std::string& line) {
        if (level == zge::LogLevel::Error)
            errors.push_back(line);
    });
    for (const auto& c : cases) {
        errors.clear();
        const int32_t life = heroBattleMaxLife(3, c.tableLife, c.bonus);
        EXPECT_EQ(life, c.expected) << c.tableLife << " + " << c.bonus;
        // The life must survive the trip through a float unchanged. 2147483647 would not: as a
        // float it rounds up to 2147483648, which no longer fits the int.
        EXPECT_EQ(static_cast<int32_t>(static_cast<float>(life)), life) << "the battle's float copy";
        EXPECT_EQ(errors.size(), c.logged ? 1u : 0u) << c.tableLife << " + " << c.bonus;
    }
    zge::setLogSink({});
}
