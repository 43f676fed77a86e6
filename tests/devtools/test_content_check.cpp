/*
 * Runs the content checker over small resource folders and compares its status and report with
 * what the planted problems should give. Tests write Lua tables and text JSON into a temporary
 * folder, then the helper check runs the named checks and collects the report. The tables use the
 * text keys w1 to w8 and d1 to d8, which texts() supplies, so changing one side alone can make a
 * problem. Status 0 means nothing was found and 1 means problems, however many.
 */
#include "devtools/ContentCheck.h"
#include "support/GameTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using testsupport::TempDir;

namespace {

// Eight sound weapon tables and their texts: enough for the "weapons" check to pass.
const char* kWeapons = R"(
local names = { "weaponNormalPistol", "weaponNormalMachineGun", "weaponNormalJapanese", "weaponNormalGrenade",
                "weaponNormalStick", "weaponNormalLaser", "weaponNormalRpg", "weaponNormalBoxing" }
for i, name in ipairs(names) do
    _G[name] = { weaponName = "w" .. i, weaponDescr = "d" .. i, weaponImageId = i, weaponAttackValue = 10 * i,
        weaponAttackUpdateAdd = 1, weaponBulletCapacity = 10, weaponBulletUpdateCapacityAdd = 1,
        weaponPerBulletPrice = 2, weaponAttackSpeed = 1, weaponAttackSpace = 100, weaponHurtValue = 5,
        weaponPrice = 100, weaponLevel = 1, weaponUpDatePrice = 10, weaponShotSpeedUpdateAdd = 1,
        weaponSkillOwnLevel = 1, weaponBlueDimondCost = 10, weaponGoldMoneyCost = 500,
        weaponShotPowerPertage = 0.2, weaponShotSpeedPertage = 0.3, weaponBulletCapacityPertage = 0.4,
        weaponShotPowerUpdatePertage = 0.01, weaponShotSpeedUpdatePertage = 0.01,
        weaponBulletCapacityUpdatePertage = 0.01, weaponPurchaseType = 3, weaponPurchaseParameter = 0 }
end
)";

// The closing bracket is added last and on its own, which lets a test cut one character and append
// further entries.
std::string texts()
{
    std::string json = "[";
    for (int i = 1; i <= 8; ++i)
        json += std::string(i > 1 ? "," : "") + "{\"id\":\"w" + std::to_string(i) + "\",\"content1\":\"Weapon\"}," +
                "{\"id\":\"d" + std::to_string(i) + "\",\"content1\":\"About it\"}";
    return json + "]";
}

// Runs the named checks, or just weapons by default, so a folder need hold only what those checks
// read. The report is replaced on each call, so one string can serve a whole test.
int check(const TempDir& dir, std::string* report, std::vector<std::string> only = {"weapons"})
{
    ContentCheckOptions options;
    options.resourceRoot = dir.path().string();
    options.only = only;
    std::ostringstream out;
    int status = runContentCheck(options, out);
    *report = out.str();
    return status;
}

} // namespace

TEST(ContentCheck, PassesSoundTablesAndNamesEachProblem)
{
    TempDir dir("check");
    dir.write("lua/weaponNormal.lua", kWeapons);
    dir.write("DataJson/userData.json", texts());
    std::string report;
    EXPECT_EQ(check(dir, &report), 0) << report;
    EXPECT_NE(report.find("all well"), std::string::npos) << report;

    struct Case {
        const char* change;
        // Report lines give file, table, field and message. A dash stands in the field's place
        // when a whole table is missing.
        const char* expect;
    } cases[] = {
        {"weaponNormalLaser = nil", "lua/weaponNormal.lua: weaponNormalLaser: -: table is missing"},
        {"weaponNormalRpg.weaponAttackValue = 'lots'",
         "lua/weaponNormal.lua: weaponNormalRpg: weaponAttackValue: is string, a number is needed"},
        {"weaponNormalRpg.weaponName = {}", "weaponNormalRpg: weaponName: is table, a string is needed"},
        {"weaponNormalStick.weaponPurchaseType = nil", "weaponNormalStick: weaponPurchaseType: missing"},
        {"weaponNormalStick.weaponName = 'nokey'", "DataJson/userData.json: weaponNormalStick.weaponName: nokey: text key is missing"},
        {"weaponNormalStick.weaponPurchaseType = 9", "weaponPurchaseType: 9 is not a shop state 0-5"},
    };
    for (const auto& c : cases) {
        // The change is appended as Lua and runs after the loop that builds the tables, so 'lots'
        // replaces the 70 of weaponNormalRpg. The file is written anew from kWeapons each time, so
        // changes don't add up.
        dir.write("lua/weaponNormal.lua", std::string(kWeapons) + c.change + "\n");
        EXPECT_EQ(check(dir, &report), 1) << c.change;
        EXPECT_NE(report.find(c.expect), std::string::npos) << c.change << "\n" << report;
        EXPECT_NE(report.find("problem(s)"), std::string::npos);
    }
}

TEST(ContentCheck, TextLengthsAndBrokenFilesAreProblemsNotCrashes)
{
    TempDir dir("check_bad");
    dir.write("lua/weaponNormal.lua", std::string(kWeapons) + "weaponNormalPistol.weaponName = 'long'\n");
    // The key exists this time, so the missing-key problem doesn't arise and the length is what
    // gets reported: 40 bytes against the 31 that fit.
    dir.write("DataJson/userData.json", texts().substr(0, texts().size() - 1) +
                                            ",{\"id\":\"long\",\"content1\":\"" + std::string(40, 'x') + "\"}]");
    std::string report;
    EXPECT_EQ(check(dir, &report), 1);
    EXPECT_NE(report.find("long: text is 40 bytes, its buffer holds 31"), std::string::npos) << report;

    // The open brace is a Lua syntax error, so no table gets defined and the weapons check reports
    // the pistol missing as well.
    dir.write("lua/weaponNormal.lua", "weaponNormalPistol = { ");
    dir.write("DataJson/userData.json", "not json");
    // Both files are broken, and the three findings below have to stand in one report: a failed
    // load doesn't end the run.
    EXPECT_EQ(check(dir, &report, {"scripts", "weapons"}), 1);
    EXPECT_NE(report.find("lua/weaponNormal.lua: -: -: script fails to load"), std::string::npos) << report;
    EXPECT_NE(report.find("text table is missing or does not parse"), std::string::npos) << report;
    EXPECT_NE(report.find("weaponNormalPistol: -: table is missing"), std::string::npos) << report;
}

TEST(ContentCheck, ChecksAreNamedAndOrdered)
{
    auto checks = contentChecks();
    // Ends the test on a short list, because front() on an empty vector is undefined. The bound is
    // a minimum, so checks can be added.
    ASSERT_GE(checks.size(), 10u);
    EXPECT_EQ(checks.front().name, "scripts");
    std::vector<std::string> names;
    for (const auto& c : checks)
        names.push_back(c.name);
    for (const char* n : {"levels", "hit-frames", "code-texts", "zombie-animations", "achievements"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST(ContentCheck, ATableNameUsedByTwoScriptsIsReported)
{
    TempDir dir("check_globals");
    dir.write("lua/weaponNormal.lua", kWeapons);
    // gate.lua is expected to be named as the one that replaces, although it sorts before
    // weaponNormal.lua. tollGate0 has a single definition and must stay out of the report.
    dir.write("lua/gate.lua", "weaponNormalPistol = { clash = true }\ntollGate0 = {}\n");
    dir.write("lua/weaponUpdate.lua", "weaponNormalLaser.weaponLevel = 2 -- changing a table in place is fine\n");
    dir.write("DataJson/userData.json", texts());
    std::string report;
    EXPECT_EQ(check(dir, &report, {"global-names"}), 1);
    EXPECT_NE(report.find("lua/gate.lua: weaponNormalPistol: -: replaces the table of the same name defined by "
                          "lua/weaponNormal.lua"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("weaponNormalLaser"), std::string::npos) << report;
    EXPECT_EQ(report.find("tollGate0"), std::string::npos) << report;
}
