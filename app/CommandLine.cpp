/*
 * Turns the program's arguments into a CommandLine and does the file-system groundwork a run needs
 * before the game starts. Parsing has two stages: a loop stores values and notes which modes
 * accept the options it met, then the combinations are judged, since the mode may be named last.
 * Failures come back as one line of text for the caller to print. The loadout copy relies on the
 * parser having insisted on a named data folder.
 */
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zombie_cli {

namespace {

namespace fs = std::filesystem;

// Which modes an option belongs to; a stray one is refused rather than quietly ignored.
enum : unsigned { kPlay = 1, kCheck = 2, kShow = 4, kAll = 7 };

// Accepts s only when strtoll uses it up to the last character: "12" gives 12, while "12x" stops
// at the x and is refused. A number too large for long long sets errno and fails as well. out is
// written on success alone.
bool wholeNumber(const std::string& s, long long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end)
        return false;
    out = v;
    return true;
}

const char* modeOption(Mode m)
{
    switch (m) {
    case Mode::CheckContent: return "--check-content";
    case Mode::ShowSave: return "--show-save";
    default: return "";
    }
}

} // namespace

CommandLine::CommandLine()
{
    harness.programName = kProgramName;
    harness.width = kDesignWidth;
    harness.height = kDesignHeight;
    harness.designWidth = kDesignWidth;
    harness.designHeight = kDesignHeight;
}

// Expects o freshly constructed, since a mode or file left from an earlier parse would count as
// given. Values are stored as they are read, so after false o may be half filled and should be
// dropped.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& o, std::string& error, bool* unknown)
{
    if (unknown)
        *unknown = false;
    bool help = false;
    // Judged only after the loop: in "--catalogue F --check-content" the mode is not yet known
    // when the option that depends on it is read.
    std::vector<std::pair<std::string, unsigned>> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A following option is not a value: "--data-dir --headless" lost its folder.
        auto value = [&](std::string& out) {
            // rfind from position 0 can match only at the front, which makes this a prefix test. A
            // single dash passes, as "--clock -5" and "--script -" need.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto folder = [&](std::string& out) {
            if (!value(out))
                return false;
            if (out.empty()) {
                error = a + " needs a folder, got an empty name";
                return false;
            }
            return true;
        };
        std::string v;
        // Play only, unless the option's branch says otherwise; an option for a tool mode has to
        // set its own mask.
        unsigned modes = kPlay;
        if (a == "--help" || a == "-h") {
            // Only noted here, so the remaining arguments are still read: "--help --bogus" fails
            // as an unknown option.
            help = true;
            modes = kAll;
        } else if (a == "--verbose") {
            o.verbose = true;
            modes = kAll;
        } else if (a == "--check-content" || a == "--show-save") {
            const Mode m = a == "--check-content" ? Mode::CheckContent : Mode::ShowSave;
            if (o.mode != Mode::Play && o.mode != m) {
                error = "--check-content and --show-save are separate runs; give one of them";
                return false;
            }
            o.mode = m;
            modes = kAll;
        } else if (a == "--headless") {
            // The tools never open a window, so it is true of them too.
            o.harness.headless = true;
            modes = kAll;
        } else if (a == "--resources") {
            if (!folder(o.harness.resources))
                return false;
            modes = kAll;
        } else if (a == "--data-dir") {
            if (!folder(o.harness.dataDir))
                return false;
            modes = kPlay | kShow;
        } else if (a == "--script") {
            if (!value(o.harness.script))
                return false;
            if (o.harness.script.empty()) {
                error = "--script needs a file or -, got an empty name";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The fourth conversion is there to catch leftovers: "800x600" fills three, "800x600p"
            // fills four and "800x" only two, so exactly three makes a size.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 || h < 1 ||
                w > 16384 || h > 16384) {
                error = "--size needs WxH in pixels, got \"" + v + "\"";
                return false;
            }
            o.harness.width = w;
            o.harness.height = h;
        } else if (a == "--clock") {
            long long ms = 0;
            if (!value(v))
                return false;
            if (!wholeNumber(v, ms) || ms < -zge::Harness::kMaxClockMs || ms > zge::Harness::kMaxClockMs) {
                error = "--clock needs milliseconds within +-" + std::to_string(zge::Harness::kMaxClockMs) +
                        ", got \"" + v + "\"";
                return false;
            }
            o.harness.clockSet = true;
            o.harness.clockMs = ms;
        } else if (a == "--seed") {
            // A mistyped seed must not quietly pin 0: the run would repeat, but not the one asked for.
            long long seed = 0;
            if (!value(v))
                return false;
            // The range test matters where long is narrower than long long: with a 32-bit long,
            // 3000000000 parses but would not survive the cast below.
            if (!wholeNumber(v, seed) || seed < LONG_MIN || seed > LONG_MAX) {
                error = "--seed needs a whole number, got \"" + v + "\"";
                return false;
            }
            o.seed = static_cast<long>(seed);
        } else if (a == "--start-level") {
            long long level = 0;
            if (!value(v))
                return false;
            // 30 to 998 are refused, and so are negative levels, so startLevel is -1 only when no
            // option has set it.
            if (!wholeNumber(v, level) || !((level >= 0 && level <= 29) || level == 999)) {
                error = "--start-level needs a level 0-29 or 999, got \"" + v + "\"";
                return false;
            }
            o.startLevel = static_cast<int>(level);
        } else if (a == "--autoplay") {
            long long level = 0;
            if (!value(v))
                return false;
            if (!wholeNumber(v, level) || !((level >= 0 && level <= 29) || level == 999)) {
                error = "--autoplay needs a level 0-29 or 999, got \"" + v + "\"";
                return false;
            }
            // Shares startLevel with --start-level, so the later of the two decides: "--autoplay 5
            // --start-level 7" has the bot play level 7.
            o.startLevel = static_cast<int>(level);
            o.autoplay = true;
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? o.recordFile : o.replayFile;
            if (!value(file))
                return false;
            if (file.empty()) {
                error = a + " needs a file, got an empty name";
                return false;
            }
        } else if (a == "--loadout") {
            if (!folder(o.loadout))
                return false;
        } else if (a == "--music-volume" || a == "--sfx-volume") {
            long long volume = 0;
            if (!value(v))
                return false;
            if (!wholeNumber(v, volume) || volume < 0 || volume > 100) {
                error = a + " needs a whole number 0-100, got \"" + v + "\"";
                return false;
            }
            (a == "--music-volume" ? o.musicVolume : o.sfxVolume) = static_cast<int>(volume);
        } else if (a == "--renderer") {
            if (!value(v))
                return false;
            if (v == "auto")
                o.renderer = zge::DesktopRenderer::Automatic;
            else if (v == "accelerated")
                o.renderer = zge::DesktopRenderer::Accelerated;
            else if (v == "software")
                o.renderer = zge::DesktopRenderer::Software;
            else {
                error = "--renderer needs auto, accelerated or software, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--catalogue") {
            if (!value(o.catalogue))
                return false;
            modes = kCheck;
        } else if (a == "--only") {
            if (!value(v))
                return false;
            o.only.push_back(v);
            modes = kCheck;
        } else {
            error = "unknown option \"" + a + "\"";
            // Set on this path alone, which lets the caller print the usage text for an unknown
            // option but not for a bad value.
            if (unknown)
                *unknown = true;
            return false;
        }
        seen.emplace_back(a, modes);
    }
    // Help wins over a tool mode and skips the combination checks, so "--help --only x" is
    // accepted.
    if (help) {
        o.mode = Mode::Help;
        return true;
    }
    // Beside a tool mode, --autoplay or --replay skips this block and is refused by the mode check
    // at the end.
    if (o.mode == Mode::Play && (o.autoplay || !o.replayFile.empty())) {
        // The bot or the replay gives the commands; a script beside it would fight it for the keys.
        for (const auto& seenOption : seen)
            if (seenOption.first == "--script") {
                error = (o.autoplay ? "--autoplay" : "--replay") + std::string(" plays by itself, without --script");
                return false;
            }
        if (o.autoplay && !o.replayFile.empty()) {
            error = "give one of --autoplay and --replay";
            return false;
        }
        // Without --headless the run is shown in a window where there is a display, at its real pace.
        if (o.autoplay) {
            // A bot's run always repeats: without a seed, seed 1.
            if (!o.seed)
                o.seed = 1;
            // "--autoplay 5" without a seed yields the lines "autoplay 5 1" and "quit". The seed
            // is tested for presence, not value, so "--seed 0" stays 0.
            o.harness.scriptText =
                "autoplay " + std::to_string(o.startLevel) + " " + std::to_string(*o.seed) + "\nquit\n";
        } else {
            o.harness.scriptText = "replay\nquit\n";
        }
    }
    // Into the player's own folder it would overwrite his progress: a loadout goes to a named one.
    if (o.mode == Mode::Play && !o.loadout.empty() && o.harness.dataDir.empty()) {
        // main() hands this folder name to copyLoadout() as it stands, with no fallback to the
        // player's folder, so an empty one must not get past here.
        error = "--loadout replaces the data folder's saves: give a scratch --data-dir";
        return false;
    }
    // From here on a recording implies autoplay and therefore a seed, which main.cpp dereferences
    // without a test when it starts the recording. It also rules out recording a replay, since
    // --autoplay and --replay were refused together above.
    if (o.mode == Mode::Play && !o.recordFile.empty() && !o.autoplay) {
        error = "--record records a bot's run: give --autoplay";
        return false;
    }
    const unsigned mode = o.mode == Mode::CheckContent ? kCheck : o.mode == Mode::ShowSave ? kShow : kPlay;
    // Refuses the first option, in the order typed, whose mask lacks the current mode's bit. Under
    // --show-save (4), --data-dir has 1 | 4 = 5 and passes, while --size has 1, and 1 & 4 = 0 ends
    // the parse.
    for (const auto& [name, modes] : seen) {
        if (modes & mode)
            continue;
        if (o.mode == Mode::Play)
            error = name + " belongs to " + (modes & kCheck ? "--check-content" : "--show-save");
        else
            error = name + " does not apply to " + modeOption(o.mode);
        return false;
    }
    return true;
}

std::string usageText()
{
    // Adjacent literals join with nothing between them, so a line needs its own \n; the --renderer
    // entry is two literals with one break. Ranges and defaults are typed by hand here and have to
    // follow the parser when it changes.
    return "usage: zombie [--headless] [options]   play: a window where there is a display, headless otherwise\n"
           "       zombie --check-content [--resources DIR] [--catalogue FILE] [--only NAME]... [--verbose]\n"
           "       zombie --show-save [--data-dir DIR] [--resources DIR]\n"
           "       zombie --help\n"
           "\n"
           "Game and harness:\n"
           "  --headless         no window; run on a virtual clock, driven by harness commands\n"
           "  --script FILE|-    headless: the command script, - for standard input (the default)\n"
           "  --resources DIR    the game's content (default: the Resources/ folder of this build's source)\n"
           "  --data-dir DIR     the saved game's folder (default: $XDG_DATA_HOME/zombie or ~/.local/share/zombie)\n"
           "  --size WxH         window size in pixels (default 960x640, the design size)\n"
           "  --clock MS         headless: start the wall clock at MS milliseconds since 1970\n"
           "  --seed N           pin the random source, so that a run repeats exactly\n"
           "  --autoplay N       a bot plays level N to its end and prints its result as one JSON line (seed 1 unless\n"
           "                     --seed); in a window at normal speed where there is a display, unless --headless\n"
           "  --record FILE      with --autoplay: write the run (seed, clock, data digest, inputs) to FILE\n"
           "  --replay FILE      play a recorded run back; it must end in the recorded state\n"
           "  --loadout DIR      first copy the save files in DIR (zombieData.dat, zombieShopData_xxx.dat, ...) into\n"
           "                     the data folder, replacing the ones there: for a scratch --data-dir\n"
           "  --start-level N    enter level N at once, without menus or energy: 0-29, or 999 the endless mode\n"
           "  --music-volume N   music loudness 0-100, remembered in the data folder's settings.txt (default 100)\n"
           "  --sfx-volume N     sound effects loudness 0-100, remembered likewise (default 100)\n"
           "  --renderer KIND    the window's drawing: auto (the graphics card where there is one), accelerated, "
           "software\n"
           "  --verbose          show the debug log too (or ZOMBIE_LOG=debug); otherwise warnings and errors only\n"
           "\n"
           "Content check (--check-content): loads the content as the game does and reports every problem\n"
           "  --resources DIR    the content to check\n"
           "  --catalogue FILE   the animation catalogue (default: DIR/../tools/catalogue/animations.json)\n"
           "  --only NAME        run only this check (repeatable); an unknown name lists the checks\n"
           "  --verbose          keep the game's own log lines\n"
           "\n"
           "Saved games (--show-save): the six save files decoded as JSON, problems named\n"
           "  --data-dir DIR     the folder to read (default: the player's data folder)\n"
           "  --resources DIR    the hero tables, to name the weapon the game really gives (default: as above)\n"
           "\n"
           "Exit status: 0 fine; 1 the game did not start, or the content check found problems;\n"
           "2 a bad option or value, no game resources, or a bad script line.\n";
}

// A variable set to an empty string counts as unset. Only the environment is read and no display
// is contacted, so true does not promise that a window will open.
bool displayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

const char* const kSaveFileNames[6] = {"zombieData.dat",         "zombieDataPhySi.dat",
                                       "zombieDataGuide.dat",    "zombieShopData_xxx.dat",
                                       "zombieArchieveData.dat", "zombieDayLoginGiftData.dat"};

// No save file is touched until the source has proved to be a folder, to hold at least one of the
// names and to differ from the destination.
bool copyLoadout(const std::string& loadout, const std::string& dataDir, std::string& error,
                 std::vector<std::string>* copied)
{
    std::error_code ec;
    if (!fs::is_directory(loadout, ec)) {
        error = "--loadout " + loadout + ": " + (fs::exists(loadout, ec) ? "not a folder" : "no such folder");
        return false;
    }
    // Absent names are skipped, so a partial loadout is allowed, and the data folder keeps its own
    // copies of the files not found here.
    std::vector<std::string> found;
    for (const char* name : kSaveFileNames)
        if (fs::is_regular_file(fs::path(loadout) / name, ec))
            found.emplace_back(name);
    if (found.empty()) {
        error = "--loadout " + loadout + ": holds no save file (zombieData.dat, zombieDataGuide.dat, ...)";
        return false;
    }
    // The result is not tested here: if the folder cannot be made, the first copy below fails and
    // reports it.
    fs::create_directories(dataDir, ec);
    // equivalent() compares the folders themselves rather than their spelling, so "./saves" for
    // "saves" or a link is caught. Without this the loop would remove the very file it is about to
    // copy.
    if (fs::exists(dataDir, ec) && fs::equivalent(loadout, dataDir, ec)) {
        error = "--loadout " + loadout + ": is the data folder itself";
        return false;
    }
    for (const std::string& name : found) {
        const fs::path to = fs::path(dataDir) / name;
        // Removed first, so that a link of that name is replaced rather than written through.
        fs::remove(to, ec);
        // copy_file without options refuses an existing target, so it needs the remove above too.
        // On failure the files copied before this one stay replaced.
        if (!fs::copy_file(fs::path(loadout) / name, to, ec)) {
            error = "--loadout: cannot copy " + name + " into " + dataDir + ": " + ec.message();
            return false;
        }
    }
    if (copied)
        *copied = found;
    return true;
}

// Probes two landmarks, a non-empty lua folder and one JSON file, instead of walking the whole
// content.
std::string missingResources(const std::string& dir)
{
    std::error_code ec;
    if (dir.empty())
        return "no folder given";
    if (!fs::is_directory(dir, ec))
        return fs::exists(dir, ec) ? "not a folder" : "no such folder";
    const bool lua = fs::is_directory(fs::path(dir) / "lua", ec) && !fs::is_empty(fs::path(dir) / "lua", ec);
    const bool texts = fs::is_regular_file(fs::path(dir) / "DataJson" / "userData.json", ec);
    // Comes before the single cases so that one line can name both gaps; otherwise only lua/ would
    // be reported.
    if (!lua && !texts)
        return "lua/ and DataJson/userData.json are missing";
    if (!lua)
        return "lua/ is missing or empty";
    if (!texts)
        return "DataJson/userData.json is missing";
    return {};
}

} // namespace zombie_cli
