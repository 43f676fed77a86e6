/*
 * Reads XML property lists into a tree of PlistValue, and number groups such as points and
 * rectangles out of strings. loadPlistResource() fetches the bytes, parsePlist() checks the
 * document, and convert() and convertDict() call each other down the tree. Scalars stay text until
 * asNumber() or asBool() is called. An unreadable document gives nullopt and a log line, while an
 * unknown element or missing key just gives an empty value.
 */
#include "zge/PropertyList.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace zge {

namespace {

const PlistValue& nullValue()
{
    // Static, so the reference handed out for a missing key stays valid after the lookup.
    static const PlistValue v;
    return v;
}

PlistValue convert(const tinyxml2::XMLElement* e, int depth);

PlistValue convertDict(const tinyxml2::XMLElement* e, int depth)
{
    std::map<std::string, PlistValue> entries;
    // Keys and values are siblings. Each round takes a key and the element after it, then sets k
    // to the value so that the loop's own step lands on the next key. A repeated key keeps its
    // last value.
    for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0)
            continue;
        const char* key = k->GetText() ? k->GetText() : "";
        const tinyxml2::XMLElement* v = k->NextSiblingElement();
        // A trailing key without a value ends the dict; the entries read so far are kept.
        if (!v)
            break;
        entries[key] = convert(v, depth + 1);
        k = v;
    }
    return PlistValue::makeDict(std::move(entries));
}

PlistValue convert(const tinyxml2::XMLElement* e, int depth)
{
    // Deep nesting only comes from broken or hostile files; stop before the stack suffers.
    if (depth > 64)
        return {};
    const char* n = e->Name();
    // GetText() is null for an empty element, so <string/> becomes an empty string.
    const char* text = e->GetText() ? e->GetText() : "";
    using T = PlistValue::Type;
    if (!std::strcmp(n, "dict"))
        return convertDict(e, depth);
    if (!std::strcmp(n, "array")) {
        std::vector<PlistValue> items;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            items.push_back(convert(c, depth + 1));
        return PlistValue::makeArray(std::move(items));
    }
    if (!std::strcmp(n, "string") || !std::strcmp(n, "data") || !std::strcmp(n, "date"))
        return PlistValue::makeString(T::String, text);
    if (!std::strcmp(n, "integer"))
        return PlistValue::makeString(T::Integer, text);
    if (!std::strcmp(n, "real"))
        return PlistValue::makeString(T::Real, text);
    // Booleans are stored as "1" and "0", which lets asNumber() read them like any other number.
    if (!std::strcmp(n, "true"))
        return PlistValue::makeString(T::Bool, "1");
    if (!std::strcmp(n, "false"))
        return PlistValue::makeString(T::Bool, "0");
    return {};
}

// Reads up to `count` numbers out of text like "{{1,2},{3,4}}".
bool readNumbers(const std::string& text, float* out, int count)
{
    int got = 0;
    const char* p = text.c_str();
    while (*p && got < count) {
        // Braces, commas and spaces are mere separators and are not matched up: "{{1,2},{3,4}}"
        // gives 1, 2, 3, 4.
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out[got++] = std::strtof(p, &end);
            // A lone "-" parses to nothing and leaves end at p; without this exit the loop would
            // never advance.
            if (end == p)
                return false;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    // Too few numbers fail, though out may be partly written by then. Text after the last wanted
    // number is not looked at, so "{1,2,3}" passes for a count of 2.
    return got == count;
}

} // namespace

double PlistValue::asNumber(double fallback) const
{
    if (m_type == Type::Integer || m_type == Type::Real || m_type == Type::Bool || m_type == Type::String) {
        char* end = nullptr;
        double v = std::strtod(m_text.c_str(), &end);
        // Leading digits are enough: "12px" gives 12. The fallback is for text where no number
        // starts, and for arrays and dicts.
        if (end != m_text.c_str())
            return v;
    }
    return fallback;
}

bool PlistValue::asBool(bool fallback) const
{
    if (m_type == Type::Bool)
        return m_text == "1";
    if (m_type == Type::Integer || m_type == Type::Real)
        return asNumber() != 0;
    // Any other string, "YES" included, is false; the fallback is not used for strings.
    if (m_type == Type::String)
        return m_text == "true" || m_text == "1";
    return fallback;
}

// A lookup never inserts. On a missing key or a value that is no dict it returns the shared empty
// value, so chained lookups such as v["a"]["b"] need no check in between.
const PlistValue& PlistValue::operator[](const std::string& key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullValue() : it->second;
}

PlistValue PlistValue::makeString(Type t, std::string text)
{
    PlistValue v;
    v.m_type = t;
    v.m_text = std::move(text);
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items)
{
    PlistValue v;
    v.m_type = Type::Array;
    v.m_items = std::move(items);
    return v;
}

PlistValue PlistValue::makeDict(std::map<std::string, PlistValue> entries)
{
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_entries = std::move(entries);
    return v;
}

std::optional<PlistValue> parsePlist(const std::string& xml, const std::string& what)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logError("plist: %s is not well-formed XML: %s", what.c_str(), doc.ErrorStr());
        return std::nullopt;
    }
    // The root must be named plist, and just its first child element is converted. Depth counts
    // from 0 there.
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* top = root ? root->FirstChildElement() : nullptr;
    if (!top) {
        logError("plist: %s has no <plist> root value", what.c_str());
        return std::nullopt;
    }
    return convert(top, 0);
}

std::optional<PlistValue> loadPlistResource(const std::string& name)
{
    auto data = FileUtils::instance().getFileData(name);
    if (!data) {
        logError("plist: cannot read \"%s\"", name.c_str());
        return std::nullopt;
    }
    return parsePlist(*data, name);
}

std::optional<Vec2> parsePlistPoint(const std::string& text)
{
    float v[2];
    if (!readNumbers(text, v, 2))
        return std::nullopt;
    return Vec2(v[0], v[1]);
}

std::optional<Size> parsePlistSize(const std::string& text)
{
    float v[2];
    if (!readNumbers(text, v, 2))
        return std::nullopt;
    return Size(v[0], v[1]);
}

std::optional<Rect> parsePlistRect(const std::string& text)
{
    float v[4];
    if (!readNumbers(text, v, 4))
        return std::nullopt;
    // The order is x, y, width, height: "{{1,2},{3,4}}" is a 3 by 4 rectangle at (1,2).
    return Rect(v[0], v[1], v[2], v[3]);
}

} // namespace zge
