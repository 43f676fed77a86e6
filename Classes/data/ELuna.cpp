#include "data/ELuna.h"

#include "zge/Log.h"
#include "zge/LuaStack.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <limits>

namespace ELuna {

void raiseAssert(const char* condition)
{
    std::string text = std::string("Eluna assert fail:") + condition;
    zge::logError("%s", text.c_str());
    throw AssertFail(text);
}

lua_State* openLua() { return zge::LuaStack::newDataState(); }

namespace {

// Pops the value read by a typed get even when the conversion throws.
struct PopOnExit {
    lua_State* L;
    ~PopOnExit() { lua_pop(L, 1); }
};

double checkedNumber(lua_State* L, int index)
{
    if (!L || !lua_isnumber(L, index))
        raiseAssert("lua_isnumber(L, index)");
    return lua_tonumber(L, index);
}

} // namespace

template <>
int read2cpp<int>(lua_State* L, int index)
{
    double d = checkedNumber(L, index);
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return INT_MAX;
    if (d <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(d);  // truncation toward zero
}

template <>
float read2cpp<float>(lua_State* L, int index)
{
    double d = checkedNumber(L, index);
    if (std::isnan(d))
        return 0.0f;
    const double maxF = std::numeric_limits<float>::max();
    if (d > maxF)
        return std::isinf(d) ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    if (d < -maxF)
        return std::isinf(d) ? -std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

template <>
double read2cpp<double>(lua_State* L, int index)
{
    double d = checkedNumber(L, index);
    return std::isnan(d) ? 0.0 : d;
}

template <>
std::string read2cpp<std::string>(lua_State* L, int index)
{
    if (!L || !lua_isstring(L, index))
        raiseAssert("lua_isstring(L, index)");
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::string(s, len);
}

LuaTable::LuaTable(lua_State* state, const char* globalName) : m_state(state)
{
    if (!state) {
        zge::logError("~~~~~~~~~ lua File  %s  is not a lua table", globalName);
        raiseAssert("0");
    }
    lua_getglobal(state, globalName);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        zge::logError("%s is not a lua table!", globalName);
        zge::logError("~~~~~~~~~ lua File  %s  is not a lua table", globalName);
        raiseAssert("0");
    }
    m_index = lua_gettop(state);
    m_identity = lua_topointer(state, m_index);
    m_refCount = new int(1);
}

LuaTable::LuaTable(lua_State* state, int stackPosition) : m_state(state)
{
    if (!state)
        raiseAssert("0");
    int top = lua_gettop(state);
    int absolute = stackPosition < 0 ? top + stackPosition + 1 : stackPosition;
    if (absolute < 1 || absolute > top || !lua_istable(state, absolute)) {
        zge::logError("stack pos %d is not a lua table!", stackPosition);
        raiseAssert("0");
    }
    m_index = absolute;
    m_identity = lua_topointer(state, m_index);
    m_refCount = new int(1);
}

LuaTable::LuaTable(const LuaTable& other)
    : m_state(other.m_state), m_index(other.m_index), m_refCount(other.m_refCount), m_identity(other.m_identity)
{
    if (m_refCount)
        ++*m_refCount;
}

LuaTable& LuaTable::operator=(const LuaTable& other)
{
    if (this == &other || m_refCount == other.m_refCount)
        return *this;
    releaseRef();
    m_state = other.m_state;
    m_index = other.m_index;
    m_refCount = other.m_refCount;
    m_identity = other.m_identity;
    if (m_refCount)
        ++*m_refCount;
    return *this;
}

LuaTable::~LuaTable() { releaseRef(); }

bool LuaTable::isValid() const
{
    if (!m_state || !m_identity || !m_refCount)
        return false;
    if (m_index < 1 || m_index > lua_gettop(m_state))
        return false;
    return lua_topointer(m_state, m_index) == m_identity;
}

void LuaTable::releaseRef()
{
    if (!m_refCount)
        return;
    if (--*m_refCount == 0) {
        if (isValid())
            lua_remove(m_state, m_index);
        delete m_refCount;
    }
    m_refCount = nullptr;
}

void LuaTable::pushField(const char* key) const
{
    if (!m_state)
        return;
    if (isValid())
        lua_getfield(m_state, m_index, key);
    else
        lua_pushnil(m_state);
}

void LuaTable::pushField(int index) const
{
    if (!m_state)
        return;
    if (isValid()) {
        lua_pushnumber(m_state, index);
        lua_gettable(m_state, m_index);
    } else {
        lua_pushnil(m_state);
    }
}

template <typename T>
T LuaTable::readTop()
{
    if (!m_state)
        raiseAssert(std::is_same<T, std::string>::value ? "lua_isstring(L, index)" : "lua_isnumber(L, index)");
    PopOnExit pop{m_state};
    return read2cpp<T>(m_state, -1);
}

template int LuaTable::readTop<int>();
template float LuaTable::readTop<float>();
template double LuaTable::readTop<double>();
template std::string LuaTable::readTop<std::string>();

LuaTable LuaTable::nestedFromTop(const std::string& label)
{
    if (!m_state) {
        zge::logError("%s is not a lua table!", label.c_str());
        raiseAssert("0");
    }
    if (!lua_istable(m_state, -1)) {
        lua_pop(m_state, 1);
        zge::logError("%s is not a lua table!", label.c_str());
        raiseAssert("0");
    }
    return LuaTable(m_state, -1);
}

int LuaTable::typeOf(const char* key) const
{
    if (!isValid())
        return LUA_TNONE;
    pushField(key);
    int t = lua_type(m_state, -1);
    lua_pop(m_state, 1);
    return t;
}

int LuaTable::typeOf(int index) const
{
    if (!isValid())
        return LUA_TNONE;
    pushField(index);
    int t = lua_type(m_state, -1);
    lua_pop(m_state, 1);
    return t;
}

int LuaTable::size() const
{
    if (!isValid())
        return 0;
    return static_cast<int>(lua_objlen(m_state, m_index));
}

} // namespace ELuna
