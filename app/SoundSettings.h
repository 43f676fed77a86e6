#ifndef ZOMBIE_APP_SOUNDSETTINGS_H
#define ZOMBIE_APP_SOUNDSETTINGS_H

// The desktop's loudness settings, kept in a small file of their own in the data folder: the six save
// files have fixed formats the phone shares.

#include <string>

namespace zombie_cli {

constexpr const char* kSettingsFile = "settings.txt";

struct SoundSettings {
    int music = 100;   ///< 0-100
    int effects = 100; ///< 0-100
};

/// The settings in `dataDir`; defaults when there is no file. A damaged line is logged and its value
/// keeps the default, the other lines still count.
SoundSettings loadSoundSettings(const std::string& dataDir);

/// Writes the file (replacing it whole, so a crash leaves the old one); false with a log line on failure.
bool saveSoundSettings(const std::string& dataDir, const SoundSettings& settings);

} // namespace zombie_cli

#endif
