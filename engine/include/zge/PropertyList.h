#ifndef ZGE_PROPERTYLIST_H
#define ZGE_PROPERTYLIST_H

#include "zge/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zge {

/// One value of an XML property list (atlases and particle files). Dictionaries keep their keys sorted;
/// the files we read never depend on key order.
class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Bool, Array, Dict };

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    /// Text of a string, or the number/bool written out; empty for containers.
    const std::string& asString() const { return m_text; }
    /// Numbers, bools (0/1) and numeric strings; `fallback` for anything else.
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;

    const std::vector<PlistValue>& items() const { return m_items; }
    const std::map<std::string, PlistValue>& entries() const { return m_entries; }
    /// Member of a dictionary, or a shared Null value when missing (or when this is not a dictionary).
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_entries.count(key) != 0; }

    double number(const std::string& key, double fallback = 0) const { return (*this)[key].asNumber(fallback); }

    static PlistValue makeString(Type t, std::string text);
    static PlistValue makeArray(std::vector<PlistValue> items);
    static PlistValue makeDict(std::map<std::string, PlistValue> entries);

private:
    Type m_type = Type::Null;
    std::string m_text;
    std::vector<PlistValue> m_items;
    std::map<std::string, PlistValue> m_entries;
};

/// Parses XML property-list text; the root value (normally a dictionary), or nullopt with a log line
/// naming `what` when the text is not a property list.
std::optional<PlistValue> parsePlist(const std::string& xml, const std::string& what);
/// Reads and parses a resource file.
std::optional<PlistValue> loadPlistResource(const std::string& name);

/// "{x,y}" / "{w,h}" / "{{x,y},{w,h}}" as written in atlas files; nullopt for malformed text.
std::optional<Vec2> parsePlistPoint(const std::string& text);
std::optional<Size> parsePlistSize(const std::string& text);
std::optional<Rect> parsePlistRect(const std::string& text);

} // namespace zge

#endif
