// Laying out one long word in a 300-pixel box, at growing lengths: the time per character should stay
// flat (layout linear in the text's length), as a damaged text table can hold words of any length.
#include "zge/Font.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_LongWordLayout(benchmark::State& state)
{
    zge::TextStyle style;
    style.size = 20;
    style.box = zge::Size(300, 0);
    const std::string word(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(zge::measureText(word, style));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongWordLayout)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
