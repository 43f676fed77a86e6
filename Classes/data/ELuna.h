#ifndef ZOMBIE_ELUNA_H
#define ZOMBIE_ELUNA_H

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

struct lua_State;

/// Typed reads of the configuration tables. A missing table or a field of the wrong type raises
/// AssertFail with a text starting "Eluna assert fail:". Broken or modded content must not end the
/// game: each reader catches it where it can choose a default (guardedRead), and the content check
/// catches it to report it.
namespace ELuna {

class AssertFail : public std::runtime_error {
public:
    explicit AssertFail(const std::string& what, std::string table = {}, std::string key = {})
        : std::runtime_error(what), m_table(std::move(table)), m_key(std::move(key))
    {
    }
    /// The table read when it failed ("waveRule_1[2][1].zombieTable") and the key, when known.
    const std::string& table() const { return m_table; }
    const std::string& key() const { return m_key; }

private:
    std::string m_table;
    std::string m_key;
};

/// Logs and throws AssertFail("Eluna assert fail:" + condition).
[[noreturn]] void raiseAssert(const char* condition, const std::string& table = {}, const std::string& key = {});

/// One log line for a failed content read: who read, the table and key, what the game does instead.
/// Each distinct line is written once, as some readers run on every action change.
void reportContentFault(const char* reader, const AssertFail& fault, const char* fallback);

/// While one lives, readers fail as the bare table reads do: the content check wants the error itself.
class StrictReads {
public:
    StrictReads();
    ~StrictReads();
    StrictReads(const StrictReads&) = delete;
    StrictReads& operator=(const StrictReads&) = delete;
};
bool strictReads();

/// Runs `read`; on AssertFail reports it (reportContentFault) and returns false.
template <typename F>
bool guardedRead(const char* reader, const char* fallback, F&& read)
{
    try {
        read();
        return true;
    } catch (const AssertFail& fault) {
        if (strictReads())
            throw;
        reportContentFault(reader, fault, fallback);
        return false;
    }
}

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
    /// The global name, with the keys that led to a nested table ("dayReward[3]").
    const std::string& name() const { return m_name; }

    /// A number or text field of the wrong type (or absent) then reads as 0 or "", with one log
    /// line, instead of failing the whole record. Nested tables made from this handle inherit it.
    LuaTable& lenient()
    {
        m_lenient = true;
        return *this;
    }

private:
    void pushField(const char* key) const;
    void pushField(int index) const;
    template <typename T>
    T readTop(const char* key, int index);
    LuaTable nestedFromTop(const char* key, int index);

    std::string m_name;
    bool m_lenient = false;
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
        return nestedFromTop(key, 0);
    else
        return readTop<T>(key, 0);
}

template <typename T>
T LuaTable::get(int index)
{
    static_assert(!std::is_pointer<T>::value, "read strings as std::string");
    pushField(index);
    if constexpr (std::is_same<T, LuaTable>::value)
        return nestedFromTop(nullptr, index);
    else
        return readTop<T>(nullptr, index);
}

} // namespace ELuna

#endif
