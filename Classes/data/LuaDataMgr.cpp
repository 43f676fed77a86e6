/*
 * Runs the configuration scripts into one Lua state and hands that state to the table readers.
 * Readers come in through getL, which starts loadAllLua if no load has finished yet. The load
 * passes each path through loadCFLua to doLuaDoFile, and scripts that fail are collected in
 * m_failures while the rest go on. The engine's script state is a separate object with its own
 * setup, sharing only the cipher settings.
 */
#include "data/LuaDataMgr.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/LuaStack.h"

#include <lua.hpp>

#include <cstdlib>
#include <memory>

LuaDataMgr* LuaDataMgr::getInstance()
{
    static LuaDataMgr* instance = new LuaDataMgr();  // lives for the process
    return instance;
}

LuaDataMgr::LuaDataMgr()
{
    // A variable that is set but empty still replaces the default, because only a null result from
    // getenv is skipped.
    if (const char* key = std::getenv("ZOMBIE_SCRIPT_KEY"))
        m_settings.xxteaKey = key;
    if (const char* sign = std::getenv("ZOMBIE_SCRIPT_SIGN"))
        m_settings.xxteaSign = sign;
}

const std::array<const char*, LUA_SCRIPT_COUNT>& LuaDataMgr::scriptFiles()
{
    // The array size is fixed by LUA_SCRIPT_COUNT, so the two change together: a path too many
    // does not compile, and one too few leaves a null pointer that loadAllLua would pass on.
    static const std::array<const char*, LUA_SCRIPT_COUNT> files = {
        "lua/baby_doll.lua",        "lua/Li_ong.lua",           "lua/Rambo.lua",
        "lua/Altuve.lua",           "lua/Cammy.lua",            "lua/Tyant.lua",
        "lua/enemy_doll.lua",       "lua/playerAttr.lua",       "lua/playerAttrContainer.lua",
        "lua/weaponNormal.lua",     "lua/weaponAttr.lua",       "lua/weaponAttrContainer.lua",
        "lua/enemyAttr.lua",        "lua/enemyAttrContainer.lua", "lua/enemyAssemble.lua",
        "lua/TollGate.lua",         "lua/TollGateTime.lua",     "lua/dropAttr.lua",
        "lua/gate.lua",             "lua/gateInit.lua",         "lua/archieveMentAttr.lua",
        "lua/shopGameCoin.lua",     "lua/skill.lua",            "lua/weaponUpdate.lua",
        "lua/roleActivate.lua",     "lua/roleUpgrade.lua",      "lua/shopGameDaoJu.lua",
        "lua/beginnerGuide.lua",    "lua/everyDayLoginReward.lua",
    };
    return files;
}

void LuaDataMgr::initLuaEngineInstance()
{
    // After a failed creation the pointer is still null, so a later call tries again.
    if (m_engineStack)
        return;
    // The engine's own script state: nothing of the configuration goes in here.
    m_engineStack = zge::LuaStack::create();
    if (!m_engineStack) {
        zge::logError("LuaDataMgr: cannot create the engine script state");
        return;
    }
    // The settings are handed over once here; a later setSettings does not reach this stack.
    m_engineStack->setXXTEAKeyAndSign(m_settings.xxteaKey, m_settings.xxteaSign);
    m_engineStack->addLuaLoader();
}

void LuaDataMgr::loadAllLua()
{
    if (m_loaded)
        return;
    m_failures.clear();
    m_dataState = ELuna::openLua();
    if (!m_dataState) {
        zge::logError("LuaDataMgr: cannot create the data state");
        return;
    }
    lua_gc(m_dataState, LUA_GCSTOP, 0);  // nothing to collect while only tables are built
    for (const char* path : scriptFiles())
        loadCFLua(path, true, 0);
    lua_gc(m_dataState, LUA_GCRESTART, 0);
    zge::logDebug("loadAllLua.4");
    // Set even when single scripts failed, so getL does not rerun the whole list for a broken one.
    // Without a state it stays false, and the next getL tries again.
    m_loaded = true;
}

lua_State* LuaDataMgr::getL(const char* fileName)
{
    if (!m_loaded) {
        zge::logDebug("LuaDataMgr: %s read before the scripts were loaded; loading them now",
                      fileName ? fileName : "(table)");
        loadAllLua();
    }
    return m_dataState;
}

bool LuaDataMgr::loadCFLua(const char* path, bool reportMissing, int)
{
    zge::logDebug("loadCFLua %s", path);
    if (doLuaDoFile(m_dataState, path))
        return true;
    // Asked only once the load failed, so that a start does not look each script up twice.
    if (reportMissing && !zge::FileUtils::instance().isFileExist(path))
        zge::logError("loadCFLua: script %s is missing; its tables will be absent", path);
    return false;
}

bool LuaDataMgr::doLuaDoFile(lua_State* state, const char* path)
{
    zge::logDebug("%s", path);
    // Returns before anything is added to m_failures, which lists only scripts that were really
    // tried.
    if (!state)
        return false;
    // The wrapper lasts for one script while the state is used again for the next, so key, sign
    // and loader are set on each new wrapper.
    std::unique_ptr<zge::LuaStack> stack(zge::LuaStack::attach(state));
    stack->setXXTEAKeyAndSign(m_settings.xxteaKey, m_settings.xxteaSign);
    stack->addLuaLoader();
    std::string error;
    if (!stack->requireModule(path, &error)) {
        // A broken script leaves its tables absent; the others still load.
        m_failures.push_back({path, error});
        return false;
    }
    return true;
}

void LuaDataMgr::resetForTesting()
{
    // Pointers handed out earlier by getL are invalid after this. Settings and the engine stack
    // are kept.
    if (m_dataState)
        lua_close(m_dataState);
    m_dataState = nullptr;
    m_loaded = false;
    m_failures.clear();
}
