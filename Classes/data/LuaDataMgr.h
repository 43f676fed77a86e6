#ifndef ZOMBIE_LUADATAMGR_H
#define ZOMBIE_LUADATAMGR_H

#include "data/ELuna.h"

#include <array>
#include <string>
#include <vector>

namespace zge {
class LuaStack;
}

/// How enciphered script files are recognised and opened. Defaults are the shipped values; the
/// environment variables ZOMBIE_SCRIPT_KEY and ZOMBIE_SCRIPT_SIGN override them.
struct LuaScriptSettings {
    std::string xxteaKey = "mQ4tHe";
    std::string xxteaSign = "XXTEA";
};

constexpr int LUA_SCRIPT_COUNT = 29;

/// The one Lua state that holds every configuration table. It is filled once and then only read.
class LuaDataMgr {
public:
    static LuaDataMgr* getInstance();

    /// The configuration scripts in their load order, as resource paths (also their module names).
    static const std::array<const char*, LUA_SCRIPT_COUNT>& scriptFiles();

    /// Sets up the engine's own script state with the cipher and the resource loader.
    void initLuaEngineInstance();
    /// Loads every script into the shared data state, once per process.
    void loadAllLua();
    /// The shared data state. `fileName` names the script that defines the wanted table; it only
    /// documents the call. Loads the scripts first if nobody has yet.
    lua_State* getL(const char* fileName);

    bool doLuaDoFile(lua_State* state, const char* path);
    bool loadCFLua(const char* path, bool reportMissing, int);

    bool isLoaded() const { return m_loaded; }
    /// Scripts that were missing or failed in the last load, with the Lua error text.
    struct ScriptFailure {
        std::string path;
        std::string error;
    };
    const std::vector<ScriptFailure>& failures() const { return m_failures; }

    const LuaScriptSettings& settings() const { return m_settings; }
    void setSettings(const LuaScriptSettings& settings) { m_settings = settings; }
    zge::LuaStack* engineStack() const { return m_engineStack; }

    /// Closes the data state so the next load starts afresh. For tests and tools only: the game
    /// never reloads its configuration.
    void resetForTesting();

private:
    LuaDataMgr();
    lua_State* m_dataState = nullptr;
    bool m_loaded = false;
    LuaScriptSettings m_settings;
    zge::LuaStack* m_engineStack = nullptr;
    std::vector<ScriptFailure> m_failures;
};

#endif
