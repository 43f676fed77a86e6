#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdio>
#include <cstring>

namespace {
const char* const kTextFile = "DataJson/userData.json";
ReadString* g_reader = nullptr;
} // namespace

int ReadString::languageConfig = 1;

struct ReadString::Doc {
    rapidjson::Document document;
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

namespace {

// The table is an array of flat objects: anything nested deeper is not a text table, and the
// recursive parser must not follow a corrupt file down until the stack runs out.
constexpr int kMaxDepth = 32;

// The document's own parse handler, stopping the parse once arrays and objects nest too deep. The
// recursive parser with this check is what a plain parse costs; the iterative one was slower.
struct DepthLimitedHandler {
    rapidjson::Document& doc;
    int depth = 0;
    bool tooDeep = false;

    bool enter()
    {
        tooDeep = ++depth > kMaxDepth;
        return !tooDeep;
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n)
    {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n)
    {
        --depth;
        return doc.EndArray(n);
    }
};

} // namespace

bool ReadString::init(std::string path)
{
    auto data = zge::FileUtils::instance().getFileData(path);
    if (!data) {
        zge::logError("ReadString: cannot read %s", path.c_str());
        return false;
    }
    // Whatever follows the array's closing bracket (padding, stray bytes) is not part of the table.
    size_t last = data->rfind(']');
    size_t length = last == std::string::npos ? 0 : last + 1;
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto parse = [&](rapidjson::Document& doc) {
        DepthLimitedHandler handler{doc};
        rapidjson::MemoryStream bytes(data->data(), length);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
        rapidjson::Reader reader;
        result = reader.Parse(in, handler);
        tooDeep = handler.tooDeep;
        return !result.IsError();
    };
    m_doc->document.Populate(parse);
    if (result.IsError()) {
        zge::logError("ReadString: %s does not parse at offset %zu: %s", path.c_str(), result.Offset(),
                      tooDeep ? "nested too deeply" : rapidjson::GetParseError_En(result.Code()));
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
