#include "zge/LuaStack.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/Xxtea.h"

#include <lua.hpp>

namespace zge {

namespace {

// Registry slots: the cipher of the state and the mark that our loader is in package.loaders.
const char* const kKeySlot = "zge.xxteaKey";
const char* const kSignSlot = "zge.xxteaSign";
const char* const kLoaderSlot = "zge.loaderInstalled";

std::string registryString(lua_State* L, const char* slot)
{
    lua_getfield(L, LUA_REGISTRYINDEX, slot);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string out = s ? std::string(s, len) : std::string();
    lua_pop(L, 1);
    return out;
}

// package.loaders entry: the module name is the resource path itself.
int resourceLoader(lua_State* L)
{
    size_t len = 0;
    const char* nameData = luaL_checklstring(L, 1, &len);
    std::string name(nameData, len);
    std::string error;
    auto data = LuaStack::loadScriptData(name, registryString(L, kKeySlot), registryString(L, kSignSlot), &error);
    if (!data) {
        // Lua 5.1 convention: a loader that cannot find the module returns an explanation.
        lua_pushfstring(L, "\n\t%s", error.c_str());
        return 1;
    }
    std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, data->data(), data->size(), chunkName.c_str()) != 0)
        return lua_error(L);
    return 1;
}

bool protectedCall(lua_State* L, int nargs, const char* what, std::string* error)
{
    int base = lua_gettop(L) - nargs - 1;
    if (lua_pcall(L, nargs, 0, 0) != 0) {
        const char* msg = lua_tostring(L, -1);
        std::string text = msg ? msg : "(error object is not a string)";
        logError("[LUA ERROR] %s: %s", what, text.c_str());
        if (error)
            *error = text;
        lua_settop(L, base);
        return false;
    }
    lua_settop(L, base);
    return true;
}

} // namespace

LuaStack* LuaStack::create()
{
    lua_State* L = luaL_newstate();
    if (!L)
        return nullptr;
    luaL_openlibs(L);
    return new LuaStack(L, true);
}

LuaStack* LuaStack::attach(lua_State* state) { return new LuaStack(state, false); }

LuaStack::~LuaStack()
{
    if (m_owned && m_state)
        lua_close(m_state);
}

void LuaStack::setXXTEAKeyAndSign(const std::string& key, const std::string& sign)
{
    lua_pushlstring(m_state, key.data(), key.size());
    lua_setfield(m_state, LUA_REGISTRYINDEX, kKeySlot);
    lua_pushlstring(m_state, sign.data(), sign.size());
    lua_setfield(m_state, LUA_REGISTRYINDEX, kSignSlot);
}

void LuaStack::addLuaLoader()
{
    lua_State* L = m_state;
    lua_getfield(L, LUA_REGISTRYINDEX, kLoaderSlot);
    bool installed = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (installed)
        return;
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        logError("LuaStack: no package library in this state, scripts cannot be required");
        return;
    }
    lua_getfield(L, -1, "loaders");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        logError("LuaStack: package.loaders missing");
        return;
    }
    // Shift entries 2..n up by one and put ours at 2, behind the preload loader.
    int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, resourceLoader);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
    lua_pushboolean(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, kLoaderSlot);
}

bool LuaStack::requireModule(const std::string& moduleName, std::string* error)
{
    lua_getglobal(m_state, "require");
    if (!lua_isfunction(m_state, -1)) {
        lua_pop(m_state, 1);
        logError("LuaStack: require is not available");
        if (error)
            *error = "require is not available";
        return false;
    }
    // The name goes in as a value, never spliced into source text.
    lua_pushlstring(m_state, moduleName.data(), moduleName.size());
    return protectedCall(m_state, 1, moduleName.c_str(), error);
}

bool LuaStack::executeString(const std::string& code, std::string* error)
{
    if (luaL_loadbuffer(m_state, code.data(), code.size(), "=string") != 0) {
        const char* msg = lua_tostring(m_state, -1);
        std::string text = msg ? msg : "";
        logError("[LUA ERROR] %s", text.c_str());
        if (error)
            *error = text;
        lua_pop(m_state, 1);
        return false;
    }
    return protectedCall(m_state, 0, "string", error);
}

std::optional<std::string> LuaStack::loadScriptData(const std::string& name, const std::string& key,
                                                    const std::string& sign, std::string* error)
{
    auto data = FileUtils::instance().getFileData(name);
    if (!data) {
        if (error)
            *error = "no resource file '" + name + "'";
        return std::nullopt;
    }
    if (!sign.empty() && data->compare(0, sign.size(), sign) == 0) {
        auto plain = xxteaDecrypt(data->substr(sign.size()), key);
        if (!plain) {
            if (error)
                *error = "cannot decipher '" + name + "'";
            return std::nullopt;
        }
        return plain;
    }
    return data;
}

} // namespace zge
