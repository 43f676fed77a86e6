#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <cstring>

namespace {
const char* const kTextFile = "DataJson/userData.json";
ReadString* g_reader = nullptr;
} // namespace

int ReadString::languageConfig = 1;

struct ReadString::Doc {
    // UTF-8, pooled allocation, a 1024-byte parse stack to start with.
    rapidjson::Document document{nullptr, 1024};
};

ReadString::ReadString() : m_doc(new Doc) {}
ReadString::~ReadString() = default;

ReadString* ReadString::getInstance()
{
    if (!g_reader) {
        g_reader = creat(kTextFile);
        if (!g_reader) {
            // Texts are mandatory content, but a missing table must not take the game down:
            // every lookup then gives an empty text.
            zge::logError("ReadString: text table %s is missing or broken; all texts will be empty", kTextFile);
            g_reader = new ReadString();
        }
    }
    return g_reader;
}

ReadString* ReadString::creat(std::string path)
{
    auto* reader = new ReadString();
    if (reader->init(path))
        return reader;
    delete reader;
    return nullptr;
}

bool ReadString::init(std::string path)
{
    auto data = zge::FileUtils::instance().getFileData(path);
    if (!data) {
        zge::logError("ReadString: cannot read %s", path.c_str());
        return false;
    }
    // Whatever follows the array's closing bracket (padding, stray bytes) is not part of the table.
    size_t last = data->rfind(']');
    std::string kept = last == std::string::npos ? std::string() : data->substr(0, last + 1);
    m_doc->document.Parse<rapidjson::kParseIterativeFlag>(kept.c_str(), kept.size()); // no recursion on deep nesting
    if (m_doc->document.HasParseError()) {
        zge::logError("ReadString: %s does not parse at offset %zu: %s", path.c_str(),
                      m_doc->document.GetErrorOffset(), rapidjson::GetParseError_En(m_doc->document.GetParseError()));
        m_doc->document.SetNull();
        return false;
    }
    m_loaded = true;
    return true;
}

const char* ReadString::find(const std::string& id, size_t* length)
{
    char member[32];
    std::snprintf(member, sizeof member, "content%d", languageConfig);
    const auto& doc = m_doc->document;
    if (!doc.IsArray())
        return nullptr;
    for (const auto& entry : doc.GetArray()) {
        if (!entry.IsObject())
            continue;
        auto idIt = entry.FindMember("id");
        if (idIt == entry.MemberEnd() || !idIt->value.IsString())
            continue;
        const auto& key = idIt->value;
        if (key.GetStringLength() != id.size() || std::memcmp(key.GetString(), id.data(), id.size()) != 0)
            continue;
        auto textIt = entry.FindMember(member);
        if (textIt == entry.MemberEnd() || !textIt->value.IsString())
            continue;  // a later entry with the same key may have the text
        *length = textIt->value.GetStringLength();
        return textIt->value.GetString();
    }
    return nullptr;
}

std::string ReadString::parse(std::string id)
{
    size_t length = 0;
    const char* text = find(id, &length);
    return text ? std::string(text, length) : std::string();
}

bool ReadString::hasKey(const std::string& id)
{
    size_t length = 0;
    return find(id, &length) != nullptr;
}

void ReadString::resetForTesting()
{
    delete g_reader;
    g_reader = nullptr;
}
