#include "zge/LuaStack.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/Xxtea.h"

#include <lua.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Each state keeps its own count, so that a script building strings or tables without end gets a
// memory error instead of taking the machine's memory. A plain field of the state's own: a state is
// only ever used by one thread at a time, and a shared atomic cost a locked add on every allocation.
struct MemoryAccount {
    size_t used = 0;
};

void* cappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    auto* account = static_cast<MemoryAccount*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        account->used -= osize;
        return nullptr;
    }
    if (nsize > osize && account->used + (nsize - osize) > LuaStack::kMemoryLimit)
        return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (p)
        account->used += nsize - osize; // wraps back correctly when shrinking
    return p;
}

// The closing state's last frees, once its account is gone.
void* uncountedAlloc(void*, void* ptr, size_t, size_t nsize)
{
    if (nsize == 0) {
        std::free(ptr);
        return nullptr;
    }
    return std::realloc(ptr, nsize);
}

const char* const kAccountSlot = "zge.memoryAccount";

// The account lives in a userdata anchored in the registry, so it goes with the state whoever
// closes it. lua_close runs this finalizer before it frees the rest: from then on nothing is
// counted, and the account's own block may go at any time.
int releaseAccount(lua_State* L)
{
    void* ud = nullptr;
    if (lua_getallocf(L, &ud) == cappedAlloc && ud == lua_touserdata(L, 1))
        lua_setallocf(L, uncountedAlloc, nullptr);
    return 0;
}

// Moves the count kept while the state was being made into its anchored account.
void anchorAccount(lua_State* L, MemoryAccount* bootstrap)
{
    auto* account = static_cast<MemoryAccount*>(lua_newuserdata(L, sizeof(MemoryAccount)));
    lua_newtable(L);
    lua_pushcfunction(L, releaseAccount);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kAccountSlot);
    new (account) MemoryAccount(*bootstrap);
    lua_setallocf(L, cappedAlloc, account);
}

// Precompiled chunks are refused: Lua 5.1 does not verify bytecode, so a damaged one can corrupt memory.
bool isBinaryChunk(const std::string& data) { return !data.empty() && data[0] == LUA_SIGNATURE[0]; }

// Compiles a script into a function on the stack; false with the message on the stack instead.
// No C++ object stays alive across a Lua error, so nothing leaks when the caller raises it.
bool loadChunk(lua_State* L, const std::string& data, const std::string& chunkName)
{
    if (isBinaryChunk(data)) {
        lua_pushfstring(L, "%s: precompiled scripts are not accepted", chunkName.c_str() + 1);
        return false;
    }
    return luaL_loadbuffer(L, data.data(), data.size(), chunkName.c_str()) == 0;
}

// A plain script goes to the parser in steps through one small buffer, as luaL_loadfile does: a
// buffer of the whole file cost a fresh allocation and a cold copy of every script.
struct ScriptStream {
    int fd = -1;
    size_t headLength = 0; // read ahead to look for the cipher's sign
    bool headPending = true;
    bool failed = false;
    char buffer[16384];
};

const char* readScriptStep(lua_State*, void* ud, size_t* size)
{
    auto* s = static_cast<ScriptStream*>(ud);
    if (s->headPending) {
        s->headPending = false;
        *size = s->headLength;
        return s->buffer;
    }
    ssize_t n;
    do
        n = ::read(s->fd, s->buffer, sizeof s->buffer);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        s->failed = true; // told apart from the end, so a cut-off script is not taken for a whole one
        n = 0;
    }
    *size = static_cast<size_t>(n);
    return s->buffer;
}

// Fills the head with at least `wanted` bytes, or up to the end of the file.
bool readHead(ScriptStream& s, size_t wanted)
{
    while (s.headLength < wanted) {
        ssize_t n = ::read(s.fd, s.buffer + s.headLength, sizeof s.buffer - s.headLength);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        s.headLength += static_cast<size_t>(n);
    }
    return true;
}

enum class Compiled { Yes, NotFound, Failed };

// Compiles resource `name` into a function on the stack (Yes); NotFound leaves the explanation in
// `error` and the stack alone; Failed leaves the message on the stack.
Compiled compileResource(lua_State* L, const std::string& name, std::string& error)
{
    const std::string chunkName = "@" + name;
    const std::string full = FileUtils::instance().fullPathForFilename(name);
    // Not blocking: a pipe or device in the resources is refused, not waited on.
    int fd = full.empty() ? -1 : ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        error = "no resource file '" + name + "'";
        return Compiled::NotFound;
    }
    ScriptStream stream;
    stream.fd = fd;
    const std::string sign = registryString(L, kSignSlot);
    if (!readHead(stream, std::max<size_t>(sign.size(), 1))) {
        ::close(fd);
        lua_pushfstring(L, "%s: cannot be read", name.c_str());
        return Compiled::Failed;
    }
    if (!sign.empty() && stream.headLength >= sign.size() &&
        std::memcmp(stream.buffer, sign.data(), sign.size()) == 0) {
        // Enciphered: it is deciphered whole.
        ::close(fd);
        auto data = LuaStack::loadScriptData(name, registryString(L, kKeySlot), sign, &error);
        if (!data)
            return Compiled::NotFound;
        return loadChunk(L, *data, chunkName) ? Compiled::Yes : Compiled::Failed;
    }
    if (stream.headLength > 0 && stream.buffer[0] == LUA_SIGNATURE[0]) {
        ::close(fd);
        lua_pushfstring(L, "%s: precompiled scripts are not accepted", name.c_str());
        return Compiled::Failed;
    }
    const int status = lua_load(L, readScriptStep, &stream, chunkName.c_str());
    ::close(fd);
    if (stream.failed) {
        lua_pop(L, 1);
        lua_pushfstring(L, "%s: cannot be read", name.c_str());
        return Compiled::Failed;
    }
    return status == 0 ? Compiled::Yes : Compiled::Failed;
}

// package.loaders entry: the module name is the resource path itself.
int resourceLoader(lua_State* L)
{
    size_t len = 0;
    const char* nameData = luaL_checklstring(L, 1, &len);
    Compiled compiled;
    {
        std::string name(nameData, len);
        std::string error;
        compiled = compileResource(L, name, error);
        if (compiled == Compiled::NotFound) {
            // Lua 5.1 convention: a loader that cannot find the module returns an explanation.
            lua_pushfstring(L, "\n\t%s", error.c_str());
            return 1;
        }
    }
    if (compiled == Compiled::Failed)
        return lua_error(L); // raised only once the strings above are gone
    return 1;
}

// Instructions left for the script now running; counted down by the hook in steps.
thread_local long g_budgetLeft = 0;
constexpr int kHookStep = 1000;

void budgetHook(lua_State* L, lua_Debug*)
{
    g_budgetLeft -= kHookStep;
    if (g_budgetLeft < 0) {
        g_budgetLeft = LuaStack::kInstructionBudget; // room for the error handling itself
        luaL_error(L, "script stopped: it ran past %d instructions", LuaStack::kInstructionBudget);
    }
}

bool protectedCall(lua_State* L, int nargs, const char* what, std::string* error)
{
    int base = lua_gettop(L) - nargs - 1;
    // Nested calls (a script requiring another) share the outer budget.
    bool outermost = lua_gethook(L) != budgetHook;
    if (outermost) {
        g_budgetLeft = LuaStack::kInstructionBudget;
        lua_sethook(L, budgetHook, LUA_MASKCOUNT, kHookStep);
    }
    int status = lua_pcall(L, nargs, 0, 0);
    if (outermost)
        lua_sethook(L, nullptr, 0, 0);
    if (status != 0) {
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

lua_State* LuaStack::newDataState()
{
    // Counted on the stack until the state can hold its own account.
    MemoryAccount bootstrap;
    lua_State* L = lua_newstate(cappedAlloc, &bootstrap);
    if (!L)
        return nullptr;
    lua_atpanic(L, [](lua_State* S) -> int {
        logError("[LUA PANIC] %s", lua_tostring(S, -1) ? lua_tostring(S, -1) : "(no message)");
        std::abort();
    });
    anchorAccount(L, &bootstrap);
    // Scripts are data: no files, processes or native modules. The package library stays only
    // for require, with its loaders cut down to preload and ours (addLuaLoader).
    const luaL_Reg libs[] = {{"", luaopen_base},
                             {LUA_TABLIBNAME, luaopen_table},
                             {LUA_STRLIBNAME, luaopen_string},
                             {LUA_MATHLIBNAME, luaopen_math},
                             {LUA_LOADLIBNAME, luaopen_package}};
    for (const luaL_Reg& lib : libs) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    for (const char* name : {"dofile", "loadfile", "load", "loadstring", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_newtable(L);
    lua_getfield(L, -2, "loaders");
    lua_rawgeti(L, -1, 1); // the preload loader
    lua_rawseti(L, -3, 1);
    lua_pop(L, 1);
    lua_setfield(L, -2, "loaders");
    lua_pop(L, 1);
    return L;
}

LuaStack* LuaStack::create()
{
    lua_State* L = newDataState();
    if (!L)
        return nullptr;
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
    if (!loadChunk(m_state, code, "=string")) {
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
