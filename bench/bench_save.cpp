// Cost of saving the main record, beside the same durable replace of the same 1572 bytes written by
// hand (temporary file, write, fsync, rename, fsync of the folder), and the ratio of the two, taken
// in turn round by round.
#include "BenchFigure.h"

#include "saves/GameData.h"

#include "zge/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_dir;

bool bareReplace(const std::string& target)
{
    const std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, &gameHistoryData, GAME_DATA_SIZE) == ssize_t(GAME_DATA_SIZE) && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    // The rename itself is durable only once the folder is.
    int dir = ::open(g_dir.c_str(), O_RDONLY | O_DIRECTORY);
    ok = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

void BM_saveGameData(benchmark::State& state)
{
    gameHistoryData.goldMoney = 1000;
    for (auto _ : state) {
        ++gameHistoryData.killCount;
        if (!saveGameData())
            state.SkipWithError("saveGameData failed");
    }
}

void BM_bareWriteFsyncRename(benchmark::State& state)
{
    const std::string target = g_dir + "/bare.dat";
    for (auto _ : state) {
        ++gameHistoryData.killCount;
        if (!bareReplace(target))
            state.SkipWithError("bare write failed");
    }
}

BENCHMARK(BM_saveGameData)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_bareWriteFsyncRename)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // ZOMBIE_BENCH_DIR picks the disk to measure on (the temporary folder by default).
    const char* base = std::getenv("ZOMBIE_BENCH_DIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zombie-bench-save-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        std::perror("bench_save: mkdtemp");
        return 1;
    }
    g_dir = tmpl;
    zge::FileUtils::instance().setWritablePath(g_dir);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The disk is shared with other work: each round times 25 saves of each kind in turn.
    gameHistoryData.goldMoney = 1000;
    const std::string target = g_dir + "/bare.dat";
    bool failed = false;
    std::vector<double> ratios = bench::interleavedRatios(
        21, 25,
        [&] {
            ++gameHistoryData.killCount;
            failed |= !saveGameData();
        },
        [&] {
            ++gameHistoryData.killCount;
            failed |= !bareReplace(target);
        });
    std::filesystem::remove_all(g_dir);
    if (failed) {
        std::fprintf(stderr, "bench_save: a save failed\n");
        return 1;
    }
    char name[128];
    std::snprintf(name, sizeof name, "saveGameData / the same durable replace by hand (%zu bytes)", GAME_DATA_SIZE);
    bench::printFigure(name, ratios, "x", 1.1);
    return 0;
}
