// Cost of drawing one frame with the software renderer at 960 x 640: 1,000 sprites from the game's
// atlases (some mirrored, rotated or tinted) and 100 labels, as a busy battle screen might hold; the
// frame budget's quarter at 60 fps is 4.17 ms. The same frame on the accelerated renderer runs where
// there is a display (xvfb-run counts, with its software OpenGL).
#include "zge/ClippingNode.h"
#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Scene.h"
#include "zge/SdlRenderer.h"
#include "zge/Sprite.h"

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

// Unscaled, unrotated, untinted: the cheapest case, for comparison.
void keepPlain(Sprite*) {}

// Builds the scene that a benchmark draws. World holds one reference to the scene, while the Label
// pointers are borrowed from it and must not be used once World is gone.
struct World {
    Scene* scene = nullptr;
    std::vector<Label*> labels;

    World(int sprites, int labelCount, bool plain = false)
    {
        // The root comes first because the atlas paths below are relative to it.
        FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        for (const char* p : {"uiNew/gamescene.plist", "uiNew/weapon_ui.plist", "uiCommon/ui_common.plist"})
            SpriteFrameCache::instance().addSpriteFramesWithFile(p);
        const char* frames[] = {"gameScene_attack.png", "gamescene_red.png", "skill_sword.png", "pistol_UI.png", "m4_UI_lv2.png",
                                "gamescene_money.png", "money.png", "diamond.png", "gamescene_blue.png", "combo.png"};
        scene = Scene::create();
        // World's own reference, which the destructor gives back.
        scene->retain();
        scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
        // A fixed seed makes repeated runs draw the same layout, so their times can be compared.
        uint32_t r = 12345;
        // Returns 0 to mod - 1. The shift drops the low bits, which repeat after short periods in
        // a generator of this kind.
        auto next = [&r](uint32_t mod) {
            r = r * 1103515245u + 12345u;
            return (r >> 8) % mod;
        };
        for (int i = 0; i < sprites; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(frames[i % 10]);
            s->setPosition(float(next(960)), float(next(640)));
            // Ranges from 0.5 to 1.49; a draw of 25 gives 0.75. The number is drawn for plain
            // sprites too, though they leave it unused.
            float scale = 0.5f + float(next(100)) / 100.f;
            if (plain)
                keepPlain(s);
            else {
                // The three divisors overlap to give mixed cases: of 1,000 sprites 143 are
                // rotated, 200 mirrored and 334 tinted, and sprite 105 is all three. Each rotation
                // draws one more random number, so the plain scene's layout differs from this one.
                if (i % 7 == 0)
                    s->setRotation(float(next(360)));
                if (i % 5 == 0)
                    s->setFlipX(true);
                if (i % 3 == 0)
                    s->setColor(Color3B(255, 128, 0));
                s->setScale(scale);
            }
            // Sprites get z from -2 to 2, so the labels at 3 lie above them all.
            scene->addChild(s, int(next(5)) - 2);
        }
        for (int i = 0; i < labelCount; ++i) {
            // Texts differ and sizes run from 14 to 33: label 25 reads "Wave 25 kills 175" at size
            // 19.
            Label* l = Label::create("Wave " + std::to_string(i) + " kills " + std::to_string(i * 7), "reisereise.ttf", 14 + float(i % 20));
            l->setPosition(float(next(960)), float(next(640)));
            scene->addChild(l, 3);
            labels.push_back(l);
        }
    }
    ~World()
    {
        // No main loop runs here to empty the pool, so it is drained by hand after World's
        // reference is dropped; otherwise pooled references would pile up from one benchmark to
        // the next.
        scene->release();
        AutoreleasePool::instance().drain();
    }
};

// Shared body of the software frame benchmarks. Scene and renderer are built before the loop, so
// only text changes, clearing, the walk and the flush are timed.
void drawFrames(benchmark::State& state, int sprites, int labels, bool changingText, bool plain = false)
{
    World world(sprites, labels, plain);
    SdlRenderer renderer(960, 640, Size(960, 640));
    int frame = 0;
    for (auto _ : state) {
        // All labels get the same text, new in every frame ("Time 0", then "Time 1"), and the
        // change is timed as part of the frame.
        if (changingText)
            for (Label* l : world.labels)
                l->setString("Time " + std::to_string(frame));
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        renderer.flush();
        ++frame;
    }
    // The count is taken as a total over the whole loop: 5,000 calls in 100 frames give 50.
    state.counters["draw_calls_per_frame"] = double(renderer.drawCalls()) / double(state.iterations());
    // A rate counter is divided by the measured time, so 600 frames in 2 seconds show as 300.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_1000Sprites_100Labels(benchmark::State& s) { drawFrames(s, 1000, 100, false); }
void BM_Frame_1000Sprites(benchmark::State& s) { drawFrames(s, 1000, 0, false); }
void BM_Frame_1000PlainSprites(benchmark::State& s) { drawFrames(s, 1000, 0, false, true); }
void BM_Frame_100Labels(benchmark::State& s) { drawFrames(s, 0, 100, false); }
// These texts are also shorter than the fixed ones, so the gap to BM_Frame_100Labels is not the
// cost of changing text alone.
void BM_Frame_100Labels_TextChangesEveryFrame(benchmark::State& s) { drawFrames(s, 0, 100, true); }

// The guide overlay: a full-window shade with a stencil cut-out, drawn through two off-screen layers.
void BM_Frame_GuideClippingOverlay(benchmark::State& state)
{
    // Only the background layer; the constructor is still needed for the resource root and the
    // atlases.
    World world(0, 0);
    Sprite* hole = Sprite::createWithSpriteFrameName("common_hole_s.png");
    hole->setPosition(480, 320);
    ClippingNode* clip = ClippingNode::create(hole);
    // Inverted, the clip keeps the shade outside the hole sprite instead of inside it.
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 960, 640));
    world.scene->addChild(clip, 10);
    SdlRenderer renderer(960, 640, Size(960, 640));
    for (auto _ : state) {
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        renderer.flush();
    }
}

// Battle scenery: the seven strips of the first scene, two copies each as on the endless map, most of
// each 2044-wide strip off the screen.
void BM_Frame_BattleScenery(benchmark::State& state)
{
    World world(0, 0);
    SpriteFrameCache::instance().addSpriteFramesWithFile("map/scene1.plist");
    // Draw order follows z, not the order of the table: the first strip is in front at 200, the
    // rest go back from -2 to -7.
    const struct { const char* frame; int z; float y; } strips[] = {
        {"scene1_01.png", 200, 112}, {"scene1_02.png", -2, 97},  {"scene1_03.png", -3, 285}, {"scene1_04.png", -4, 279},
        {"scene1_05.png", -5, 472},  {"scene1_06.png", -6, 360}, {"scene1_07.png", -7, 495}};
    for (const auto& s : strips)
        for (float x : {700.f, 700.f - 2042.f}) {
            // The copies stand at x = 700 and x = -1342. The step of 2042 is two pixels less than
            // a strip's width, so neighbours overlap and leave no gap.
            Sprite* sp = Sprite::createWithSpriteFrameName(s.frame);
            sp->setPosition(x, s.y);
            world.scene->addChild(sp, s.z);
        }
    SdlRenderer renderer(960, 640, Size(960, 640));
    for (auto _ : state) {
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        renderer.flush();
    }
}

void BM_Frame_1000Sprites_100Labels_Accelerated(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the SdlRenderer that draws through its
    // SDL renderer.
    bench::Card card;
    if (!card.renderer) {
        state.SkipWithError("no display with an accelerated renderer (try xvfb-run)");
        return;
    }
    World world(1000, 100);
    SdlRenderer renderer(card.renderer, 960, 640, Size(960, 640));
    for (auto _ : state) {
        renderer.clear(Color4B(0, 0, 0, 255));
        world.scene->visit(&renderer, AffineTransform::identity());
        // Takes the place of the flush that ends a frame in the software runs.
        card.finish(renderer);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(card.renderer, &info);
    // The label shows which SDL render driver the times belong to.
    state.SetLabel(info.name);
}

} // namespace

// Milliseconds let the results be read directly against the 4.17 ms budget.
BENCHMARK(BM_Frame_BattleScenery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_GuideClippingOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000Sprites_100Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000Sprites_100Labels_Accelerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_1000PlainSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_100Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_100Labels_TextChangesEveryFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
