// Cost of saving the main record, beside the bare minimum of a durable replace of the same 1572
// bytes (write, fsync, rename), and the ratio of the two.
#include "saves/GameData.h"

#include "zge/FileUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
    return ok && ::rename(temp.c_str(), target.c_str()) == 0;
}

// The disk is shared with other work, so the ratio comes from the two taken in turn, pair by pair,
// and their medians: a slow moment then hits both alike.
void printInterleavedRatio(int pairs)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> save, bare;
    const std::string target = g_dir + "/bare.dat";
    for (int i = 0; i < pairs; ++i) {
        ++gameHistoryData.killCount;
        auto t0 = clock::now();
        bool a = saveGameData();
        auto t1 = clock::now();
        bool b = bareReplace(target);
        auto t2 = clock::now();
        if (!a || !b) {
            std::printf("interleaved run failed\n");
            return;
        }
        save.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bare.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    double s = median(save), b = median(bare);
    std::printf("interleaved, %d pairs: saveGameData %.1f us, bare write+fsync+rename %.1f us, ratio %.3f\n", pairs,
                s, b, s / b);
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

// Keeps the mean real time of each run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    double saveNs = 0, bareNs = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // With repetitions only the mean stands for the run.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
                continue;
            double ns = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("BM_saveGameData") == 0)
                saveNs = ns;
            else if (r.benchmark_name().find("BM_bareWriteFsyncRename") == 0)
                bareNs = ns;
        }
    }
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.bareNs > 0 && reporter.saveNs > 0)
        std::printf("saveGameData / bare write+fsync+rename of %zu bytes: %.3f (%.1f us vs %.1f us)\n",
                    GAME_DATA_SIZE, reporter.saveNs / reporter.bareNs, reporter.saveNs / 1000.0,
                    reporter.bareNs / 1000.0);
    printInterleavedRatio(500);
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);
    return 0;
}
