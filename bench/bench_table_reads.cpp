// What a battle pays for its table reads, each one through the game's own reader on the shipped
// content: the zombie action lookup (once per action change, the most frequent), a wave bundle's
// enemy record, the hero record at the start, and a box's drop table when it opens.
#include "battle/GameMap.h"
#include "data/EnemyData.h"
#include "data/HeroWeaponData.h"
#include "data/LuaDataMgr.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_zombieActionLookup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(getCurrentMoveAction(1, 0));
}

void BM_enemyRecord(benchmark::State& state)
{
    _ENEMY_ATTR record{};
    for (auto _ : state) {
        readBatterierOrSchemeZombieData(&record, "dogZombieAttr");
        benchmark::DoNotOptimize(record.enemyLifeMax);
    }
}

void BM_heroRecord(benchmark::State& state)
{
    for (auto _ : state)
        initPlayerLuaData("playerAttrRoleA0");
}

void BM_dropTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GameMap::initItemDropLuaData(900));
}

BENCHMARK(BM_zombieActionLookup);
BENCHMARK(BM_enemyRecord);
BENCHMARK(BM_heroRecord);
BENCHMARK(BM_dropTable);

} // namespace

int main(int argc, char** argv)
{
    // ZOMBIE_BENCH_RESOURCES picks other content (the checkout's Resources/ by default).
    const char* root = std::getenv("ZOMBIE_BENCH_RESOURCES");
    zge::FileUtils::instance().setResourceRoot(root && *root ? root : std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    zge::setLogSink([](zge::LogLevel, const std::string&) {});
    LuaDataMgr::getInstance()->loadAllLua();
    if (!LuaDataMgr::getInstance()->failures().empty())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
