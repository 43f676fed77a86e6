#ifndef ZOMBIE_GAMETESTSUPPORT_H
#define ZOMBIE_GAMETESTSUPPORT_H

// Small helpers shared by the game-data tests: a private temporary resource root per test process
// (several builds run the tests at once) and fixture copies.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

/// A fresh directory, unique to this process and `tag`, removed when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& tag)
    {
        std::string pattern = (fs::temp_directory_path() / ("zombie_" + tag + "_XXXXXX")).string();
        char* made = mkdtemp(pattern.data());
        m_path = made ? made : pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }

    void write(const std::string& relative, const std::string& content) const
    {
        fs::path p = m_path / relative;
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << content;
    }

private:
    fs::path m_path;
};

inline fs::path fixtureDir(const std::string& name)
{
    return fs::path(ZOMBIE_SOURCE_DIR) / "tests" / "fixtures" / "game" / name;
}

} // namespace testsupport

#endif
