#ifndef ZOMBIE_CONTENTCHECK_H
#define ZOMBIE_CONTENTCHECK_H

// The content check: loads the shipped content the way the game does, runs a list of named checks
// over it and reports every problem as (file, table, key, what). Areas add checks by defining a
// ContentCheckRegistrar in their own source file; nothing here needs editing for that.

#include "present/AnimationCatalogue.h"
#include "data/ELuna.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ReadString;

struct ContentProblem {
    std::string file;
    std::string table;
    std::string key;
    std::string what;
};

enum class FieldKind { Number, String, Table };

struct FieldSpec {
    const char* key;
    FieldKind kind;
};

class ContentCheckContext {
public:
    ContentCheckContext(std::string resourceRoot, const AnimationCatalogue* catalogue);

    lua_State* state() const;
    ReadString& texts() const;
    const std::string& resourceRoot() const { return m_resourceRoot; }
    /// Null when no catalogue could be read (that is reported once, as a problem).
    const AnimationCatalogue* catalogue() const { return m_catalogue; }
    void setCatalogueError(const std::string& error) { m_catalogueError = error; }
    const std::string& catalogueError() const { return m_catalogueError; }

    void problem(const std::string& file, const std::string& table, const std::string& key, const std::string& what);
    const std::vector<ContentProblem>& problems() const { return m_problems; }

    /// The global table `name`; a problem when it is absent or not a table.
    std::optional<ELuna::LuaTable> table(const std::string& file, const std::string& name);
    bool hasTable(const std::string& name) const;
    /// A nested table by key or by array position; a problem when absent.
    std::optional<ELuna::LuaTable> sub(const std::string& file, const std::string& label, ELuna::LuaTable& parent,
                                       const char* key);
    std::optional<ELuna::LuaTable> row(const std::string& file, const std::string& label, ELuna::LuaTable& parent,
                                       int index);
    /// Every listed field must be present with a type the readers accept. Returns true when all are.
    bool fields(const std::string& file, const std::string& label, ELuna::LuaTable& t,
                std::initializer_list<FieldSpec> specs);
    bool field(const std::string& file, const std::string& label, ELuna::LuaTable& t, const char* key, FieldKind kind);

    /// Values after `fields` said they are fine; a bad value reads as 0 / "".
    double number(ELuna::LuaTable& t, const char* key) const;
    double number(ELuna::LuaTable& t, int index) const;
    /// The number as the game's readers turn it into an int: truncated, saturated, NaN as 0.
    int whole(ELuna::LuaTable& t, const char* key) const { return saturatedInt(number(t, key)); }
    int whole(ELuna::LuaTable& t, int index) const { return saturatedInt(number(t, index)); }
    static int saturatedInt(double v);
    std::string text(ELuna::LuaTable& t, const char* key) const;

    /// A text the readers copy as written (not through the text table) must fit its buffer of
    /// `maxBytes` plus the terminating zero; a longer one would be cut.
    void fits(const std::string& file, const std::string& label, ELuna::LuaTable& t, const char* key,
              size_t maxBytes);

    /// `key` must have a text; when `maxBytes` is not 0 the text must fit in that many bytes.
    void textKey(const std::string& file, const std::string& table, const std::string& key, size_t maxBytes = 0);

    /// Runs a real reader; the configuration error it may raise becomes a problem.
    bool read(const std::string& file, const std::string& table, const std::function<void()>& reader);

    int tablesRead() const { return m_tablesRead; }
    size_t textKeysChecked() const { return m_textKeys.size(); }

private:
    std::string m_resourceRoot;
    const AnimationCatalogue* m_catalogue;
    std::string m_catalogueError;
    std::vector<ContentProblem> m_problems;
    std::set<std::string> m_textKeys;
    std::set<std::string> m_seen;
    int m_tablesRead = 0;
};

using ContentCheckFn = void (*)(ContentCheckContext&);

struct ContentCheck {
    std::string name;
    int order;  // checks run by order, then by name
    ContentCheckFn run;
};

void registerContentCheck(const char* name, int order, ContentCheckFn run);
std::vector<ContentCheck> contentChecks();

struct ContentCheckRegistrar {
    ContentCheckRegistrar(const char* name, int order, ContentCheckFn run) { registerContentCheck(name, order, run); }
};

struct ContentCheckOptions {
    std::string resourceRoot;
    std::string cataloguePath;       // empty: <resources>/../tools/catalogue/animations.json
    std::vector<std::string> only;   // names of checks to run; empty runs all
    bool verbose = false;            // keep the game's own log lines
};

/// Runs the checks and prints the report; returns the exit status (0 all well, 1 problems).
int runContentCheck(const ContentCheckOptions& options, std::ostream& out);

#endif
