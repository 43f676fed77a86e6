// The script state's own limits and its resource loader, below the data manager.
#include "support/GameTestSupport.h"

#include "zge/FileUtils.h"
#include "zge/LuaStack.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

using testsupport::TempDir;

namespace {

// lua_newuserdata of `size` bytes under protection: the allocation alone, untouched, so that asking
// for hundreds of megabytes costs address space rather than memory.
int allocateBlock(lua_State* L)
{
    auto size = static_cast<size_t>(lua_tonumber(L, 1));
    lua_newuserdata(L, size);
    if (lua_toboolean(L, 2)) {
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, "test.kept");
    }
    return 0;
}

int tryAllocate(lua_State* L, size_t size, bool keep = false)
{
    lua_pushcfunction(L, allocateBlock);
    lua_pushnumber(L, static_cast<lua_Number>(size));
    lua_pushboolean(L, keep);
    int status = lua_pcall(L, 2, 0, 0);
    if (status != 0)
        lua_pop(L, 1);
    return status;
}

struct StateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};
using State = std::unique_ptr<lua_State, StateCloser>;

constexpr size_t kMB = size_t(1) << 20;

} // namespace

TEST(LuaStack, EachStateIsHeldToItsAllowanceAndGetsBackWhatItFrees)
{
    State a(zge::LuaStack::newDataState());
    ASSERT_TRUE(a);
    // Three times 200 MB is past the allowance: it only fits if every freed block is credited back.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(tryAllocate(a.get(), 200 * kMB), 0) << "round " << round;
        lua_gc(a.get(), LUA_GCCOLLECT, 0);
    }
    EXPECT_EQ(tryAllocate(a.get(), zge::LuaStack::kMemoryLimit + kMB), LUA_ERRMEM);
    EXPECT_EQ(luaL_dostring(a.get(), "after = #string.rep('x', 1000)"), 0) << "the refused state goes on";

    // One state near its allowance leaves the next its own.
    ASSERT_EQ(tryAllocate(a.get(), 400 * kMB, true), 0);
    EXPECT_EQ(tryAllocate(a.get(), 200 * kMB), LUA_ERRMEM);
    State b(zge::LuaStack::newDataState());
    ASSERT_TRUE(b);
    EXPECT_EQ(tryAllocate(b.get(), 400 * kMB), 0);
}

TEST(LuaStack, TheLoaderReadsLongScriptsWholeAndRefusesWhatIsNotAFile)
{
    TempDir dir("luastack");
    // Longer than any read step, with the proof of a whole read at its end.
    std::string longScript = "rows = {}\n";
    for (int i = 0; i < 5000; ++i)
        longScript += "rows[#rows + 1] = { id = " + std::to_string(i) + ", name = \"row" + std::to_string(i) + "\" }\n";
    longScript += "last = rows[#rows].id";
    dir.write("lua/long.lua", longScript);
    dir.write("lua/empty.lua", "");
    dir.write("lua/tiny.lua", "t=1"); // shorter than the cipher's sign
    std::filesystem::create_directories(dir.path() / "lua" / "folder.lua");
    ASSERT_EQ(mkfifo((dir.path() / "lua" / "pipe.lua").c_str(), 0600), 0); // would block a reader for ever

    auto& files = zge::FileUtils::instance();
    const std::string oldRoot = files.resourceRoot();
    files.setResourceRoot(dir.path().string());
    std::unique_ptr<zge::LuaStack> stack(zge::LuaStack::create());
    stack->setXXTEAKeyAndSign("mQ4tHe", "XXTEA");
    stack->addLuaLoader();
    lua_State* L = stack->getLuaState();

    EXPECT_TRUE(stack->requireModule("lua/long.lua"));
    lua_getglobal(L, "last");
    EXPECT_EQ(lua_tointeger(L, -1), 4999);
    lua_pop(L, 1);
    EXPECT_TRUE(stack->requireModule("lua/empty.lua"));
    EXPECT_TRUE(stack->requireModule("lua/tiny.lua"));
    for (const char* name : {"lua/folder.lua", "lua/pipe.lua", "lua/missing.lua", "../outside.lua"}) {
        std::string error;
        EXPECT_FALSE(stack->requireModule(name, &error)) << name;
        EXPECT_NE(error.find("no resource file"), std::string::npos) << name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(stack->executeString("local ok = pcall(require, 'lua/missing.lua') assert(ok)", &error));
    EXPECT_EQ(lua_gettop(L), 0);
    files.setResourceRoot(oldRoot);
}
