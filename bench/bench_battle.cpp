// Cost of one battle frame as a share of the 16.67 ms a frame may take at 60 frames a second: the
// battle's two per-frame routines and the whole engine step (actions, skeleton time, timers), with the
// hero walking and the map scrolling, on the bounded map of level 0 and the endless map of level 7;
// once without drawing and once drawn by the software renderer at 960 x 640.
// The full battle (the closing figure, and BM_BattleFrame_Full) adds 60 zombies of all twelve kinds to
// level 0: most walking, some attacking, some in their hit state, hit again as they leave it; the hero
// fires on them four times a second while they beat him (his life is topped up, so that the battle
// goes on) and the HUD follows; 20 of his projectiles (rocket explosions and punch waves) are kept in
// flight and 30 fragments and cases in the map's physics world, replaced as they expire. The figure
// checks those counts before it measures and after every round.
// "budget" is the mean frame time divided by 16.67 ms.
#include "BenchFigure.h"

#include "saves/CoverEntryData.h"
#include "app/GameApplication.h"
#include "saves/GameData.h"
#include "battle/BattleSystems.h"
#include "battle/DebrisPhysics.h"
#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/GameSceneHud.h"
#include "battle/PLAYER.h"
#include "battle/TyantBoxingEffect.h"
#include "saves/PhysicalForce.h"
#include "ui/SceneRegistry.h"
#include "data/TollGateData.h"

#include "zge/Clock.h"
#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class Battle {
public:
    /// `ownZombiesOnly`: the level's generator brings nobody, so the zombies on the map are the
    /// bench's own.
    explicit Battle(int level, bool ownZombiesOnly = false)
    {
        if (ownZombiesOnly)
            setBattleSystemsFactory([](GameScene* scene) {
                auto s = BattleSystems::defaults(scene);
                s->generator = std::make_unique<BattleGenerator>();
                return s;
            });
        char tmpl[] = "/tmp/zombie-bench-battle-XXXXXX";
        m_dir = mkdtemp(tmpl) ? tmpl : "";
        zge::setLogSink([](zge::LogLevel, const std::string&) {});
        zge::FileUtils::instance().setWritablePath(m_dir);
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        zge::Clock::useVirtual(1700000000000LL);
        m_director = zge::Director::getInstance();
        m_director->reset();
        resetAllGameData();
        resetPhysicalForceClock();
        m_director->setFrameSize(960, 640);
        m_app = std::make_unique<GameApplication>();
        m_app->applicationDidFinishLaunching();
        frame();
        runCoverEntryDataSteps();
        gameHistoryData.gateData[0].passed = 1; // no tutorial holds the battle
        tollGateIdIndex = level;
        initTollGateGeneralData(("tollGate" + std::to_string(level)).c_str());
        ui_change(MQD_UI_GAME);
        for (int i = 0; i < 600 && !(gameScene && gameScene->gameMap && gameScene->gameMap->readyDone); ++i)
            frame();
        m_director->getKeyboardDispatcher()->dispatch("Right", true);
    }
    ~Battle()
    {
        setBattleSystemsFactory({});
        m_director->setRenderer(nullptr);
        m_director->reset();
        m_app.reset();
        zge::Clock::useReal();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        zge::setLogSink(nullptr);
    }
    void frame()
    {
        zge::Clock::advanceMs(1000.0 / 60.0);
        m_director->mainLoopStep(1.f / 60.f);
    }
    /// On the bounded map the walk turns round at each end, so the map keeps scrolling.
    void turnAtTheEnds()
    {
        GameMap* map = gameScene ? gameScene->gameMap : nullptr;
        if (!map || mapIndex != 0)
            return;
        const float layer = map->getMapLayerPositionX();
        auto* keys = m_director->getKeyboardDispatcher();
        if (m_right && layer <= 960.f - 2042.f) {
            keys->dispatch("Right", false);
            keys->dispatch("Left", true);
            m_right = false;
        } else if (!m_right && layer >= 0.f && mqd_player->getPositionX() < 200) {
            keys->dispatch("Left", false);
            keys->dispatch("Right", true);
            m_right = true;
        }
    }
    zge::Director* director() const { return m_director; }

private:
    std::string m_dir;
    zge::Director* m_director = nullptr;
    std::unique_ptr<GameApplication> m_app;
    bool m_right = true;
};

int g_zombiesMade = 0;

/// One zombie of the crowd: the kinds in turn, every sixth attacking from the start.
void addZombie(GameMap* map)
{
    const int i = g_zombiesMade++;
    const int kind = i % 12;
    Enemy* e = Enemy::create(kind, 40, 0, 1000000, 10, 0, i % 2, 0, "1st_move",
                             zge::Vec2(40.f + static_cast<float>(i % 60) * 15.f - map->getMapOffsetX(), 195),
                             i % 3 ? 1.f : -1.f, false, false, 900, 12);
    if (!e)
        return;
    map->worldLayer()->addChild(e, 0, 25);
    map->enemyArray.pushBack(e);
    if (i % 6 == 4)
        e->setEnemyAction(kind, 1, 1);
}

std::vector<Enemy*> livingZombies()
{
    std::vector<Enemy*> out;
    GameMap* map = gameScene->gameMap;
    for (size_t i = 0; i < map->enemyArray.size(); ++i)
        if (auto* e = dynamic_cast<Enemy*>(map->enemyArray[i]); e && !e->getIsDead())
            out.push_back(e);
    return out;
}

/// Keeps 60 zombies on the screen: some kinds die of their own attack, and the newcomers replace them.
void keepCrowd()
{
    for (size_t alive = livingZombies().size(); alive < 60; ++alive)
        addZombie(gameScene->gameMap);
}

void addCrowd()
{
    g_zombiesMade = 0;
    keepCrowd();
}

/// Every sixth zombie is hit again as it leaves its hit state; all have their life topped up, as the
/// hero's is, or his fire would thin the crowd out.
void hitAgain()
{
    const std::vector<Enemy*> zombies = livingZombies();
    for (size_t i = 0; i < zombies.size(); ++i) {
        Enemy* e = zombies[i];
        e->setEnemyLifeMax(1000000);
        if (i % 6 == 5 && e->getEnemyZombieActionState() != 2) {
            e->setEnemyAction(e->getEnemyZombieID(), e->getEnemyZombieSectionState(), 2);
            e->setIsHit(true);
            e->startHitTime(0);
        }
    }
}

Box2dHandler* debrisWorld()
{
    auto* physics = dynamic_cast<DebrisPhysics*>(gameScene->systems().physics.get());
    return physics ? physics->handler() : nullptr;
}

/// Throws gore and cases over the screen until 30 bodies are alive.
void keepDebris(int wanted)
{
    Box2dHandler* world = debrisWorld();
    if (!world)
        return;
    GameMap* map = gameScene->gameMap;
    int alive = world->debrisCount() + world->shellCount();
    for (int k = 0; alive < wanted; ++k) {
        const float x = 100.f + static_cast<float>((alive * 37 + k * 53) % 760) - map->getMapOffsetX();
        if (wanted - alive >= 5)
            map->load_enemy_hitBox2dEffect(x, 300, 0, 1.f, 0.3f, 0.4f, 0.5f);
        else
            map->load_weapon_attackBox2dBulletShell(x, 300, 1, 0.32f);
        alive = world->debrisCount() + world->shellCount();
    }
}

/// Keeps 20 of the hero's projectiles in flight: spent explosions and finished waves are replaced.
void keepProjectilesInFlight(int frame)
{
    GameMap* map = gameScene->gameMap;
    for (size_t i = map->bulletArray.size(); i-- > 0;) {
        auto* b = dynamic_cast<Bullet*>(map->bulletArray[i]);
        if (b && b->getBulletSprite() && !b->getBulletSprite()->isVisible()) {
            b->removeFromParent();
            map->bulletArray.erase(i);
        }
    }
    for (int k = static_cast<int>(map->bulletArray.size()); k < 20; ++k) {
        const zge::Vec2 at(100.f + static_cast<float>((frame * 37 + k * 45) % 800) - map->getMapOffsetX(), 195);
        zge::Node* n = k % 2 ? static_cast<zge::Node*>(Bullet::create(at, 6, 1))
                             : static_cast<zge::Node*>(TyantBoxingEffect::create(at, "attack", 1));
        if (!n)
            continue;
        map->worldLayer()->addChild(n, 31);
        map->bulletArray.pushBack(n);
    }
}

/// The hero's pistol, tapped four times a second.
void fight(Battle& battle, int frame)
{
    auto* keys = battle.director()->getKeyboardDispatcher();
    if (frame % 15 == 0)
        keys->dispatch("J", true);
    else if (frame % 15 == 3)
        keys->dispatch("J", false);
}

/// What the battle holds at one moment: the counts the full battle promises.
struct Census {
    int enemies = 0, kinds = 0, walking = 0, attacking = 0, hit = 0, projectiles = 0, bodies = 0;
    bool hud = false, running = false;
};

Census census()
{
    Census c;
    GameMap* map = gameScene->gameMap;
    bool kind[64] = {};
    for (size_t i = 0; i < map->enemyArray.size(); ++i) {
        auto* e = dynamic_cast<Enemy*>(map->enemyArray[i]);
        if (!e || e->getIsDead())
            continue;
        ++c.enemies;
        const int k = e->getEnemyZombieID();
        if (k >= 0 && k < 64 && !kind[k]) {
            kind[k] = true;
            ++c.kinds;
        }
        c.walking += e->getIsWalking() ? 1 : 0;
        c.attacking += e->getIsAttack() ? 1 : 0;
        c.hit += e->getEnemyZombieActionState() == 2 ? 1 : 0;
    }
    for (size_t i = 0; i < map->bulletArray.size(); ++i) {
        auto* b = dynamic_cast<Bullet*>(map->bulletArray[i]);
        const bool spent = b && b->getBulletSprite() && !b->getBulletSprite()->isVisible();
        c.projectiles += spent ? 0 : 1;
    }
    if (Box2dHandler* world = debrisWorld())
        c.bodies = world->debrisCount() + world->shellCount();
    c.hud = dynamic_cast<GameSceneHud*>(gameScene->systems().hud.get()) != nullptr;
    c.running = !isGamePause && mainGameSceneIndex == 0;
    return c;
}

/// Empty when the battle holds what the full figure names; otherwise what it lacks.
std::string fullBattleLacks(const Census& c)
{
    char why[256];
    if (c.enemies == 60 && c.kinds >= 6 && c.walking > 0 && c.hit > 0 && c.projectiles == 20 && c.bodies >= 30 &&
        c.hud && c.running)
        return "";
    std::snprintf(why, sizeof why,
                  "%d zombies of %d kinds (%d walking, %d attacking, %d hit), %d projectiles, %d bodies, hud %d, "
                  "running %d",
                  c.enemies, c.kinds, c.walking, c.attacking, c.hit, c.projectiles, c.bodies, c.hud, c.running);
    return why;
}

int g_blows = 0; // frames in which a zombie's blow landed on the hero

/// The bench's part of a full battle frame, before the frame itself: it keeps the counts up.
void upkeep(Battle& battle, int frame, bool crowd = true, int debris = 30)
{
    battle.turnAtTheEnds();
    if (crowd) {
        keepCrowd();
        hitAgain();
    }
    keepDebris(debris);
    // The zombies fight back; a dead hero would leave a paused battle to measure.
    if (mqd_player->playerMaxLife < 1000000)
        ++g_blows;
    mqd_player->playerMaxLife = 1000000;
    if (crowd) {
        keepProjectilesInFlight(frame);
        fight(battle, frame);
    }
}

void run(benchmark::State& state, int level, bool draw, bool crowd = false, int debris = 0)
{
    Battle battle(level, crowd);
    if (crowd)
        addCrowd();
    std::unique_ptr<zge::SdlRenderer> renderer;
    if (draw) {
        renderer = std::make_unique<zge::SdlRenderer>(960, 640, zge::Size(960, 640));
        battle.director()->setRenderer(renderer.get());
    }
    const float x0 = mqd_player->getPositionX();
    const auto start = std::chrono::steady_clock::now();
    int frame = 0;
    int64_t inFlight = 0;
    int blows = 0;
    for (auto _ : state) {
        upkeep(battle, frame, crowd, debris);
        if (crowd)
            inFlight += static_cast<int64_t>(gameScene->gameMap->bulletArray.size());
        battle.frame();
        if (mqd_player->playerMaxLife < 1000000)
            ++blows;
        ++frame;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrameMs = 1000.0 * seconds / double(std::max<int64_t>(1, state.iterations()));
    state.counters["budget"] = perFrameMs / (1000.0 / 60.0);
    // A frame that did nothing would be cheap for the wrong reason: say what the battle did.
    state.counters["running"] = gameScene && !isGamePause && mainGameSceneIndex == 0 ? 1 : 0;
    state.counters["hero_moved"] = mqd_player->getPositionX() != x0 ? 1 : 0;
    if (crowd) {
        state.counters["enemies"] = static_cast<double>(gameScene->gameMap->enemyArray.size());
        int walking = 0;
        for (size_t i = 0; i < gameScene->gameMap->enemyArray.size(); ++i)
            if (auto* e = dynamic_cast<Enemy*>(gameScene->gameMap->enemyArray[i]))
                walking += e->getIsWalking() ? 1 : 0;
        state.counters["walking"] = walking;
        state.counters["projectiles"] = static_cast<double>(inFlight) / std::max(1, frame);
        state.counters["blows"] = blows;
        state.counters["kills_or_hits"] = gameScene->lastHitTime != 0 ? 1 : 0;
        state.counters["shakes"] = gameScene->shakeCount;
    }
    if (debris > 0 && debrisWorld())
        state.counters["bodies"] = debrisWorld()->debrisCount() + debrisWorld()->shellCount();
}

/// The physics step alone, 30 bodies alive.
void BM_DebrisStep_ThirtyBodies(benchmark::State& state)
{
    Battle battle(0, true);
    Box2dHandler* world = debrisWorld();
    if (!world) {
        state.SkipWithError("no physics world");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        keepDebris(30);
        world->update(1.f / 60.f);
        zge::Clock::advanceMs(1000.0 / 60.0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrameMs = 1000.0 * seconds / double(std::max<int64_t>(1, state.iterations()));
    state.counters["budget"] = perFrameMs / (1000.0 / 60.0);
    state.counters["bodies"] = world->debrisCount() + world->shellCount();
}

void BM_BattleFrame_BoundedWalk(benchmark::State& state) { run(state, 0, false); }
void BM_BattleFrame_EndlessWalk(benchmark::State& state) { run(state, 7, false); }
void BM_BattleFrame_BoundedWalkDrawn(benchmark::State& state) { run(state, 0, true); }
void BM_BattleFrame_EndlessWalkDrawn(benchmark::State& state) { run(state, 7, true); }
void BM_BattleFrame_SixtyZombies(benchmark::State& state) { run(state, 0, false, true); }
void BM_BattleFrame_SixtyZombiesDrawn(benchmark::State& state) { run(state, 0, true, true); }
void BM_BattleFrame_Full(benchmark::State& state) { run(state, 0, false, true, 30); }
void BM_BattleFrame_FullDrawn(benchmark::State& state) { run(state, 0, true, true, 30); }

/// The closing figure: the full battle, not drawn, after a warm-up of two seconds, in rounds of
/// `frames` frames; each round gives the mean frame time. The bench's upkeep is inside the time, so
/// the figure is if anything too high.
std::vector<double> fullBattleRounds(int rounds, int frames)
{
    Battle battle(0, true);
    addCrowd();
    int frame = 0;
    for (; frame < 120; ++frame) {
        upkeep(battle, frame);
        battle.frame();
    }
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        upkeep(battle, frame);
        const std::string lacks = fullBattleLacks(census());
        if (!lacks.empty()) {
            std::fprintf(stderr, "bench_battle: round %d: the full battle holds %s\n", r, lacks.c_str());
            return {};
        }
        g_blows = 0;
        const double seconds = bench::secondsOf([&] {
            for (int i = 0; i < frames; ++i, ++frame) {
                if (i > 0)
                    upkeep(battle, frame);
                battle.frame();
            }
        });
        if (g_blows == 0) {
            std::fprintf(stderr, "bench_battle: round %d: no zombie's blow landed on the hero\n", r);
            return {};
        }
        us.push_back(seconds * 1e6 / frames);
    }
    return us;
}

} // namespace

BENCHMARK(BM_BattleFrame_BoundedWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame_EndlessWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame_BoundedWalkDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_EndlessWalkDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_SixtyZombies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame_SixtyZombiesDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame_FullDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebrisStep_ThirtyBodies)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // One argument of our own: the number of rounds for the figure (21 by default).
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    if (argc > 2 && benchmark::ReportUnrecognizedArguments(argc - 1, argv + 1))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::vector<double> us = fullBattleRounds(rounds, 300);
    if (us.empty())
        return 1;
    // 1 % of the 16.67 ms frame.
    bench::printFigure("full battle frame (60 zombies, 20 projectiles, 30 bodies, HUD; not drawn)", us, "us",
                       0.01 * 1e6 / 60.0);
    return 0;
}
