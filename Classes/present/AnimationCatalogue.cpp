/*
 * A JSON file of animation lengths is read into a map from skeleton to action to frame count,
 * which the lookups then search. load() finds the list of skeletons, at the root or under
 * `skeletons`, and passes its entries down through readEntry(), readActions() and frameCount().
 * Entries of an unexpected shape are skipped silently; loading fails only when the file cannot be
 * read or parsed, or when no skeleton is found.
 */
#include "present/AnimationCatalogue.h"

#include "zge/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

using Value = rapidjson::Value;

// Fractions are cut off, so 12.9 becomes 12. In an object the first key holding a number wins:
// {"frames":"x","length":24} gives 24.
std::optional<int> frameCount(const Value& v)
{
    if (v.IsNumber())
        return static_cast<int>(v.GetDouble());
    if (v.IsObject()) {
        for (const char* key : {"frames", "length", "frameCount"}) {
            auto it = v.FindMember(key);
            if (it != v.MemberEnd() && it->value.IsNumber())
                return static_cast<int>(it->value.GetDouble());
        }
    }
    return std::nullopt;
}

// Accepts {"run":20}, [["run",20]] and [{"name":"run","frames":20}], all giving run = 20. When an
// action is repeated, the last length stays.
void readActions(const Value& actions, std::map<std::string, int>& out)
{
    if (actions.IsObject()) {
        for (const auto& m : actions.GetObject()) {
            if (auto n = frameCount(m.value))
                out[m.name.GetString()] = *n;
        }
    } else if (actions.IsArray()) {
        for (const auto& a : actions.GetArray()) {
            if (a.IsArray() && a.Size() >= 2 && a[0].IsString() && a[1].IsNumber()) {
                out[a[0].GetString()] = static_cast<int>(a[1].GetDouble());
            } else if (a.IsObject()) {
                auto name = a.FindMember("name");
                if (name != a.MemberEnd() && name->value.IsString()) {
                    if (auto n = frameCount(a))
                        out[name->value.GetString()] = *n;
                }
            }
        }
    }
}

void readEntry(const std::string& name, const Value& entry, std::map<std::string, std::map<std::string, int>>& out)
{
    // Creates the skeleton even if no action can be read from it, so hasSkeleton() may be true
    // while length() finds nothing. A repeated name adds to the existing entry.
    auto& actions = out[name];
    if (entry.IsObject()) {
        auto it = entry.FindMember("actions");
        // Without an `actions` member the entry itself is taken as the action map. Its `name` text
        // does no harm there, since frameCount() gives nothing for a string.
        if (it != entry.MemberEnd())
            readActions(it->value, actions);
        else
            readActions(entry, actions);
    } else {
        readActions(entry, actions);
    }
}

} // namespace

bool AnimationCatalogue::load(const std::string& path, std::string* error)
{
    // Cleared before reading, so a failed load leaves the catalogue empty rather than holding the
    // previous data.
    m_skeletons.clear();
    m_loaded = false;
    auto data = zge::FileUtils::readPath(path);
    if (!data) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(data->c_str(), data->size()); // no recursion on deep nesting
    if (doc.HasParseError()) {
        if (error)
            *error = path + " does not parse: " + rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    const Value* list = &doc;
    if (doc.IsObject()) {
        auto it = doc.FindMember("skeletons");
        if (it != doc.MemberEnd())
            list = &it->value;
    }
    if (list->IsObject()) {
        // Plain values beside the skeletons are passed over: in {"version":2,"hero":{"run":20}}
        // only hero becomes a skeleton.
        for (const auto& m : list->GetObject())
            if (m.value.IsObject() || m.value.IsArray())
                readEntry(m.name.GetString(), m.value, m_skeletons);
    } else if (list->IsArray()) {
        for (const auto& e : list->GetArray()) {
            if (!e.IsObject())
                continue;
            // `skeleton` is tried only when `name` is absent; an entry whose `name` is not a
            // string is skipped.
            auto name = e.FindMember("name");
            if (name == e.MemberEnd())
                name = e.FindMember("skeleton");
            if (name != e.MemberEnd() && name->value.IsString())
                readEntry(name->value.GetString(), e, m_skeletons);
        }
    }
    if (m_skeletons.empty()) {
        if (error)
            *error = path + " lists no skeletons";
        return false;
    }
    m_loaded = true;
    return true;
}

bool AnimationCatalogue::hasSkeleton(const std::string& skeleton) const { return m_skeletons.count(skeleton) != 0; }

// An empty result means that the skeleton or the action is unknown; hasSkeleton() tells which.
std::optional<int> AnimationCatalogue::length(const std::string& skeleton, const std::string& action) const
{
    auto s = m_skeletons.find(skeleton);
    if (s == m_skeletons.end())
        return std::nullopt;
    auto a = s->second.find(action);
    if (a == s->second.end())
        return std::nullopt;
    return a->second;
}
