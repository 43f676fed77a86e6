// Start-up cost of the configuration: the game's load of all 29 scripts and the text table, beside
// the plain lua5.1 interpreter running the same 29 files, and the ratio of the two.
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::string g_root;

void BM_gameLoadScriptsAndTexts(benchmark::State& state)
{
    for (auto _ : state) {
        LuaDataMgr::getInstance()->resetForTesting();
        ReadString::resetForTesting();
        LuaDataMgr::getInstance()->loadAllLua();
        benchmark::DoNotOptimize(ReadString::getInstance()->parse("btn0"));
    }
    if (!LuaDataMgr::getInstance()->failures().empty())
        state.SkipWithError("some scripts did not load");
}

void BM_gameLoadScriptsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        LuaDataMgr::getInstance()->resetForTesting();
        LuaDataMgr::getInstance()->loadAllLua();
    }
}

// The same files through luaL_dofile in a fresh state, without our loader or a process start.
void BM_plainLuaInProcess(benchmark::State& state)
{
    std::vector<std::string> paths;
    for (const char* f : LuaDataMgr::scriptFiles())
        paths.push_back(g_root + "/" + f);
    for (auto _ : state) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        for (const auto& p : paths)
            if (luaL_dofile(L, p.c_str()) != 0)
                lua_pop(L, 1);
        lua_close(L);
    }
}

std::string interpreterChunk()
{
    std::string code = "for _, f in ipairs({";
    for (const char* f : LuaDataMgr::scriptFiles())
        code += std::string("'") + f + "',";
    return code + "}) do dofile(f) end";
}

// The plain interpreter as a separate program, start-up included, run in the resource root.
void BM_lua51Interpreter(benchmark::State& state)
{
    const std::string code = "package.path='';" + interpreterChunk();
    char arg0[] = "lua5.1";
    char argE[] = "-e";
    std::vector<char> chunk(code.begin(), code.end());
    chunk.push_back('\0');
    char* argv[] = {arg0, argE, chunk.data(), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "lua5.1", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            state.SkipWithError("lua5.1 is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lua5.1 failed on the scripts");
            break;
        }
    }
}

BENCHMARK(BM_gameLoadScriptsAndTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_gameLoadScriptsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plainLuaInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_lua51Interpreter)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    double gameNs = 0, scriptsNs = 0, inProcessNs = 0, interpreterNs = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.error_occurred)
                continue;
            double ns = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
            const std::string name = r.benchmark_name();
            if (name.find("BM_gameLoadScriptsAndTexts") == 0)
                gameNs = ns;
            else if (name.find("BM_gameLoadScriptsOnly") == 0)
                scriptsNs = ns;
            else if (name.find("BM_plainLuaInProcess") == 0)
                inProcessNs = ns;
            else if (name.find("BM_lua51Interpreter") == 0)
                interpreterNs = ns;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // ZOMBIE_BENCH_RESOURCES picks other content (the checkout's Resources/ by default).
    const char* root = std::getenv("ZOMBIE_BENCH_RESOURCES");
    g_root = root && *root ? root : std::string(ZOMBIE_SOURCE_DIR) + "/Resources";
    zge::FileUtils::instance().setResourceRoot(g_root);
    zge::setLogSink([](zge::LogLevel, const std::string&) {});  // the loader's log lines are not the cost
    if (chdir(g_root.c_str()) != 0) {
        std::perror("bench_lua_load: resources");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.gameNs > 0 && reporter.interpreterNs > 0)
        std::printf("game load (29 scripts + text table) / lua5.1 running the 29 files: %.3f (%.2f ms vs %.2f ms)\n",
                    reporter.gameNs / reporter.interpreterNs, reporter.gameNs / 1e6, reporter.interpreterNs / 1e6);
    if (reporter.scriptsNs > 0 && reporter.inProcessNs > 0)
        std::printf("game load of the 29 scripts / luaL_dofile of them in-process: %.3f (%.2f ms vs %.2f ms)\n",
                    reporter.scriptsNs / reporter.inProcessNs, reporter.scriptsNs / 1e6, reporter.inProcessNs / 1e6);
    benchmark::Shutdown();
    return 0;
}
