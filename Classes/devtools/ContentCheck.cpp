/*
 * Holds the list of named checks and the engine that runs them over loaded content. Registrars add
 * checks to a shared registry during static initialisation; runContentCheck then points the file
 * layer at the resources, reloads the scripts and the text table, and passes one context through
 * the selected checks in sorted order. The context reads Lua tables through the shared state and
 * gathers problems, dropping repeats. A check that throws ends only itself, and the Lua stack is
 * cut back to its earlier height after it. The report comes last, and the exit status follows from
 * whether the list of problems is empty.
 */
#include "devtools/ContentCheck.h"

#include "data/LuaDataMgr.h"
#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <climits>
#include <cmath>
#include <lua.hpp>

#include <algorithm>
#include <iostream>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace {

std::vector<ContentCheck>& registry()
{
    // A function-local static is built on first use, so registrars in other source files may call
    // in during static initialisation, whatever order the files are initialised in. A plain global
    // could still be unbuilt at that moment.
    static std::vector<ContentCheck> checks;
    return checks;
}

const char* kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Table: return "a table";
    }
    return "?";
}

// Absent and nil both read as "missing" in a report. The null state is enough here because
// lua_typename in Lua 5.1 does not use that argument.
const char* luaTypeName(int type)
{
    return type == LUA_TNONE ? "missing" : type == LUA_TNIL ? "missing" : lua_typename(nullptr, type);
}

// What the typed reads accept: numbers and numeric strings as numbers, strings and numbers as strings.
bool accepts(lua_State* L, FieldKind kind)
{
    // Judges the value on top of the stack and leaves it there for the caller to pop. The string
    // "12" passes as a number, the number 12 passes as a string, and nil fails all three kinds.
    switch (kind) {
    case FieldKind::Number: return lua_isnumber(L, -1) != 0;
    case FieldKind::String: return lua_isstring(L, -1) != 0;
    case FieldKind::Table: return lua_istable(L, -1);
    }
    return false;
}

} // namespace

void registerContentCheck(const char* name, int order, ContentCheckFn run)
{
    registry().push_back({name, order, run});
}

std::vector<ContentCheck> contentChecks()
{
    // Sorts a copy, so the registry keeps its registration order. That order depends on how the
    // source files are initialised; sorting by number and then by name makes the report's order
    // repeatable.
    std::vector<ContentCheck> checks = registry();
    std::stable_sort(checks.begin(), checks.end(), [](const ContentCheck& a, const ContentCheck& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return checks;
}

ContentCheckContext::ContentCheckContext(std::string resourceRoot, const AnimationCatalogue* catalogue)
    : m_resourceRoot(std::move(resourceRoot)), m_catalogue(catalogue)
{
}

// Asked of the manager at each call instead of being stored. The result can be null, which table,
// hasTable and read test for.
lua_State* ContentCheckContext::state() const { return LuaDataMgr::getInstance()->getL("content check"); }

ReadString& ContentCheckContext::texts() const { return *ReadString::getInstance(); }

// The four parts are joined with line breaks so that different splits of the same letters stay
// distinct: "a" + "bc" does not collide with "ab" + "c". A difference in `what` alone makes a
// separate problem.
void ContentCheckContext::problem(const std::string& file, const std::string& table, const std::string& key,
                                  const std::string& what)
{
    // A table reached from several places (a rule shared by levels) is reported once.
    if (m_seen.insert(file + '\n' + table + '\n' + key + '\n' + what).second)
        m_problems.push_back({file, table, key, what});
}

std::optional<ELuna::LuaTable> ContentCheckContext::table(const std::string& file, const std::string& name)
{
    lua_State* L = state();
    if (!L) {
        problem(file, name, "", "no Lua state");
        return std::nullopt;
    }
    lua_getglobal(L, name.c_str());
    // The type is taken and the value popped before the handle is made, so both failure paths
    // leave the stack as they found it.
    int type = lua_type(L, -1);
    lua_pop(L, 1);
    if (type != LUA_TTABLE) {
        problem(file, name, "", type == LUA_TNIL ? "table is missing" : std::string("is ") + luaTypeName(type) + ", not a table");
        return std::nullopt;
    }
    // Counts successful lookups, not distinct tables: a rule used by two levels adds two.
    ++m_tablesRead;
    return ELuna::LuaTable(L, name.c_str());
}

bool ContentCheckContext::hasTable(const std::string& name) const
{
    // The silent counterpart of table(): no problem and no count. Checks use it where another
    // check already reports the absence.
    lua_State* L = state();
    if (!L)
        return false;
    lua_getglobal(L, name.c_str());
    bool is = lua_istable(L, -1);
    lua_pop(L, 1);
    return is;
}

std::optional<ELuna::LuaTable> ContentCheckContext::sub(const std::string& file, const std::string& label,
                                                        ELuna::LuaTable& parent, const char* key)
{
    if (!field(file, label, parent, key, FieldKind::Table))
        return std::nullopt;
    return parent.get<ELuna::LuaTable>(key);
}

// Positions are Lua's, so the first row is 1. The problem's key is written as "[3]", which tells a
// row from a named field.
std::optional<ELuna::LuaTable> ContentCheckContext::row(const std::string& file, const std::string& label,
                                                        ELuna::LuaTable& parent, int index)
{
    int type = parent.typeOf(index);
    if (type != LUA_TTABLE) {
        problem(file, label, "[" + std::to_string(index) + "]",
                type == LUA_TNIL || type == LUA_TNONE ? "row is missing"
                                                      : std::string("row is ") + luaTypeName(type) + ", not a table");
        return std::nullopt;
    }
    return parent.get<ELuna::LuaTable>(index);
}

bool ContentCheckContext::field(const std::string& file, const std::string& label, ELuna::LuaTable& t,
                                const char* key, FieldKind kind)
{
    lua_State* L = t.state();
    if (!t.isValid() || !L) {
        problem(file, label, key, "table handle is not valid");
        return false;
    }
    lua_getfield(L, t.stackIndex(), key);
    // Both the verdict and the type are taken while the value is still on the stack, since the
    // message below needs the type after the pop.
    bool ok = accepts(L, kind);
    int type = lua_type(L, -1);
    lua_pop(L, 1);
    if (!ok) {
        problem(file, label, key,
                type == LUA_TNIL ? std::string("missing (") + kindName(kind) + " is needed)"
                                 : std::string("is ") + luaTypeName(type) + ", " + kindName(kind) + " is needed");
    }
    return ok;
}

bool ContentCheckContext::fields(const std::string& file, const std::string& label, ELuna::LuaTable& t,
                                 std::initializer_list<FieldSpec> specs)
{
    // The call to field stands before `&& all` on purpose: with the operands swapped, the first
    // bad field would stop the later ones from being examined and reported.
    bool all = true;
    for (const auto& s : specs)
        all = field(file, label, t, s.key, s.kind) && all;
    return all;
}

double ContentCheckContext::number(ELuna::LuaTable& t, const char* key) const
{
    lua_State* L = t.state();
    if (!t.isValid())
        return 0;
    lua_getfield(L, t.stackIndex(), key);
    double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0;
    lua_pop(L, 1);
    return v;
}

// Converting a double outside int's range is undefined in C++, so the limits are tested before the
// cast. 3e9 gives INT_MAX, -1.9 gives -1. NaN needs its own test because it compares false with
// both limits and would reach the cast.
int ContentCheckContext::saturatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

double ContentCheckContext::number(ELuna::LuaTable& t, int index) const
{
    lua_State* L = t.state();
    if (!t.isValid())
        return 0;
    // A raw read by position, which bypasses metatables, unlike the lookup by key above.
    lua_rawgeti(L, t.stackIndex(), index);
    double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0;
    lua_pop(L, 1);
    return v;
}

std::string ContentCheckContext::text(ELuna::LuaTable& t, const char* key) const
{
    lua_State* L = t.state();
    if (!t.isValid())
        return {};
    lua_getfield(L, t.stackIndex(), key);
    std::string s;
    if (lua_isstring(L, -1)) {
        // The length comes from Lua, so a zero byte inside the text does not cut it. The bytes are
        // copied before the pop, because Lua may free a string that nothing on the stack or in a
        // table refers to.
        size_t n = 0;
        const char* p = lua_tolstring(L, -1, &n);
        s.assign(p, n);
    }
    lua_pop(L, 1);
    return s;
}

void ContentCheckContext::fits(const std::string& file, const std::string& label, ELuna::LuaTable& t, const char* key,
                               size_t maxBytes)
{
    // Measures the raw field, terminator excluded, so a text of exactly maxBytes passes: with 255,
    // a 255-byte text is fine and a 256-byte one is reported.
    size_t n = text(t, key).size();
    if (n > maxBytes)
        problem(file, label, key, "text is " + std::to_string(n) + " bytes, its buffer holds " + std::to_string(maxBytes));
}

void ContentCheckContext::textKey(const std::string& file, const std::string& table, const std::string& key,
                                  size_t maxBytes)
{
    // Recorded before the tests, so the summary counts the distinct keys asked for, including
    // those that turn out empty or missing.
    m_textKeys.insert(key);
    const std::string textFile = "DataJson/userData.json";
    if (key.empty()) {
        problem(file, table, key, "empty text key");
        return;
    }
    // A missing text is filed under the text table, where it has to be added; the file that names
    // the key goes into the message.
    if (!texts().hasKey(key)) {
        problem(textFile, table, key, "text key is missing (named by " + file + ")");
        return;
    }
    if (maxBytes) {
        size_t n = texts().parse(key).size();
        if (n > maxBytes)
            problem(textFile, table, key,
                    "text is " + std::to_string(n) + " bytes, its buffer holds " + std::to_string(maxBytes));
    }
}

bool ContentCheckContext::read(const std::string& file, const std::string& table, const std::function<void()>& reader)
{
    lua_State* L = state();
    int top = L ? lua_gettop(L) : 0;
    try {
        ELuna::StrictReads strict; // the game's readers would take a default: here the fault is the finding
        reader();
        return true;
    } catch (const ELuna::AssertFail& e) {
        problem(file, table, "", std::string("the game's reader fails: ") + e.what());
    }
    // Reached only after a reader failed. It may have stopped with values still on the stack, so
    // the height from before the call is restored. Other exception types pass through to
    // runContentCheck.
    if (L)
        lua_settop(L, top);
    return false;
}

namespace {

void checkScripts(ContentCheckContext& ctx)
{
    // Goes through the load failures the manager kept from loadAllLua. A script absent from disk
    // is told apart from one that exists but does not load, and the loader's message is added for
    // the latter.
    for (const auto& f : LuaDataMgr::getInstance()->failures()) {
        bool missing = !zge::FileUtils::instance().isFileExist(f.path);
        ctx.problem(f.path, "", "", missing ? "script is missing" : "script fails to load: " + f.error);
    }
    if (!ReadString::getInstance()->isLoaded())
        ctx.problem("DataJson/userData.json", "", "", "text table is missing or does not parse");
}

void checkCatalogue(ContentCheckContext& ctx)
{
    // The error text goes in the file column because runContentCheck builds it as the path
    // followed by the reason.
    if (!ctx.catalogue())
        ctx.problem(ctx.catalogueError(), "", "", "animation catalogue unusable, animation lengths not checked");
}

// Orders 0 and 1 put load failures at the head of the report, before the table problems that may
// follow from them.
ContentCheckRegistrar scriptsCheck("scripts", 0, checkScripts);
ContentCheckRegistrar catalogueCheck("catalogue", 1, checkCatalogue);

} // namespace

int runContentCheck(const ContentCheckOptions& options, std::ostream& out)
{
    namespace fs = std::filesystem;
    if (!options.verbose)
        zge::setLogSink([](zge::LogLevel, const std::string&) {});

    // The root must be set before anything loads, and the resets must come before loadAllLua, so
    // that a second run in one process starts from fresh data.
    zge::FileUtils::instance().setResourceRoot(options.resourceRoot);
    LuaDataMgr* mgr = LuaDataMgr::getInstance();
    mgr->resetForTesting();
    ReadString::resetForTesting();
    mgr->loadAllLua();

    std::string cataloguePath = options.cataloguePath;
    if (cataloguePath.empty())
        cataloguePath = (fs::path(options.resourceRoot) / ".." / "tools" / "catalogue" / "animations.json").string();
    AnimationCatalogue catalogue;
    std::string catalogueError;
    bool haveCatalogue = catalogue.load(cataloguePath, &catalogueError);

    // The context keeps a bare pointer to the catalogue. The catalogue is declared first and
    // therefore outlives it.
    ContentCheckContext ctx(options.resourceRoot, haveCatalogue ? &catalogue : nullptr);
    ctx.setCatalogueError(haveCatalogue ? std::string() : cataloguePath + ": " + catalogueError);

    int ran = 0;
    for (const auto& check : contentChecks()) {
        if (!options.only.empty() &&
            std::find(options.only.begin(), options.only.end(), check.name) == options.only.end())
            continue;
        size_t before = ctx.problems().size();
        lua_State* L = ctx.state();
        int top = L ? lua_gettop(L) : 0;
        // An exception becomes a problem of its own, so one broken check neither hides the
        // findings of the others nor turns the exit status to 0.
        try {
            check.run(ctx);
        } catch (const ELuna::AssertFail& e) {
            ctx.problem("", "", "", "check " + check.name + " stopped: " + e.what());
        } catch (const std::exception& e) {
            ctx.problem("", "", "", "check " + check.name + " stopped: " + e.what());
        }
        if (L)
            lua_settop(L, top);
        ++ran;
        if (options.verbose)
            out << "check " << check.name << ": " << (ctx.problems().size() - before) << " problem(s)\n";
    }

    if (!options.verbose)
        zge::setLogSink({});

    for (const auto& p : ctx.problems()) {
        // Empty columns print as "-", which keeps the four-part shape of a line: "lua/gate.lua:
        // tollGate0: -: row is missing" has no key.
        out << (p.file.empty() ? "-" : p.file) << ": " << (p.table.empty() ? "-" : p.table) << ": "
            << (p.key.empty() ? "-" : p.key) << ": " << p.what << "\n";
    }
    out << "content check: " << ran << " checks, " << ctx.tablesRead() << " tables, " << ctx.textKeysChecked()
        << " text keys";
    if (ctx.problems().empty()) {
        out << ": all well\n";
        return 0;
    }
    out << ": " << ctx.problems().size() << " problem(s)\n";
    return 1;
}
