// Cost of one battle frame's worth of skeleton animation: 100 animated figures (zombies over the
// cached skeleton data, heroes and effects from files) advanced by 1/60 s and drawn with the
// software renderer at 960 x 640; also the update alone and the draw alone.
#include "present/BoneSprite.h"

#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Layer.h"
#include "zge/Log.h"
#include "zge/Scene.h"
#include "zge/SdlRenderer.h"
#include "zge/SkeletonAnimation.h"

#include "BenchCard.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include <SDL.h>

#include <cstdlib>

#include <string>
#include <vector>

using namespace zge;

namespace {

// Builds 100 figures, in every ten eight zombies, one lion and one explosion, and lets update and
// drawing be timed apart. The sprite pointers are borrowed from the scene, to which World holds
// one reference.
struct World {
    Scene* scene = nullptr;
    std::vector<BoneSprite*> sprites;

    World()
    {
        FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        setLogSink([](LogLevel, const std::string&) {});
        // The library calls a benchmark function several times and each call builds a World; the
        // static flag keeps the zombie data to one load per process.
        static bool cached = false;
        if (!cached) {
            loadEnemyZombieSkeletonData();
            cached = true;
        }
        setLogSink(nullptr);
        scene = Scene::create();
        scene->retain();
        scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
        const char* zombieActions[] = {"1st_move", "1st_attack", "2st_move", "1st_hit", "3st_move"};
        for (int i = 0; i < 100; ++i) {
            BoneSprite* s = nullptr;
            if (i % 10 == 8) {
                s = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_m4.json", "spineAnimate/lion.atlas", 80, 200);
                s->SetAction("move", false, false);
            } else if (i % 10 == 9) {
                s = BoneSprite::CreateSpriteSpine("spineAnimate/rpg_boom_01.json", "spineAnimate/rpg_boom_01.atlas", 200, 200);
                s->SetAction("boom", false, false);
            } else {
                // Needs the data loaded above. Skeleton and action cycle at different lengths, so
                // looks and moves mix: figure 13 takes skeleton 4 with "1st_hit".
                s = BoneSprite::createSpriteSpineFromSkeletonData(zombieSkeleton[i % 9], 90, 200);
                s->SetAction(zombieActions[i % 5], false, false);
            }
            s->SetDelay(1000);
            // Spreads the figures without random numbers, x from 20 to 939 and y from 120 to 419;
            // figure 10 stands at (70, 190).
            s->setPosition(float(20 + (i * 97) % 920), float(120 + (i * 37) % 300));
            if (i % 2)
                s->setScaleX(-1);
            scene->addChild(s);
            sprites.push_back(s);
        }
    }
    ~World()
    {
        scene->release();
        // Drained by hand, as no main loop runs here to do it.
        AutoreleasePool::instance().drain();
    }
    // Steps the skeleton nodes directly, without the Director, so that a benchmark can time this
    // work alone or leave it out.
    void update(float dt)
    {
        for (BoneSprite* s : sprites)
            s->spineNode()->update(dt);
    }
};

void BM_100Skeletons_UpdateAndDraw(benchmark::State& state)
{
    World world;
    SdlRenderer renderer(960, 640, Size(960, 640));
    for (auto _ : state) {
        // The step is fixed whatever the real frame time, so 600 iterations always play 10 seconds
        // of animation.
        world.update(1.f / 60.f);
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        renderer.flush();
    }
    state.counters["draw_calls_per_frame"] = double(renderer.drawCalls()) / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_100Skeletons_UpdateOnly(benchmark::State& state)
{
    World world;
    for (auto _ : state)
        world.update(1.f / 60.f);
}

void BM_100Skeletons_DrawOnly(benchmark::State& state)
{
    World world;
    // One untimed step moves the figures into their animations; after it the pose stands still, so
    // every timed frame draws the same picture.
    world.update(0.2f);
    SdlRenderer renderer(960, 640, Size(960, 640));
    for (auto _ : state) {
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        renderer.flush();
    }
}

void BM_100Skeletons_UpdateAndDraw_Accelerated(benchmark::State& state)
{
    // Outlives the renderer below, since locals are destroyed in reverse order. The check comes
    // before World, so a skipped run loads nothing.
    bench::Card card;
    if (!card.renderer) {
        state.SkipWithError("no display with an accelerated renderer (try xvfb-run)");
        return;
    }
    World world;
    SdlRenderer renderer(card.renderer, 960, 640, Size(960, 640));
    for (auto _ : state) {
        world.update(1.f / 60.f);
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        card.finish(renderer);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(card.renderer, &info);
    state.SetLabel(info.name);
}

} // namespace

BENCHMARK(BM_100Skeletons_UpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_100Skeletons_UpdateAndDraw_Accelerated)->Unit(benchmark::kMillisecond);
// In microseconds, unlike the others: 1,500 here is 1.5 ms there.
BENCHMARK(BM_100Skeletons_UpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100Skeletons_DrawOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
