/*
 * Assembles the systems a battle runs on, from a replaceable factory or from the game's own
 * classes. makeBattleSystems asks the stored factory first, falls back to the defaults when there
 * is none or it returns null, and otherwise fills the gaps, so its caller gets no null system. The
 * overlay methods here pass their calls on to the scene's map and do nothing without one.
 */
#include "battle/BattleSystems.h"

#include "battle/CombatSystem.h"
#include "battle/EnemyAttackSystem.h"
#include "battle/EnemyGenerator.h"
#include "battle/DebrisPhysics.h"
#include "battle/GameMap.h"
#include "battle/ProjectileSystem.h"
#include "battle/GameScene.h"
#include "battle/GameSceneHud.h"
#include "battle/ItemSystem.h"
#include "battle/NpcSystem.h"
#include "battle/PauseOverlays.h"
#include "battle/TaskSystem.h"

namespace {

// Built on first use, so a factory can be stored even during static initialisation elsewhere.
BattleSystemsFactory& factorySlot()
{
    static BattleSystemsFactory factory;
    return factory;
}

// T is deduced from the slot, so an empty one gets the plain base class, not the game's derived
// system; a system already set is kept.
template <class T>
void fill(std::unique_ptr<T>& system)
{
    if (!system)
        system = std::make_unique<T>();
}

void fillAll(BattleSystems& s)
{
    fill(s.generator);
    fill(s.enemies);
    fill(s.combat);
    fill(s.projectiles);
    fill(s.items);
    fill(s.npcs);
    fill(s.tasks);
    fill(s.hud);
    fill(s.physics);
    fill(s.overlays);
}

} // namespace

// The flash and the charge are the map's own; a pause system may add to them.
void BattleOverlays::bloodSplash(GameScene* scene)
{
    if (scene && scene->gameMap)
        scene->gameMap->playerHitBloodAction();
}

void BattleOverlays::pauseSkillShortcut(GameScene* scene)
{
    if (scene && scene->gameMap)
        scene->gameMap->handleGameSkillShortCutPause();
}

void BattleOverlays::nextWaveBanner(GameScene* scene)
{
    if (scene && scene->gameMap)
        scene->gameMap->drawNextWaveEnemyCome();
}

std::unique_ptr<BattleSystems> BattleSystems::defaults(GameScene*)
{
    auto s = std::make_unique<BattleSystems>();
    s->generator = std::make_unique<EnemyGenerator>();
    s->enemies = std::make_unique<EnemyAttackSystem>();
    s->combat = std::make_unique<CombatSystem>();
    s->projectiles = std::make_unique<ProjectileSystem>();
    s->hud = std::make_unique<GameSceneHud>();
    s->physics = std::make_unique<DebrisPhysics>();
    s->tasks = std::make_unique<TaskSystem>();
    s->items = std::make_unique<ItemSystem>();
    s->npcs = std::make_unique<NpcSystem>();
    s->overlays = std::make_unique<PauseOverlays>();
    fillAll(*s);
    return s;
}

void setBattleSystemsFactory(BattleSystemsFactory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<BattleSystems> makeBattleSystems(GameScene* scene)
{
    std::unique_ptr<BattleSystems> s = factorySlot() ? factorySlot()(scene) : nullptr;
    // A null result gets the full game set, whereas a factory that sets only combat gets base
    // objects in the other nine slots.
    if (!s)
        return BattleSystems::defaults(scene);
    // A test's factory may set only the systems it cares about.
    fillAll(*s);
    return s;
}
