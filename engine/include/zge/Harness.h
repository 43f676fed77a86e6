#ifndef ZGE_HARNESS_H
#define ZGE_HARNESS_H

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zge {

class Application;
class DumpWriter;
class Node;

/// What the caller decides for one run: the executable reads its command line into this.
struct HarnessSettings {
    std::string programName = "zge"; ///< prefix of the runner's own messages
    bool headless = false;
    std::string resources;                 ///< empty: keep the current resource root
    std::string dataDir;                   ///< empty: the per-user data folder
    int width = 0, height = 0;             ///< window size in pixels; both must be given
    int designWidth = 0, designHeight = 0; ///< 0: the window size
    bool clockSet = false;
    int64_t clockMs = 0;
    std::string script = "-"; ///< headless script file, "-" for standard input
    std::string scriptText;   ///< these commands instead of the script file, when set; in a window, at its pace
};

/// The program runner and the headless harness. `run` starts the application on the chosen
/// backend; headless it reads a script of one command a line and drives the real game loop with the
/// virtual clock. Other parts of the game extend it without editing it:
///  - `setApplicationFactory` provides the game's application (until then an empty scene runs);
///  - `addStateProvider` adds fields to the `state` document;
///  - `addCommand` adds script commands (`screenshot`, `video-finish`...).
class Harness {
public:
    /// Writes fields into the open top-level `state` object, e.g. `w.field("gold", 120)`.
    using StateProvider = std::function<void(DumpWriter&)>;
    /// Handles one script line's arguments (the command name removed). Output documents go to
    /// `out`; return false with `error` set for a bad line.
    using CommandHandler = std::function<bool(const std::vector<std::string>& args, std::ostream& out, std::string& error)>;
    using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

    static void setApplicationFactory(ApplicationFactory factory);
    /// Same name again replaces the provider; providers run in the order first added.
    static void addStateProvider(const std::string& name, StateProvider provider);
    static void removeStateProvider(const std::string& name);
    /// Built-in commands cannot be replaced.
    static bool addCommand(const std::string& name, CommandHandler handler);

    /// Starts the application and runs it to the end: the desktop loop, or headless the script.
    /// Returns the exit status (0 fine, 1 start-up failure, 2 bad settings or a bad script line).
    static int run(const HarnessSettings& settings);

    /// Runs a script against the current director (tests use it with their own scenes). Switches to
    /// the virtual clock if it is not on. Stops at `quit`, at the end of input or when the director
    /// ends; a bad line prints "<name>:<line>: <message>" to `err` and returns 2.
    static int runScript(std::istream& in, std::ostream& out, std::ostream& err, const std::string& name = "script");
    /// Runs one already-split command; false with `error` on a bad command.
    static bool runCommand(const std::vector<std::string>& words, std::ostream& out, std::string& error);
    /// Splits a line into words; `#` at a word start begins a comment, except a `tap-node #N` key.
    static std::vector<std::string> splitLine(const std::string& line);

    /// The running scene's tree, one JSON object per node (see README "Headless harness").
    static std::string dumpJson();
    static void writeNode(DumpWriter& w, const Node* node);
    static std::string stateJson();
    /// The same document with only the named providers' fields (the frame, clock and scene fields
    /// always); what a frequent reader such as the autoplay bot asks for. False with `error` when a
    /// name is no provider's.
    static bool stateJson(const std::vector<std::string>& only, std::string& out, std::string& error);
    /// First visible node, in tree order, whose lookup key (name, widget name, frame name) is `key`,
    /// or whose tag is N for "#N".
    static Node* findNodeByKey(const std::string& key);
    /// Milliseconds per harness frame.
    static constexpr double kFrameMs = 1000.0 / 60.0;
    /// Largest `frames N` (about 46 hours of play) and `wait MS` (about 28 hours): a script asking
    /// for more is mistyped, and would otherwise run for ever.
    static constexpr int64_t kMaxFrames = 10000000;
    static constexpr int64_t kMaxWaitMs = 100000000;
    /// `clock MS` and --clock: within this many milliseconds of 1970 either way (some 31,000
    /// years), where the clock's double keeps whole milliseconds.
    static constexpr int64_t kMaxClockMs = 1000000000000000;
};

} // namespace zge

#endif
