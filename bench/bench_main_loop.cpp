// Cost of one headless main-loop step over a battle-sized tree: 2,000 nodes, 500 running actions and
// 100 timers. Prints the time per step; the "visit" variant adds the transform walk of drawing. The
// closing figure line times rounds of steps of the same tree and holds them to the 10 us goal.
#include "BenchFigure.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/Layer.h"
#include "zge/Node.h"
#include "zge/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace zge;

namespace {

long g_timerCalls = 0;

struct World {
    Scene* scene = nullptr;
};

World build(int nodes, int actions, int timers)
{
    World w;
    auto* d = Director::getInstance();
    d->reset();
    d->setFrameSize(960, 640);
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedWidth);
    w.scene = Scene::create();
    d->runWithScene(w.scene);
    // 20 layers of 100 nodes, like the map's containers and the HUD.
    const int perLayer = 100;
    std::vector<Node*> all;
    for (int made = 0; made < nodes;) {
        Layer* layer = Layer::create();
        w.scene->addChild(layer, made / perLayer);
        ++made;
        for (int i = 1; i < perLayer && made < nodes; ++i, ++made) {
            Node* n = Node::create();
            n->setContentSize(Size(40, 60));
            n->setAnchorPoint(Vec2(0.5f, 0.f));
            n->setPosition(static_cast<float>(i * 9 % 960), static_cast<float>(i * 7 % 640));
            layer->addChild(n, i % 5 - 2);
            all.push_back(n);
        }
    }
    for (int i = 0; i < actions; ++i) {
        Node* n = all[static_cast<size_t>(i * 3) % all.size()];
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(30, 0)), EaseIn::create(MoveBy::create(0.5f, Vec2(-30, 0)), 3.f),
             CallFunc::create([] {})})));
    }
    for (int i = 0; i < timers; ++i) {
        Node* n = all[static_cast<size_t>(i * 17) % all.size()];
        long* calls = &g_timerCalls;
        if (i % 2)
            n->schedule([calls](float) { ++*calls; }, "tick");
        else
            n->schedule([calls](float) { ++*calls; }, "slow", 0.1f);
    }
    d->mainLoopStep(0); // let the pool release the creation references
    return w;
}

void BM_MainLoopStep(benchmark::State& state)
{
    build(2000, 500, 100);
    auto* d = Director::getInstance();
    g_timerCalls = 0;
    for (auto _ : state)
        d->mainLoopStep(1.f / 60.f);
    state.counters["actions"] = static_cast<double>(d->getActionManager()->totalActions());
    state.counters["timers"] = static_cast<double>(d->getScheduler()->timerCount());
    state.counters["timer_calls/step"] =
        benchmark::Counter(static_cast<double>(g_timerCalls) / static_cast<double>(state.iterations()));
    d->reset();
}
BENCHMARK(BM_MainLoopStep)->Unit(benchmark::kMicrosecond);

void BM_MainLoopStepWithVisit(benchmark::State& state)
{
    World w = build(2000, 500, 100);
    auto* d = Director::getInstance();
    for (auto _ : state) {
        d->mainLoopStep(1.f / 60.f);
        // Plain nodes draw nothing, so no renderer is needed for the walk.
        w.scene->visit(nullptr, AffineTransform::identity());
    }
    d->reset();
}
BENCHMARK(BM_MainLoopStepWithVisit)->Unit(benchmark::kMicrosecond);

// Rounds of steps after a warm-up, each round giving the mean time of one step.
std::vector<double> stepRounds(int rounds, int stepsPerRound)
{
    build(2000, 500, 100);
    auto* d = Director::getInstance();
    if (d->getActionManager()->totalActions() != 500 || d->getScheduler()->timerCount() != 100) {
        std::fprintf(stderr, "bench_main_loop: the tree does not hold 500 actions and 100 timers\n");
        return {};
    }
    for (int i = 0; i < 300; ++i)
        d->mainLoopStep(1.f / 60.f);
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        double s = bench::secondsOf([&] {
            for (int i = 0; i < stepsPerRound; ++i)
                d->mainLoopStep(1.f / 60.f);
        });
        us.push_back(s * 1e6 / stepsPerRound);
    }
    d->reset();
    return us;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // One argument of our own: the number of rounds for the figure (21 by default).
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    if (argc > 2 && benchmark::ReportUnrecognizedArguments(argc - 1, argv + 1))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<double> us = stepRounds(rounds, 1000);
    if (us.empty())
        return 1;
    bench::printFigure("engine step (2,000 nodes, 500 actions, 100 timers)", us, "us", 10.0);
    return 0;
}
