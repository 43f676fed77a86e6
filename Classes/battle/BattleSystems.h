#ifndef ZOMBIE_BATTLESYSTEMS_H
#define ZOMBIE_BATTLESYSTEMS_H

// The systems a battle is made of, held by the battle scene and called directly by the two per-frame
// routines, the controls and the map. Each is a small class whose base does nothing, so a battle runs
// with whatever is built so far; a system's own code derives from it and the default factory makes
// that one instead. Tests swap single systems through setBattleSystemsFactory.

#include "zge/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zge {
class DumpWriter;
class Node;
}

class BoneSprite;
class GameMap;
class GameScene;
class Person;

/// The wave generator as the map drives it each playing frame: the wave rule, the time rule and the
/// call-ups of the enemies' skills. The base spawns nothing.
class BattleGenerator {
public:
    virtual ~BattleGenerator() = default;
    /// The map's level start: the level's rules are read and every counter starts again.
    virtual void levelStart(GameMap*) {}
    virtual bool isOneWaveOut() const { return false; }
    virtual void setOneWaveOut(bool) {}
    virtual bool isWaveRuleOpen() const { return false; }
    virtual void excute() {}
    virtual bool isTimeRuleOpen() const { return false; }
    virtual void excuteForTime() {}
    virtual void callUpZombieGoOut() {}
    virtual void excuteCallbackZombie(int /*kind*/) {}
    virtual int getWaveEnemyCount() const { return 0; }
    virtual void setWaveEnemyCount() {}  // one wave enemy has gone
    virtual void clearCallUpArrays() {}
};

/// An enemy the map itself places (a treasure box, a road barrier), with the values its constructor
/// takes.
struct MapEnemyRequest {
    int zombieId = 0;
    float speed = 0;
    int attackScope = 0;
    int life = 0;
    int attack = 0;
    int defence = 0;
    int aiType = 0;
    int skill = 0;
    std::string action;
    zge::Vec2 position;
    float facing = 1;
    bool waveEnemy = false;
    bool boxEnemy = true;
    int dropTableId = 0;
    int attackFrame = -1;
    int deadIntervalMs = 0;  // boxes: how long the broken box stays
    bool barrier = false;    // take the barrier values of enemyBatterierAttr (setBarrierAttr)
};

/// The enemies: the ones the map places, and their walk each frame.
class BattleEnemies {
public:
    virtual ~BattleEnemies() = default;
    /// Null: the map places no box or barrier.
    virtual Person* makeMapEnemy(GameMap*, const MapEnemyRequest&) { return nullptr; }
    virtual void move(GameScene*, float /*dt*/) {}
};

/// The hero's attacks: what a press aims at and what a swing or a shot hits.
class BattleCombat {
public:
    virtual ~BattleCombat() = default;
    /// One held machine-gun shot against one enemy; false when nothing more is to be resolved this
    /// frame.
    virtual bool machineGunHit(GameScene*, Person*) { return true; }
    /// Melee, long-range, grenade and sword-light collisions of every weapon but the machine gun,
    /// and the end of each swing by the chain rules. The base resolves nothing.
    virtual void playerAttacks(GameScene*) {}
    virtual void aimNearest(GameScene*) {}   // every attack press
    virtual void sortEnemies(GameScene*) {}  // each held shot, before it fires
    virtual void punchWave(GameScene*, const std::string& /*comboStep*/) {}  // the boxing claws
};

/// Bullets, rockets and grenades in flight.
class BattleProjectiles {
public:
    virtual ~BattleProjectiles() = default;
    virtual void enemyBullets(GameScene*) {}
    /// The rockets and grenades, for the battle-wide pause.
    virtual void listAnimatedSprites(std::vector<BoneSprite*>&) {}
};

/// Items lying on the map and their pick-up.
class BattleItems {
public:
    virtual ~BattleItems() = default;
    virtual void pickup(GameScene*) {}  // only while a movement key is held
    /// A killed zombie or a broken box may leave a treasure item; true when one dropped (the hit that
    /// killed stops going on to other zombies then).
    virtual bool dropFrom(GameScene*, Person*) { return false; }
    virtual void listAnimatedSprites(std::vector<BoneSprite*>&) {}
    /// The items and the running bonuses, inside the harness `state` object "battle".
    virtual void writeItemState(zge::DumpWriter&) const {}
};

/// The escorted character and the hostage.
class BattleNpcs {
public:
    virtual ~BattleNpcs() = default;
    /// On escort levels a death waits for this figure's animation; null: the hero's is watched.
    virtual BoneSprite* figure(GameMap*) { return nullptr; }
    virtual void listAnimatedSprites(std::vector<BoneSprite*>&) {}
    /// The map's level build: the character or the hostage of the level's task is placed.
    virtual void levelStart(GameMap*) {}
    /// Hostage levels, after each endless scroll: the hero's touch frees her.
    virtual void hostageCheck(GameScene*) {}
    /// The character and the hostage, inside the harness `state` object "battle".
    virtual void writeState(zge::DumpWriter&) const {}
};

/// The level's task: its display, its victory and the steps of the hostage and demolition tasks.
class BattleTasks {
public:
    virtual ~BattleTasks() = default;
    virtual void display(GameScene*) {}
    /// Time limit, waves, distance, demolition, hostages, in that order; true wins the level.
    virtual bool levelWon(GameMap*) { return false; }
    virtual void hostageCheck(GameScene*) {}  // hostage levels, after each endless scroll
    virtual void bombDefusal(GameScene*) {}   // demolition levels, every frame
    /// Every kill of a zombie (not a box, not a barrier), after the kill counts and the task's own
    /// count have been taken: the saved statistics and the combo display hang here. `combo` is
    /// false for the missile strike's kills, which give no combo.
    virtual void enemyKilled(GameScene*, Person*, bool /*combo*/) {}
    /// The task's check of one enemy in the enemies' pass (a kind's kills, the boss); true wins the
    /// level, 0.8 s later.
    virtual bool enemyCheck(GameScene*, Person*) { return false; }
    /// An item of `itemType` picked up; true wins the level at once.
    virtual bool pickupWins(GameScene*, int /*itemType*/) { return false; }
    /// A pause, dialog, guide or the hero's death stops the battle, and the game goes on again: the
    /// task clock keeps the time that was left.
    virtual void pauseClock(GameMap*) {}
    virtual void resumeClock(GameMap*) {}
    /// The level is over (victory): the combo display goes.
    virtual void levelOver(GameScene*) {}
    /// Fields of the harness `state` object "battle".
    virtual void writeState(zge::DumpWriter&) const {}
};

/// The battle's HUD beyond the joystick and the attack button: life, gold, weapons and ammunition,
/// the switch, reload, skill and pause buttons.
class BattleHud {
public:
    virtual ~BattleHud() = default;
    /// The reload indicator and the escape arrows, each only when it exists and is shown.
    virtual void listAnimatedSprites(std::vector<BoneSprite*>&) {}
    /// Builds the HUD when the scene enters the stage.
    virtual void build(GameScene*) {}
    /// The ammunition counter after a shot has been spent (the count is already lower).
    virtual void bulletCapacityRefresh(GameScene*) {}
    /// The life bar after the hero's life has changed.
    virtual void lifeBarRefresh(GameScene*) {}
    virtual void refreshGold(GameScene*) {}
    /// A desktop key or controller button the HUD answers (switch, reload, skill, pause); false when
    /// it is not one of its keys.
    virtual bool key(GameScene*, const std::string& /*name*/, bool /*down*/) { return false; }
    /// The harness `state` fields of the HUD (inside "battle").
    virtual void writeState(zge::DumpWriter&) const {}
};

/// The physics world of debris and spent cases.
class BattlePhysics {
public:
    virtual ~BattlePhysics() = default;
    /// The map has entered the stage: its world is made (and goes with the map).
    virtual void attach(GameMap*) {}
    /// The endless scroll moves every body by dx (half the scroll).
    virtual void shiftBodies(float /*dx*/) {}
    virtual void ejectCase(GameScene*, float /*facing*/) {}
    /// A hit zombie or barrier throws pieces of itself from `from` (its parent's space).
    virtual void throwDebris(GameScene*, Person*, const zge::Vec2& /*from*/, bool /*barrier*/) {}
    /// Three to five pieces of gore at (x, y) of the map's object layer, with the enemy's debris values.
    virtual void enemyGore(GameMap*, float /*x*/, float /*y*/, float /*density*/, float /*friction*/,
                           float /*restitution*/, float /*strength*/)
    {
    }
    /// The four fragments of a road barrier.
    virtual void barrierFragments(GameMap*, float /*x*/, float /*y*/, float /*density*/, float /*friction*/,
                                  float /*restitution*/, float /*strength*/)
    {
    }
    /// A spent case at (x, y) kicked back against `direction`.
    virtual void shellCase(GameMap*, float /*x*/, float /*y*/, int /*direction*/, float /*strength*/) {}
    virtual void writeState(zge::DumpWriter&) const {}
};

/// What stops or ends a battle on top of it: pause, revive offer, failure and settlement layers.
class BattleOverlays {
public:
    virtual ~BattleOverlays() = default;
    /// Raise the pause layer (Back key while playing, going to the background).
    virtual void gamePause(GameScene*) {}
    /// The blood splash over the screen when the hero is hurt (the map's flash).
    virtual void bloodSplash(GameScene*);
    /// The hero has died: the skill shortcut stops (the map's charge).
    virtual void pauseSkillShortcut(GameScene*);
    /// The next-wave banner (the map's drawNextWaveEnemyCome), raised by the waves task when a wave
    /// starts.
    virtual void nextWaveBanner(GameScene*);
    /// Open the revive offer after the dying animation; false when there is none, and the base
    /// scene's countdown leads to the failure.
    virtual bool offerRevive(GameScene*) { return false; }
    /// Null: the victory only pauses the battle.
    virtual zge::Node* makeSettlementLayer(GameScene*) { return nullptr; }
    /// Null: the failure only stops the battle.
    virtual zge::Node* makeFailureLayer(GameScene*) { return nullptr; }
    /// Play goes on after the pause (its continue or the Back key), once the scene has resumed:
    /// a revive paid for by a video is carried out here.
    virtual void resumed(GameScene*) {}
    /// The pause, revive and failure state, inside the harness `state` object "battle".
    virtual void writePauseState(zge::DumpWriter&) const {}
};

struct BattleSystems {
    std::unique_ptr<BattleGenerator> generator;
    std::unique_ptr<BattleEnemies> enemies;
    std::unique_ptr<BattleCombat> combat;
    std::unique_ptr<BattleProjectiles> projectiles;
    std::unique_ptr<BattleItems> items;
    std::unique_ptr<BattleNpcs> npcs;
    std::unique_ptr<BattleTasks> tasks;
    std::unique_ptr<BattleHud> hud;
    std::unique_ptr<BattlePhysics> physics;
    std::unique_ptr<BattleOverlays> overlays;

    /// Every system as the game builds it today.
    static std::unique_ptr<BattleSystems> defaults(GameScene* scene);
};

/// Builds a battle's systems, once per battle scene. Tests replace it (often starting from
/// BattleSystems::defaults and swapping one); an empty factory restores the default.
using BattleSystemsFactory = std::function<std::unique_ptr<BattleSystems>(GameScene*)>;
void setBattleSystemsFactory(BattleSystemsFactory factory);
/// What the factory builds, with any system it left empty filled with its default.
std::unique_ptr<BattleSystems> makeBattleSystems(GameScene* scene);

#endif
