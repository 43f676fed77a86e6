#ifndef ZOMBIE_APP_COMMANDLINE_H
#define ZOMBIE_APP_COMMANDLINE_H

// The `zombie` command line: what the executable is asked to do, read into settings before anything
// loads. The engine's runner takes the harness part as it is; the rest is for main().

#include "zge/DesktopBackend.h"
#include "zge/Harness.h"

#include <optional>
#include <string>
#include <vector>

namespace zombie_cli {

constexpr const char* kProgramName = "zombie";
/// The window's title; the program name also names the per-user data folder.
constexpr const char* kWindowTitle = "Zombie";
constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 640;

enum class Mode { Play, Help, CheckContent, ShowSave };

struct CommandLine {
    Mode mode = Mode::Play;
    /// Product name, window and design size, plus what the options set.
    zge::HarnessSettings harness;
    bool verbose = false;
    std::optional<long> seed;
    int startLevel = -1;           ///< -1: open on the cover
    bool autoplay = false;         ///< --autoplay: the bot plays startLevel
    std::string recordFile;        ///< --record: the bot's run is written here
    std::string replayFile;        ///< --replay: a recorded run to play back
    std::string loadout;           ///< --loadout: save files copied into the data folder first
    std::string catalogue;         ///< --check-content --catalogue
    std::vector<std::string> only; ///< --check-content --only, in order
    std::optional<int> musicVolume; ///< --music-volume, 0-100; unset: the settings file's
    std::optional<int> sfxVolume;   ///< --sfx-volume, 0-100
    zge::DesktopRenderer renderer = zge::DesktopRenderer::Automatic; ///< --renderer

    CommandLine();
};

/// Reads argv without the program name. False with `error` (one line, no program prefix) on a bad
/// option or value; `unknown` tells an option nobody knows from a bad value of a known one.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error,
                      bool* unknown = nullptr);

/// Whether a window could open here: an X11 or Wayland display is named.
bool displayNamed();

/// The six save files' names, as the game writes them into its data folder.
extern const char* const kSaveFileNames[6];

/// Copies the save files `loadout` holds (only those six names) into `dataDir`, made if missing,
/// replacing files of the same names; `copied` gets their names. False with `error` (one line) when
/// the folder is missing, holds none of them, or a copy fails.
bool copyLoadout(const std::string& loadout, const std::string& dataDir, std::string& error,
                 std::vector<std::string>* copied = nullptr);

/// Every option with a line on what it does, as --help prints it.
std::string usageText();

/// Empty when `dir` holds the game's content; otherwise what is missing, for one line
/// ("lua/ is missing", "no such folder", ...).
std::string missingResources(const std::string& dir);

} // namespace zombie_cli

#endif
