// Start-up of the game's executable, process start to exit: a headless start through its first
// frame (the cover, which loads the saves in that frame), and `--start-level 0` through its first
// two frames (the battle scene enters in the first and runs its own routines in the second). Exit is
// included, so each figure is a little more than the goal names. The three kinds of run are taken in
// turn, round by round, beside `--help` as the floor any run of this executable pays (loading its
// shared libraries).
#include "BenchFigure.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the executable with `args`, output to /dev/null; the wall time in ms, or -1 when it failed.
double runMs(const std::string& exe, const std::vector<std::string>& args)
{
    std::vector<std::string> words{exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int status = 0;
    bool ok = false;
    const double s = bench::secondsOf([&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            return;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    posix_spawn_file_actions_destroy(&actions);
    return ok ? s * 1000 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string exe = argc > 1 ? argv[1] : std::string(ZOMBIE_BINARY_DIR) + "/zombie";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    std::string tmpl = (std::filesystem::temp_directory_path() / "zombie-bench-startup-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    const std::string dir = tmpl;
    const std::string oneFrame = dir + "/one-frame.txt", twoFrames = dir + "/two-frames.txt";
    std::ofstream(oneFrame) << "frames 1\n";
    std::ofstream(twoFrames) << "frames 2\n";
    const std::string data = dir + "/data";
    std::filesystem::create_directories(data);
    const std::vector<std::string> help{"--help"};
    const std::vector<std::string> headless{"--headless", "--data-dir", data, "--seed", "1", "--script", oneFrame};
    const std::vector<std::string> level0{"--headless",    "--data-dir", data,       "--seed", "1",
                                          "--start-level", "0",          "--script", twoFrames};

    // The first start writes the saves; the figures are of a player's later starts.
    if (runMs(exe, headless) < 0 || runMs(exe, level0) < 0) {
        std::fprintf(stderr, "bench_startup: %s does not start headless\n", exe.c_str());
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::vector<double> floorMs, headlessMs, levelMs;
    const std::vector<const std::vector<std::string>*> kinds{&help, &headless, &level0};
    std::vector<std::vector<double>*> out{&floorMs, &headlessMs, &levelMs};
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const size_t i = (k + static_cast<size_t>(r)) % kinds.size();
            const double ms = runMs(exe, *kinds[i]);
            if (ms < 0) {
                std::fprintf(stderr, "bench_startup: a run failed\n");
                std::filesystem::remove_all(dir);
                return 1;
            }
            out[i]->push_back(ms);
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("process floor (--help: libraries loaded, nothing run): median %.1f ms (min %.1f)\n",
                bench::median(floorMs), bench::minimum(floorMs));
    bench::printFigure("headless start to its first frame", headlessMs, "ms", 50);
    bench::printFigure("--start-level 0 to its first battle frame", levelMs, "ms", 80);
    return 0;
}
