#ifndef ZOMBIE_ELUNA_H
#define ZOMBIE_ELUNA_H

#include <stdexcept>
#include <string>
#include <type_traits>

struct lua_State;

/// Typed reads of the configuration tables. A missing table or a field of the wrong type is a fault
/// of the shipped data: it raises AssertFail with a text starting "Eluna assert fail:", which the
/// game never catches (so it ends the program). Only the content check catches it, to report it.
namespace ELuna {

class AssertFail : public std::runtime_error {
public:
    explicit AssertFail(const std::string& what) : std::runtime_error(what) {}
};

/// Logs and throws AssertFail("Eluna assert fail:" + condition).
[[noreturn]] void raiseAssert(const char* condition);

/// A new state for the configuration scripts (zge::LuaStack::newDataState: no files, no processes).
lua_State* openLua();

class LuaTable;

/// Converts the stack value at `index` (numbers: truncated toward zero and saturated, NaN gives 0).
/// Supported: int, float, double, std::string. Strings are copied before the value leaves the stack.
template <typename T>
T read2cpp(lua_State* state, int index);
template <> int read2cpp<int>(lua_State* state, int index);
template <> float read2cpp<float>(lua_State* state, int index);
template <> double read2cpp<double>(lua_State* state, int index);
template <> std::string read2cpp<std::string>(lua_State* state, int index);

/// Handle on a table kept on the state's stack. Copies share one reference count; the table leaves
/// the stack when the last copy is released (explicitly or by the destructor). Release handles in
/// the reverse order of their creation, inner tables first.
class LuaTable {
public:
    LuaTable() = default;
    LuaTable(lua_State* state, const char* globalName);
    LuaTable(lua_State* state, int stackPosition);
    LuaTable(const LuaTable& other);
    LuaTable& operator=(const LuaTable& other);
    ~LuaTable();

    bool isValid() const;
    void releaseRef();

    /// Field by key or by array position (Lua numbers, 1-based). T is int, float, double,
    /// std::string or LuaTable. Plain char pointers are not offered: the text would not outlive the read.
    template <typename T>
    T get(const char* key);
    template <typename T>
    T get(int index);

    /// For tools that report instead of failing: the Lua type (LUA_T*) of a field, LUA_TNONE when
    /// the handle is not valid.
    int typeOf(const char* key) const;
    int typeOf(int index) const;
    /// Length of the array part (the # operator without metamethods).
    int size() const;

    lua_State* state() const { return m_state; }
    int stackIndex() const { return m_index; }

private:
    void pushField(const char* key) const;
    void pushField(int index) const;
    template <typename T>
    T readTop();
    LuaTable nestedFromTop(const std::string& label);

    lua_State* m_state = nullptr;
    int m_index = 0;
    int* m_refCount = nullptr;
    const void* m_identity = nullptr;
};

template <typename T>
T LuaTable::get(const char* key)
{
    static_assert(!std::is_pointer<T>::value, "read strings as std::string");
    pushField(key);
    if constexpr (std::is_same<T, LuaTable>::value)
        return nestedFromTop(std::string("index(") + key + ")");
    else
        return readTop<T>();
}

template <typename T>
T LuaTable::get(int index)
{
    static_assert(!std::is_pointer<T>::value, "read strings as std::string");
    pushField(index);
    if constexpr (std::is_same<T, LuaTable>::value)
        return nestedFromTop("index(" + std::to_string(index) + ")");
    else
        return readTop<T>();
}

} // namespace ELuna

#endif
