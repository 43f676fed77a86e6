#ifndef ZOMBIE_READSTRING_H
#define ZOMBIE_READSTRING_H

#include <memory>
#include <string>

/// The text table "DataJson/userData.json": every visible text by key. A missing or broken file
/// leaves an empty table (every lookup gives ""), so callers always get a reader.
class ReadString {
public:
    static ReadString* getInstance();
    /// A reader for `path`, or nothing when the file cannot be read or parsed.
    static ReadString* creat(std::string path);

    bool init(std::string path);
    /// The text of `id` in the current language, or "" for an unknown key.
    std::string parse(std::string id);
    /// True when `id` has a text in the current language (the content check asks this).
    bool hasKey(const std::string& id);
    bool isLoaded() const { return m_loaded; }

    static int languageConfig;

    /// Drops the process-wide reader so the next getInstance reads the file again. Tests and tools.
    static void resetForTesting();

    ReadString();
    ~ReadString();
    ReadString(const ReadString&) = delete;
    ReadString& operator=(const ReadString&) = delete;

private:
    const char* find(const std::string& id, size_t* length);
    struct Doc;
    std::unique_ptr<Doc> m_doc;
    bool m_loaded = false;
};

#endif
