/*
 * Reads typed values from Lua configuration tables through counted handles on tables that stay on
 * the Lua stack. A get pushes the field, then either converts and pops it or wraps its slot in a
 * nested handle. A failed read raises AssertFail with the table and key; guardedRead and lenient
 * handles turn that into a log line and a default, unless a StrictReads object lives.
 */
#include "data/ELuna.h"

#include "zge/Log.h"
#include "zge/LuaStack.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace ELuna {

void raiseAssert(const char* condition, const std::string& table, const std::string& key)
{
    std::string text = std::string("Eluna assert fail:") + condition;
    zge::logError("%s", text.c_str());
    throw AssertFail(text, table, key);
}

namespace {
// A depth and not a flag, so that when StrictReads scopes nest, the end of an inner one does not
// switch strict reading off for the outer.
int g_strictDepth = 0;
}

StrictReads::StrictReads() { ++g_strictDepth; }
StrictReads::~StrictReads() { --g_strictDepth; }
bool strictReads() { return g_strictDepth > 0; }

void reportContentFault(const char* reader, const AssertFail& fault, const char* fallback)
{
    std::string where = fault.table().empty() ? std::string("a table") : "table " + fault.table();
    if (!fault.key().empty())
        where += ", key " + fault.key();
    std::string line = std::string("content: ") + reader + ": " + where + " is missing or of the wrong type (" +
                       fault.what() + "); " + fallback;
    static std::set<std::string> reported;
    // After 4096 distinct lines new faults are no longer logged, which bounds both the set and the
    // log.
    if (reported.size() < 4096 && reported.insert(line).second)
        zge::logError("%s", line.c_str());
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
    // lua_isnumber also accepts text that converts to a number, so a field holding "12" reads as
    // 12.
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
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined in C++. 3e9 gives INT_MAX, -3e9 gives INT_MIN and -2.7 gives -2.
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
    // A finite value too large for a float, such as 1e300, is held at the largest float; a true
    // infinity stays infinite.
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
    // lua_isstring accepts numbers too, so 5 reads as "5". The explicit length keeps text with
    // embedded zero bytes whole.
    if (!L || !lua_isstring(L, index))
        raiseAssert("lua_isstring(L, index)");
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::string(s, len);
}

LuaTable::LuaTable(lua_State* state, const char* globalName) : m_name(globalName ? globalName : ""), m_state(state)
{
    if (!state) {
        zge::logError("~~~~~~~~~ lua File  %s  is not a lua table", m_name.c_str());
        raiseAssert("0", m_name);
    }
    lua_getglobal(state, m_name.c_str());
    if (!lua_istable(state, -1)) {
        // The constructor is about to throw and its destructor will not run, so the pushed value
        // has to be popped here.
        lua_pop(state, 1);
        zge::logError("%s is not a lua table!", m_name.c_str());
        zge::logError("~~~~~~~~~ lua File  %s  is not a lua table", m_name.c_str());
        raiseAssert("0", m_name);
    }
    m_index = lua_gettop(state);
    m_identity = lua_topointer(state, m_index);
    m_refCount = new int(1);
}

// Adopts a table already on the stack without pushing a copy; the last release removes that slot.
LuaTable::LuaTable(lua_State* state, int stackPosition) : m_state(state)
{
    if (!state)
        raiseAssert("0");
    int top = lua_gettop(state);
    // Negative positions count from the top: with 5 values, -1 becomes 5 and -2 becomes 4. The
    // absolute form stays right as more values are pushed.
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
    : m_name(other.m_name), m_lenient(other.m_lenient), m_state(other.m_state), m_index(other.m_index),
      m_refCount(other.m_refCount), m_identity(other.m_identity)
{
    if (m_refCount)
        ++*m_refCount;
}

LuaTable& LuaTable::operator=(const LuaTable& other)
{
    // Handles with the same count already stand on the same slot, so nothing is released or
    // copied.
    if (this == &other || m_refCount == other.m_refCount)
        return *this;
    releaseRef();
    m_name = other.m_name;
    m_lenient = other.m_lenient;
    m_state = other.m_state;
    m_index = other.m_index;
    m_refCount = other.m_refCount;
    m_identity = other.m_identity;
    if (m_refCount)
        ++*m_refCount;
    return *this;
}

LuaTable::~LuaTable() { releaseRef(); }

// A handle counts as valid only while its slot still holds the table it was made for. The pointer
// comparison catches a slot that has since been taken by another value.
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
        // lua_remove moves the slots above down by one. Removing slot 3 puts the table of slot 4
        // into slot 3, and a handle still holding 4 no longer matches, hence the reverse order of
        // release.
        if (isValid())
            lua_remove(m_state, m_index);
        delete m_refCount;
    }
    m_refCount = nullptr;
}

// With a state, exactly one value is pushed, nil when the handle is no longer valid, so the reader
// can pop one value in either case. Without a state nothing is pushed, and the readers test for
// that first.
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

namespace {
std::string keyLabel(const char* key, int index) { return key ? std::string(key) : std::to_string(index); }
} // namespace

template <typename T>
T LuaTable::readTop(const char* key, int index)
{
    constexpr bool text = std::is_same<T, std::string>::value;
    const char* condition = text ? "lua_isstring(L, index)" : "lua_isnumber(L, index)";
    if (!m_state)
        raiseAssert(condition, m_name, keyLabel(key, index));
    // Set up before the type test so that the value leaves the stack on each way out: the lenient
    // default, the raised error and the normal return.
    PopOnExit pop{m_state};
    const bool fits = text ? lua_isstring(m_state, -1) != 0 : lua_isnumber(m_state, -1) != 0;
    if (!fits) {
        if (m_lenient && !strictReads()) {
            reportContentFault("record field",
                               AssertFail(std::string("Eluna assert fail:") + condition, m_name, keyLabel(key, index)),
                               text ? "read as \"\"" : "read as 0");
            return T();
        }
        raiseAssert(condition, m_name, keyLabel(key, index));
    }
    return read2cpp<T>(m_state, -1);
}

// get in the header calls readTop, whose body is only here, so a further value type needs its own
// line or the program will not link.
template int LuaTable::readTop<int>(const char*, int);
template float LuaTable::readTop<float>(const char*, int);
template double LuaTable::readTop<double>(const char*, int);
template std::string LuaTable::readTop<std::string>(const char*, int);

// On success the pushed value stays, as its slot now belongs to the nested handle. On failure it
// is popped before the error is raised.
LuaTable LuaTable::nestedFromTop(const char* key, int index)
{
    if (!m_state || !lua_istable(m_state, -1)) {
        if (m_state)
            lua_pop(m_state, 1);
        zge::logError("index(%s) is not a lua table!", keyLabel(key, index).c_str());
        raiseAssert("0", m_name, keyLabel(key, index));
    }
    LuaTable nested(m_state, -1);
    nested.m_name = key ? m_name + "." + key : m_name + "[" + std::to_string(index) + "]";
    nested.m_lenient = m_lenient;
    return nested;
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
