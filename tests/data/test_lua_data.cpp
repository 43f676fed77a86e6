/*
 * Follows the game data from a script file to a C++ value: the cipher, the loader that runs the
 * scripts, and the table handle that reads and converts their values. The loader is one shared
 * object that loads once, so its tests go through loadFrom, which points it at a temporary folder,
 * resets it and loads again. The handle's tests open a Lua state of their own and watch its stack,
 * because a handle holds a place there until it is released. Failed scripts are listed by the
 * loader and the rest still run, while a bad read throws AssertFail, which ends the program if
 * nothing catches it.
 */
#include "data/ELuna.h"
#include "support/GameTestSupport.h"
#include "data/LuaDataMgr.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/Xxtea.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <map>

using testsupport::TempDir;

namespace {

// Writes bytes in memory order, two lower-case digits each: the byte AB gives "a" from its upper
// half and "b" from its lower one.
std::string hex(const void* data, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // Read as unsigned, since a negative char shifted right would give an index before the
        // digits.
        unsigned char b = static_cast<const unsigned char*>(data)[i];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Loads the scripts of `dir` into the shared data state.
void loadFrom(const TempDir& dir)
{
    // The root has to be set before loading, and the reset is needed because the manager ignores a
    // second load. Scripts that the folder lacks end up in the failure list, which does not stop
    // the others.
    zge::FileUtils::instance().setResourceRoot(dir.path().string());
    LuaDataMgr::getInstance()->resetForTesting();
    LuaDataMgr::getInstance()->loadAllLua();
}

// One value for each edge of the conversions: fractions of both signs, a number written as text,
// numbers too big for an int or a float, infinity and not-a-number. The nested table holds a
// further table at index 3.
const char* kTables = R"(
numbers = { seven = 7.9, minusTwo = -2.9, text = "12", twelve = 12, huge = 1e12, tiny = -1e12,
            inf = math.huge, nan = 0/0, vast = 1e300, word = "abc", nested = { 10, 20, { deep = "x" } } }
)";

} // namespace

// Encrypts each block in place, compares it with the known answer, then decrypts the same block
// back to the start. A round trip alone would also pass for a cipher that is wrong in the same way
// in both directions.
TEST(Xxtea, PublishedTestVectors)
{
    // Block vectors for two words, given as little-endian byte strings.
    struct Vector {
        uint32_t key[4];
        uint32_t plain[2];
        const char* cipher;
    } vectors[] = {
        {{0, 0, 0, 0}, {0, 0}, "ab043705808c5d57"},
        {{0x08040201, 0x80402010, 0xf8fcfeff, 0x80c0e0f0}, {0, 0}, "d1e78be2c746728a"},
        {{0xb979379e, 0xe973979b, 0x9e3779b9, 0x5651696b}, {0xffffffff, 0xffffffff}, "67ed0ea8e8973fc5"},
    };
    for (auto& v : vectors) {
        uint32_t block[2] = {v.plain[0], v.plain[1]};
        zge::xxteaEncryptWords(block, 2, v.key);
        // The words are compared through their bytes in memory, so the expected strings hold on a
        // little-endian machine.
        EXPECT_EQ(hex(block, 8), v.cipher);
        zge::xxteaDecryptWords(block, 2, v.key);
        EXPECT_EQ(block[0], v.plain[0]);
        EXPECT_EQ(block[1], v.plain[1]);
    }
}

// The byte form has to take texts of any length although the cipher works on whole 32-bit words,
// and it has to notice when the input or the key is not right.
TEST(Xxtea, ByteFormRoundTripsAndRejectsDamage)
{
    std::string text = "weaponNormalPistol = { weaponAttackValue = 12 }";
    // Steps of 5 from 1 give lengths 1, 6, 11, 16 and on, which leave each remainder modulo 4, so
    // each amount of filling up to a whole word is covered.
    for (size_t len = 1; len <= text.size(); len += 5) {
        std::string plain = text.substr(0, len);
        std::string cipher = zge::xxteaEncrypt(plain, "mQ4tHe");
        EXPECT_EQ(cipher.size() % 4, 0u);
        EXPECT_NE(cipher.substr(0, plain.size()), plain);
        auto back = zge::xxteaDecrypt(cipher, "mQ4tHe");
        ASSERT_TRUE(back.has_value()) << len;
        // Equality includes the length: the bytes added to fill the last word must not come back
        // with the text.
        EXPECT_EQ(*back, plain);
    }
    std::string cipher = zge::xxteaEncrypt(text, "mQ4tHe");
    // One byte less leaves a length that is no multiple of 4. The wrong key on the next line keeps
    // the length right, so that case has to be noticed from the decrypted content.
    EXPECT_FALSE(zge::xxteaDecrypt(cipher.substr(0, cipher.size() - 1), "mQ4tHe").has_value());
    EXPECT_FALSE(zge::xxteaDecrypt(cipher, "wrong").has_value());
    EXPECT_FALSE(zge::xxteaDecrypt("", "mQ4tHe").has_value());
}

// Mixes a plain script, an enciphered one, a broken one and a good one after it in one load. The
// broken script must cost only its own tables.
TEST(LuaDataMgr, LoadsPlainAndEncipheredScriptsAndSurvivesBrokenOnes)
{
    TempDir dir("luaload");
    dir.write("lua/baby_doll.lua", kTables);
    // The leading sign marks the file as enciphered. It stands in front of the cipher text and is
    // not part of it.
    dir.write("lua/Li_ong.lua", "XXTEA" + zge::xxteaEncrypt("secretTable = { value = 42 }", "mQ4tHe"));
    // The default Lua path rule would look for lua/Li_ong/lua.lua; the exact path must win.
    dir.write("lua/Li_ong/lua.lua", "secretTable = { value = 1 }");
    dir.write("lua/Rambo.lua", "broken = { ");
    dir.write("lua/Tyant.lua", "afterBroken = { ok = 1 }");
    loadFrom(dir);

    auto* mgr = LuaDataMgr::getInstance();
    ASSERT_TRUE(mgr->isLoaded());
    lua_State* L = mgr->getL("lua/Li_ong.lua");
    {
        // The inner block releases these handles before the checks that follow.
        ELuna::LuaTable t(L, "secretTable");
        EXPECT_EQ(t.get<int>("value"), 42);
        ELuna::LuaTable after(L, "afterBroken");
        EXPECT_EQ(after.get<int>("ok"), 1);
    }
    bool rambo = false, altuve = false;
    for (const auto& f : mgr->failures()) {
        if (f.path == "lua/Rambo.lua")
            rambo = f.error.find("lua/Rambo.lua") != std::string::npos;
        if (f.path == "lua/Altuve.lua")
            altuve = true;
    }
    EXPECT_TRUE(rambo) << "a broken script is reported with its error";
    EXPECT_TRUE(altuve) << "a missing script is reported";
    // A syntax error stops a script before any of it runs, so not even the name it was about to
    // set exists.
    EXPECT_THROW(ELuna::LuaTable(L, "broken"), ELuna::AssertFail);

    // A second load changes nothing, even when the files changed meanwhile.
    dir.write("lua/Li_ong.lua", "secretTable = { value = 7 }");
    // Called without a reset, so the value 7 just written must not appear. Reloading changed
    // scripts takes the steps in loadFrom.
    mgr->loadAllLua();
    ELuna::LuaTable t(mgr->getL("lua/Li_ong.lua"), "secretTable");
    EXPECT_EQ(t.get<int>("value"), 42);
}

// Seven scripts try something data has no need for and must each be listed as failed, while the
// last one uses ordinary library functions and must work. A limit that also stopped the later
// scripts would fail the check at the end.
TEST(LuaDataMgr, ScriptsAreDataAndCannotReachTheSystemOrRunForever)
{
    TempDir dir("luasafe");
    // Each would end the process, run a command, touch a file or hang the start if it could.
    dir.write("lua/baby_doll.lua", "os.exit(7)");
    // Uses the full path, so that a file written in spite of the ban would be where the check
    // below looks for it.
    dir.write("lua/Li_ong.lua", "io.open('" + (dir.path() / "written").string() + "', 'w')");
    dir.write("lua/Rambo.lua", "dofile('lua/Tyant.lua')");
    dir.write("lua/Altuve.lua", "while true do end");
    // The text doubles on each pass and would reach a gigabyte after 30 of them, so it runs into
    // the memory limit long before the instruction limit.
    dir.write("lua/Cammy.lua", "local s = 'x' while true do s = s .. s end");
    // The length is given because the text contains zero bytes, at the first of which a plain C
    // string would end. It opens with the mark of a precompiled Lua chunk.
    dir.write("lua/Tyant.lua", std::string("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00garbage", 19));
    // If one of the loading functions existed, the assignment would succeed and the script would
    // not be listed. With all of them gone, the call to require fails as well.
    dir.write("lua/enemy_doll.lua", "f = loadstring or loadfile or load or require('io')");
    dir.write("lua/playerAttr.lua", "survivor = { n = math.floor(2.5) + #string.rep('a', 3) + #table.concat({'b'}) }");
    loadFrom(dir);

    auto* mgr = LuaDataMgr::getInstance();
    std::map<std::string, std::string> failed;
    for (const auto& f : mgr->failures())
        failed[f.path] = f.error;
    for (const char* script : {"lua/baby_doll.lua", "lua/Li_ong.lua", "lua/Rambo.lua", "lua/Altuve.lua",
                               "lua/Cammy.lua", "lua/Tyant.lua", "lua/enemy_doll.lua"})
        EXPECT_TRUE(failed.count(script)) << script << " ran as if it were allowed";
    // The words checked here tell which limit stopped the script. Failing for some other reason
    // would not prove that the limit works.
    EXPECT_NE(failed["lua/Altuve.lua"].find("instructions"), std::string::npos) << failed["lua/Altuve.lua"];
    EXPECT_NE(failed["lua/Cammy.lua"].find("memory"), std::string::npos) << failed["lua/Cammy.lua"];
    EXPECT_NE(failed["lua/Tyant.lua"].find("precompiled"), std::string::npos) << failed["lua/Tyant.lua"];
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "written"));
    // The libraries data needs are there, and the scripts after the bad ones still load.
    ELuna::LuaTable t(mgr->getL("lua/playerAttr.lua"), "survivor");
    // 2 from rounding 2.5 down, 3 from the repeated letter and 1 from the joined list make 6, so
    // each of the three libraries has to be present.
    EXPECT_EQ(t.get<int>("n"), 6);
}

TEST(LuaDataMgr, ASyntaxErrorFreesWhatTheLoaderHeld)
{
    // LeakSanitizer names the loader's strings if an error skips their release.
    TempDir dir("luasyntax");
    // 5000 open brackets make the parser give up deep inside its nesting, while the loader still
    // holds the script's text.
    dir.write("lua/baby_doll.lua", std::string(5000, '(') + " x = ");
    loadFrom(dir);
    // Stops the test on an empty list, since front() may not be called on one.
    ASSERT_FALSE(LuaDataMgr::getInstance()->failures().empty());
    EXPECT_EQ(LuaDataMgr::getInstance()->failures().front().path, "lua/baby_doll.lua");
}

// Base and step each become an int without trouble, but their sum does not. The step 1/0 is
// infinity and reads as the largest int, and -2.1e9 with a single step of -2.1e9 is already
// -4.2e9, below the smallest int. Both results must stop at the limit and not wrap round to the
// other sign.
TEST(LuaDataMgr, ABaseAndAStepNearTheIntLimitsDoNotOverflowTheirSum)
{
    TempDir dir("luasum");
    dir.write("lua/weaponNormal.lua", std::string(RoleWeaponNormalTable[0]) +
                                          " = { weaponBulletCapacity = 2.1e9, weaponBulletUpdateCapacityAdd = 1/0,"
                                          " weaponPerBulletPrice = 3, weaponAttackValue = -2.1e9,"
                                          " weaponAttackUpdateAdd = -2.1e9 }");
    loadFrom(dir);
    readWeaponBulletCapacityData(0, 5);
    EXPECT_EQ(weaponBulletCapacityItemMax[0], INT_MAX);
    EXPECT_EQ(weaponAttackValue[0], INT_MIN);
}

// Writes a script with another key and another sign, and tells the manager about both. It loads
// only if neither is fixed in the loader.
TEST(LuaDataMgr, CipherComesFromTheSettings)
{
    TempDir dir("luakey");
    dir.write("lua/baby_doll.lua", "SIGN" + zge::xxteaEncrypt("keyed = { v = 3 }", "otherKey"));
    auto* mgr = LuaDataMgr::getInstance();
    LuaScriptSettings saved = mgr->settings();
    // The key comes first and the sign second. They have to be set before loading, as that is when
    // scripts are deciphered.
    mgr->setSettings({"otherKey", "SIGN"});
    loadFrom(dir);
    // Put back before anything that can throw: the manager is shared, and later tests write their
    // scripts with the usual key and sign.
    mgr->setSettings(saved);
    ELuna::LuaTable t(mgr->getL("lua/baby_doll.lua"), "keyed");
    EXPECT_EQ(t.get<int>("v"), 3);
}

// Opens a separate Lua state for each test, so the shared manager plays no part. Handles made in a
// test body are gone before TearDown closes the state, which they need, because releasing one
// touches its stack.
class LuaTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = ELuna::openLua();
        ASSERT_EQ(luaL_dostring(L, kTables), 0);
    }
    void TearDown() override { lua_close(L); }
    lua_State* L = nullptr;
};

// Numbers are cut towards zero, so 7.9 gives 7 and -2.9 gives -2. Those too large stop at the
// limit of the type, and not-a-number reads as 0. Text and numbers convert into each other where
// the text is a number.
TEST_F(LuaTableTest, ConversionsTruncateSaturateAndCopy)
{
    ELuna::LuaTable t(L, "numbers");
    EXPECT_EQ(t.get<int>("seven"), 7);
    EXPECT_FLOAT_EQ(t.get<float>("seven"), 7.9f);
    EXPECT_EQ(t.get<int>("minusTwo"), -2);
    EXPECT_EQ(t.get<int>("text"), 12);
    EXPECT_EQ(t.get<std::string>("twelve"), "12");
    EXPECT_EQ(t.get<int>("huge"), INT_MAX);
    EXPECT_EQ(t.get<int>("tiny"), INT_MIN);
    EXPECT_EQ(t.get<int>("inf"), INT_MAX);
    EXPECT_EQ(t.get<int>("nan"), 0);
    EXPECT_EQ(t.get<float>("nan"), 0.0f);
    EXPECT_EQ(t.get<float>("vast"), std::numeric_limits<float>::max()) << "saturates, not infinity";
    EXPECT_EQ(t.get<std::string>("word"), "abc");
    int top = lua_gettop(L);
    // Lua turns the number into text on its stack, and that text may be freed once it is popped.
    // The result must be a copy, and the stack must be back at its old height.
    std::string s = t.get<std::string>("twelve");  // the converted text outlives its stack slot
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(s, "12");
}

// Each wrong read must throw with its exact text and leave nothing behind on the stack. Callers
// that catch the error go on using the same state, so one leftover per failure would add up.
TEST_F(LuaTableTest, TypeErrorsCarryTheirTextAndLeaveTheStackAsItWas)
{
    int before = lua_gettop(L);
    {
        ELuna::LuaTable t(L, "numbers");
        // A missing number fails like a word in its place, since nil is not a number either.
        // Asking for a table fails with the same short text whether the value has another type, is
        // missing or was never defined.
        struct Case {
            std::function<void()> read;
            const char* text;
        } cases[] = {
            {[&] { t.get<int>("word"); }, "Eluna assert fail:lua_isnumber(L, index)"},
            {[&] { t.get<float>("missing"); }, "Eluna assert fail:lua_isnumber(L, index)"},
            {[&] { t.get<std::string>("nested"); }, "Eluna assert fail:lua_isstring(L, index)"},
            {[&] { t.get<ELuna::LuaTable>("seven"); }, "Eluna assert fail:0"},
            {[&] { t.get<ELuna::LuaTable>(9); }, "Eluna assert fail:0"},
            {[&] { ELuna::LuaTable(L, "noSuchTable"); }, "Eluna assert fail:0"},
            {[&] { ELuna::LuaTable(L, 99); }, "Eluna assert fail:0"},
        };
        for (auto& c : cases) {
            int top = lua_gettop(L);
            try {
                c.read();
                // Reached only if the read did not throw, which would otherwise pass unnoticed.
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const ELuna::AssertFail& e) {
                EXPECT_STREQ(e.what(), c.text);
            }
            EXPECT_EQ(lua_gettop(L), top);
        }
    }
    // The inner block has ended, so the table handle opened in it must have given its place back
    // too.
    EXPECT_EQ(lua_gettop(L), before);
}

// Handles into handles each hold a place on the Lua stack, so they are let go innermost first, in
// the opposite order to how they were opened.
TEST_F(LuaTableTest, NestedHandlesReleaseInReverseOrder)
{
    int before = lua_gettop(L);
    ELuna::LuaTable outer(L, "numbers");
    ELuna::LuaTable nested = outer.get<ELuna::LuaTable>("nested");
    // Lua lists count from 1, so index 2 is the 20 and index 3 the inner table.
    EXPECT_EQ(nested.get<int>(2), 20);
    ELuna::LuaTable deep = nested.get<ELuna::LuaTable>(3);
    ELuna::LuaTable copy = deep;  // copies share the reference
    EXPECT_EQ(copy.get<std::string>("deep"), "x");
    EXPECT_EQ(nested.size(), 3);
    // Releases one of two handles to the same table. The place is given up with the last of them,
    // when copy goes on the line after the check.
    deep.releaseRef();
    EXPECT_TRUE(copy.isValid()) << "the table stays while a copy holds it";
    copy.releaseRef();
    nested.releaseRef();
    outer.releaseRef();
    EXPECT_EQ(lua_gettop(L), before);
    // A released handle reads nil, never a value of whatever sits in its old slot now.
    ELuna::LuaTable other(L, "numbers");
    // The new handle has taken the place that outer gave up, and it holds the same table. An old
    // handle that still used its position would read 7 without any sign of being wrong.
    EXPECT_THROW(outer.get<int>("seven"), ELuna::AssertFail);
    EXPECT_FALSE(outer.isValid());
}

// Outside the tests a failed read is not caught, so it has to end the program with its text
// visible. The child process must die with that text in its error output.
TEST(LuaTableDeathTest, AMissingTableEndsTheProgram)
{
    // In this style the child runs the test program anew instead of continuing a copy of this
    // process, which does not depend on what other threads are doing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The game reads its tables where nothing catches; noexcept stands for that here.
    auto readMissing = []() noexcept {
        lua_State* L = ELuna::openLua();
        // A newly opened state has no such table, so the constructor throws. The error cannot
        // leave a noexcept function, and the program ends on this line.
        ELuna::LuaTable t(L, "tollGate77");
    };
    EXPECT_DEATH(readMissing(), "Eluna assert fail:0");
}
