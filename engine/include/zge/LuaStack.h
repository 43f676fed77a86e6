#ifndef ZGE_LUASTACK_H
#define ZGE_LUASTACK_H

#include <cstddef>
#include <optional>
#include <string>

struct lua_State;

namespace zge {

/// The engine's wrapper around one Lua state: it knows the cipher of enciphered script files and
/// puts a module loader into the state so that `require "lua/x.lua"` finds "lua/x.lua" through
/// FileUtils. The state either belongs to the wrapper (create) or is only attached (attach).
class LuaStack {
public:
    /// Scripts that run longer than this at one call are stopped with an error.
    static constexpr int kInstructionBudget = 20000000;
    /// What one script state may allocate; beyond it Lua reports "not enough memory".
    static constexpr size_t kMemoryLimit = size_t(512) << 20;

    /// A new state for content scripts: base (without file loading), table, string and math, and
    /// require through our loader only. Precompiled chunks are refused everywhere.
    static lua_State* newDataState();
    /// A wrapper owning a new data state; closed with the wrapper.
    static LuaStack* create();
    /// Wraps a state owned by someone else.
    static LuaStack* attach(lua_State* state);
    ~LuaStack();
    LuaStack(const LuaStack&) = delete;
    LuaStack& operator=(const LuaStack&) = delete;

    lua_State* getLuaState() const { return m_state; }

    /// Files that start with `sign` are deciphered with `key` before they are compiled.
    void setXXTEAKeyAndSign(const std::string& key, const std::string& sign);
    /// Puts the resource loader right after the preload loader. Installing twice is harmless.
    void addLuaLoader();
    /// `require(moduleName)` in protected mode. On failure logs the Lua error, leaves the stack as it
    /// was and returns false; `error` receives the text when given.
    bool requireModule(const std::string& moduleName, std::string* error = nullptr);
    /// Compiles and runs a chunk in protected mode; same reporting as requireModule.
    bool executeString(const std::string& code, std::string* error = nullptr);

    /// Script text of a resource as the loader sees it: deciphered when it carries the sign. Empty
    /// optional when the file is missing or does not decipher.
    static std::optional<std::string> loadScriptData(const std::string& name, const std::string& key,
                                                     const std::string& sign, std::string* error = nullptr);

private:
    LuaStack(lua_State* state, bool owned) : m_state(state), m_owned(owned) {}
    lua_State* m_state;
    bool m_owned;
};

} // namespace zge

#endif
