// Start-up cost of the configuration: the game's load of all 29 scripts and the text table, held to
// the plain Lua library and rapidjson doing the same work on the same files in this same process,
// the two sides taken in turn.
//   game:  LuaDataMgr::loadAllLua on a fresh data state (base, table, string, math and package for
//          require; the memory cap, the instruction budget, our resource loader; collection paused
//          while the tables are built, as the game loads), then ReadString reading and parsing
//          DataJson/userData.json (depth-limited) and one lookup.
//   plain: luaL_newstate + luaL_openlibs (every library, the default allocator, collection as Lua
//          sets it), luaL_dofile of each of the 29 files, then the text table read through an
//          ifstream and parsed by rapidjson's Document::Parse with its default flags.
// Both sides end with the same tables and texts (checked before the headline) and close what they
// made before the other side runs. The benchmark cases time each piece on its own, and the lua5.1
// interpreter as a program of its own for reference (its process start is not part of our cost).
#include "BenchFigure.h"

#include "data/LuaDataMgr.h"
#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::string g_root;

// One load as the game makes it, then closed as the plain side closes its state, so that neither
// side runs on top of what the other left behind. True when every script and the texts loaded.
bool gameLoad()
{
    auto* mgr = LuaDataMgr::getInstance();
    mgr->loadAllLua();
    benchmark::DoNotOptimize(ReadString::getInstance()->parse("btn0"));
    const bool whole = mgr->failures().empty() && ReadString::getInstance()->isLoaded();
    mgr->resetForTesting();
    ReadString::resetForTesting();
    return whole;
}

bool gameScriptsOnly()
{
    auto* mgr = LuaDataMgr::getInstance();
    mgr->loadAllLua();
    const bool whole = mgr->failures().empty();
    mgr->resetForTesting();
    return whole;
}

void BM_gameLoadScriptsAndTexts(benchmark::State& state)
{
    bool whole = true;
    for (auto _ : state)
        whole = gameLoad() && whole;
    if (!whole)
        state.SkipWithError("some scripts or the texts did not load");
}

void BM_gameLoadScriptsOnly(benchmark::State& state)
{
    bool whole = true;
    for (auto _ : state)
        whole = gameScriptsOnly() && whole;
    if (!whole)
        state.SkipWithError("some scripts did not load");
}

void BM_gameTextTable(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadString::getInstance()->parse("btn0"));
        ReadString::resetForTesting();
    }
}

std::vector<std::string> scriptPaths()
{
    std::vector<std::string> paths;
    for (const char* f : LuaDataMgr::scriptFiles())
        paths.push_back(g_root + "/" + f);
    return paths;
}

// The same files through luaL_dofile in a fresh state, without our loader or a process start.
// Returns how many failed, so that the headline can tell it compares whole loads.
int plainLua(const std::vector<std::string>& paths)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    int failed = 0;
    for (const auto& p : paths)
        if (luaL_dofile(L, p.c_str()) != 0) {
            lua_pop(L, 1);
            ++failed;
        }
    lua_close(L);
    return failed;
}

// The text table read and parsed by rapidjson, nothing more. True when it parsed.
bool plainTextParse()
{
    std::ifstream in(g_root + "/DataJson/userData.json", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    return doc.IsArray();
}

void BM_plainLuaInProcess(benchmark::State& state)
{
    const std::vector<std::string> paths = scriptPaths();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLua(paths));
}

void BM_plainTextParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plainTextParse());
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
BENCHMARK(BM_gameTextTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plainLuaInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plainTextParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_lua51Interpreter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // ZOMBIE_BENCH_RESOURCES picks other content (the checkout's Resources/ by default).
    const char* root = std::getenv("ZOMBIE_BENCH_RESOURCES");
    g_root = root && *root ? root : std::string(ZOMBIE_SOURCE_DIR) + "/Resources";
    zge::FileUtils::instance().setResourceRoot(g_root);
    // Logged as the game logs (warnings and errors to stderr, debug lines dropped unformatted): a
    // sink would format every debug line of the loader, which the game never pays.
    zge::setLogLevel(zge::LogLevel::Warning);
    if (chdir(g_root.c_str()) != 0) {
        std::perror("bench_lua_load: resources");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The headline is measured here, apart from the cases above, so no flag of theirs changes it.
    const std::vector<std::string> paths = scriptPaths();
    if (!gameLoad() || plainLua(paths) != 0 || !plainTextParse()) {
        std::fprintf(stderr, "bench_lua_load: the scripts or the text table did not load whole\n");
        return 1;
    }
    const auto plainBoth = [&] {
        plainLua(paths);
        plainTextParse();
    };
    std::vector<double> both = bench::interleavedRatios(21, 10, gameLoad, plainBoth);
    std::vector<double> scripts = bench::interleavedRatios(21, 10, gameScriptsOnly, [&] { plainLua(paths); });
    std::printf("the 29 scripts alone, game loader / luaL_dofile in-process: median %.3f (min %.3f)\n",
                bench::median(scripts), bench::minimum(scripts));
    bench::printFigure("script load (29 scripts + text table) / plain Lua and rapidjson on the same files", both, "x",
                       1.0);
    return 0;
}
