// A whole level simulated headless, with everything the battle runs: level 1 (eight zombies to kill)
// played from a fresh save to its score screen by a fixed script of keys, the one the level tests
// use (turn to each side in turn and attack). Two figures:
//  - speed: the game time the script plays over the wall time it takes, in this process, through the
//    harness's own script runner (start-up is a figure of bench_startup and is left out here);
//  - peak memory: `/usr/bin/time -v` of the game's executable playing the same script.
// Each round checks that the level was won and its score screen reached; a round that was not is
// an error, not a fast figure.
#include "BenchFigure.h"

#include "ZombileTools/RandomTools.h"
#include "battle/GameScene.h"

#include "zge/Clock.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Log.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LEVEL_PROFILE_ON() CALLGRIND_START_INSTRUMENTATION
#define LEVEL_PROFILE_OFF() CALLGRIND_STOP_INSTRUMENTATION
#else
#define LEVEL_PROFILE_ON()
#define LEVEL_PROFILE_OFF()
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 1;
constexpr long kSeed = 11;

std::string levelScript(bool marks)
{
    static const char* const fight[] = {"key J down", "frames 20",      "key J up",   "frames 4",    "key Left down",
                                        "frames 1",   "key Left up",    "key J down", "frames 20",   "key J up",
                                        "frames 4",   "key Right down", "frames 1",   "key Right up"};
    // The first two frames enter the battle: bench_startup's level start holds them.
    std::string s = marks ? "frames 2\nmark\nframes 198\n" : "frames 200\n";
    for (int round = 0; round < 40; ++round)
        for (const char* line : fight)
            s += std::string(line) + "\n";
    s += "wait 4000\n";
    s += marks ? "mark\n" : "state\n";
    s += "quit\n";
    return s;
}

/// A fresh save folder whose skill guide has been seen (it would hold the battle once the skill has
/// charged), as a player who has played a level before has it.
std::string freshDataDir()
{
    char tmpl[] = "/tmp/zombie-bench-level-XXXXXX";
    if (!mkdtemp(tmpl))
        return "";
    int32_t guide[18] = {};
    guide[6] = 1;
    std::ofstream(std::string(tmpl) + "/zombieDataGuide.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(guide), sizeof guide);
    return tmpl;
}

bool wonAndSettled(const std::string& state)
{
    std::string compact;
    for (char c : state)
        if (c != ' ')
            compact += c;
    return compact.find("\"won\":true") != std::string::npos &&
           compact.find("\"closeReady\":true") != std::string::npos;
}

struct Mark {
    std::chrono::steady_clock::time_point wall;
    int64_t gameMs = 0;
};

std::vector<Mark> g_marks;
std::string g_lastState;

/// One level in this process; returns game time over wall time, or 0 if the level was not won.
double playInProcess()
{
    const std::string dir = freshDataDir();
    g_marks.clear();
    g_lastState.clear();
    QD_pinRandomSeed(kSeed);
    std::istringstream script(levelScript(true));
    const std::string file = dir + "/level.txt";
    std::ofstream(file) << script.str();
    zge::HarnessSettings o;
    o.programName = "bench_level";
    o.headless = true;
    o.resources = std::string(ZOMBIE_SOURCE_DIR) + "/Resources";
    o.dataDir = dir;
    o.width = 960;
    o.height = 640;
    o.script = file;
    const int status = zge::Harness::run(o);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (status != 0 || g_marks.size() != 2 || !wonAndSettled(g_lastState))
        return 0;
    const double wall = std::chrono::duration<double>(g_marks[1].wall - g_marks[0].wall).count();
    const double game = static_cast<double>(g_marks[1].gameMs - g_marks[0].gameMs) / 1000.0;
    return wall > 0 ? game / wall : 0;
}

struct ProcessRun {
    double peakMb = 0;
    double ratio = 0; ///< game time over the whole process's wall time, start-up included
};

/// The executable under `/usr/bin/time -v`; peakMb stays 0 if the level was not won.
ProcessRun playProcess()
{
    ProcessRun r;
    const std::string dir = freshDataDir();
    const std::string script = dir + "/level.txt", out = dir + "/out.txt", times = dir + "/time.txt";
    std::ofstream(script) << levelScript(false);
    const std::string cmd = "/usr/bin/time -v -o " + times + " " ZOMBIE_BINARY_DIR "/zombie --headless --data-dir " +
                            dir + " --start-level " + std::to_string(kLevel) + " --seed " + std::to_string(kSeed) +
                            " --script " + script + " >" + out + " 2>/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::stringstream state, t;
    state << std::ifstream(out).rdbuf();
    t << std::ifstream(times).rdbuf();
    const std::string text = t.str();
    const std::string key = "Maximum resident set size (kbytes): ";
    const size_t at = text.find(key);
    if (status == 0 && at != std::string::npos && wonAndSettled(state.str())) {
        r.peakMb = std::atof(text.c_str() + at + key.size()) / 1024.0;
        // The script's game time: 200 frames, 40 rounds of 50 frames and 4 s, the level start included.
        r.ratio = (2200.0 / 60.0 + 4.0) / wall;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // One argument of our own: the number of rounds (11 by default). There are no Google Benchmark
    // cases here, so its options (as the other benches take them) are passed over.
    int rounds = 11;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            rounds = std::max(1, std::atoi(argv[i]));
    zge::setLogSink([](zge::LogLevel, const std::string&) {});
    registerBattleHarness(kLevel);
    zge::Harness::addCommand("mark", [](const std::vector<std::string>&, std::ostream&, std::string&) {
        g_marks.push_back({std::chrono::steady_clock::now(), zge::Clock::nowMs()});
        // Under `valgrind --tool=callgrind --instr-atstart=no` only the timed part of the rounds after
        // the first is counted: the first also pays the process's one-time loads (pictures, fonts).
        static int timedParts = 0;
        if (g_marks.size() == 1 && timedParts++ > 0)
            LEVEL_PROFILE_ON();
        if (g_marks.size() == 2) {
            LEVEL_PROFILE_OFF();
            std::ostringstream state;
            std::string error;
            zge::Harness::runCommand({"state"}, state, error);
            g_lastState = state.str();
        }
        return true;
    });
    std::vector<double> speed, peak, whole;
    for (int r = 0; r < rounds; ++r) {
        const double x = playInProcess();
        if (x <= 0) {
            std::fprintf(stderr, "bench_level: round %d: level %d was not won and settled\n%s\n", r, kLevel,
                         g_lastState.substr(0, 2000).c_str());
            return 1;
        }
        speed.push_back(x);
        const ProcessRun p = playProcess();
        if (p.peakMb <= 0) {
            std::fprintf(stderr, "bench_level: round %d: the executable did not win level %d\n", r, kLevel);
            return 1;
        }
        peak.push_back(p.peakMb);
        whole.push_back(p.ratio);
    }
    zge::setLogSink(nullptr);
    std::printf("(the same level as a whole process, start-up included: median %.0fx real time)\n",
                bench::median(whole));
    bench::printFigure("whole level headless, game time / wall time", speed, "x real time", 5000, true);
    bench::printFigure("whole level headless, peak memory", peak, "MB", 64);
    return 0;
}
