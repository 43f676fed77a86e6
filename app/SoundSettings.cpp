/*
 * Keeps music and effects loudness between runs as "key N" lines in a text file. Loading starts
 * from the defaults and overwrites only what a well-formed line gives; saving writes both values
 * to a temporary file and renames it over the old one. To change one value, load first, or the
 * other is lost in the rewrite.
 */
#include "SoundSettings.h"

#include "zge/Log.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zombie_cli {

namespace {

namespace fs = std::filesystem;

std::string pathIn(const std::string& dataDir) { return (fs::path(dataDir) / kSettingsFile).string(); }

// The empty test matters: strtol reads "" as 0 with nothing left over, so a key without a number
// would mute the sound.
bool volumeValue(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end || v < 0 || v > 100)
        return false;
    out = int(v);
    return true;
}

} // namespace

SoundSettings loadSoundSettings(const std::string& dataDir)
{
    SoundSettings s;
    const std::string path = pathIn(dataDir);
    std::ifstream in(path);
    if (!in)
        return s;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key, value, extra;
        // "music-volume 50 60" leaves 60 in extra and is refused. When a key repeats, its last
        // good line counts.
        words >> key >> value >> extra;
        int v = 0;
        const bool known = key == "music-volume" || key == "sfx-volume";
        if (!known || !volumeValue(value, v) || !extra.empty()) {
            zge::log(zge::LogLevel::Warning,
                     "settings: %s line %d is not \"music-volume N\" or \"sfx-volume N\" (0-100): %s", path.c_str(),
                     number, line.c_str());
            continue;
        }
        (key == "music-volume" ? s.music : s.effects) = v;
    }
    return s;
}

bool saveSoundSettings(const std::string& dataDir, const SoundSettings& settings)
{
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string path = pathIn(dataDir), temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "# Loudness, 0-100; the command line's --music-volume and --sfx-volume change it.\n"
            << "music-volume " << settings.music << "\n"
            << "sfx-volume " << settings.effects << "\n";
        // Flushed before the test because a write error may show only once the buffer is written
        // out; the block then closes the file ahead of the rename.
        if (!out.flush()) {
            zge::log(zge::LogLevel::Warning, "settings: cannot write %s", temp.c_str());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        zge::log(zge::LogLevel::Warning, "settings: cannot replace %s: %s", path.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace zombie_cli
