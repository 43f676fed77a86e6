// The Lua data layer: the input is one configuration script, loaded through the game's loader into
// a data state like the shipped ones, then read by a few of the game's table readers.
#include "fuzz/FuzzTarget.h"

#include "data/ELuna.h"
#include "data/LuaDataMgr.h"

#include "zge/LuaStack.h"

#include <lua.hpp>

#include <memory>

ZOMBIE_FUZZ_TARGET(lua_data)
{
    fuzzing::writeScratch("res/lua/fuzz.lua", data, size);
    fuzzing::ScratchResources scratch;
    lua_State* L = ELuna::openLua();
    if (!L)
        return;
    {
        std::unique_ptr<zge::LuaStack> stack(zge::LuaStack::attach(L));
        stack->addLuaLoader();
        stack->requireModule("lua/fuzz.lua");
        // Typed reads as the game makes them: every failure is an AssertFail, nothing worse.
        for (const char* name : {"fuzz", "gate_0", "weaponNormalPistol", "dropTable_1"}) {
            try {
                ELuna::LuaTable t(L, name);
                for (int i = 1; i <= 3; ++i)
                    if (t.typeOf(i) == LUA_TTABLE)
                        t.get<ELuna::LuaTable>(i).size();
                for (const char* key : {"id", "name", "value", "sceneId"}) {
                    if (t.typeOf(key) == LUA_TNUMBER) {
                        t.get<int>(key);
                        t.get<float>(key);
                    } else if (t.typeOf(key) == LUA_TSTRING) {
                        t.get<std::string>(key);
                    }
                }
            } catch (const ELuna::AssertFail&) {
            }
            // The game's lenient record reads: any value of any field, only an absent table fails.
            ELuna::guardedRead("fuzz", "skipped", [&] {
                ELuna::LuaTable t(L, name);
                t.lenient();
                for (const char* key : {"id", "name", "value", "sceneId"}) {
                    t.get<int>(key);
                    t.get<float>(key);
                    t.get<std::string>(key);
                }
                ELuna::LuaTable row = t.get<ELuna::LuaTable>(1);
                row.get<int>("itemDropRate");
            });
        }
    }
    lua_close(L);
}
