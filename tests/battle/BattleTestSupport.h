#ifndef ZOMBIE_BATTLETESTSUPPORT_H
#define ZOMBIE_BATTLETESTSUPPORT_H

// A battle entered the way a player reaches it: the application launched, the saves read, the level
// record loaded, ui_change(2). Time is the virtual clock, one 1/60 s step per frame.

#include "battle/BattleSystems.h"
#include "ZombileTools/GameIds.h"
#include "saves/CoverEntryData.h"
#include "app/GameApplication.h"
#include "saves/GameData.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"
#include "battle/PLAYER.h"
#include "saves/PhysicalForce.h"
#include "ui/SceneRegistry.h"
#include "data/TollGateData.h"
#include "battle/TouchTiming.h"

#include "zge/Clock.h"
#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace battletest {

// Systems whose steps a test fills in; an empty step does what the default system does.
struct TestTasks : BattleTasks {
    std::function<void(GameScene*)> onDisplay, onHostageCheck, onBombDefusal;
    std::function<bool(GameMap*)> won;
    void display(GameScene* s) override { if (onDisplay) onDisplay(s); }
    bool levelWon(GameMap* m) override { return won && won(m); }
    void hostageCheck(GameScene* s) override { if (onHostageCheck) onHostageCheck(s); }
    void bombDefusal(GameScene* s) override { if (onBombDefusal) onBombDefusal(s); }
    std::function<bool(GameScene*, Person*)> onEnemyCheck;
    bool enemyCheck(GameScene* s, Person* e) override { return onEnemyCheck && onEnemyCheck(s, e); }
};

struct TestOverlays : BattleOverlays {
    std::function<zge::Node*()> settlement;
    std::function<void(GameScene*)> revive, pause;
    zge::Node* makeSettlementLayer(GameScene*) override { return settlement ? settlement() : nullptr; }
    bool offerRevive(GameScene* s) override
    {
        if (revive)
            revive(s);
        return static_cast<bool>(revive);
    }
    void gamePause(GameScene* s) override { if (pause) pause(s); }
};

struct TestNpcs : BattleNpcs {
    std::function<BoneSprite*(GameMap*)> onFigure;
    BoneSprite* figure(GameMap* m) override { return onFigure ? onFigure(m) : nullptr; }
};

struct TestEnemies : BattleEnemies {
    std::function<Person*(GameMap*, const MapEnemyRequest&)> make;
    std::function<void(GameScene*, float)> onMove;
    Person* makeMapEnemy(GameMap* m, const MapEnemyRequest& r) override { return make ? make(m, r) : nullptr; }
    void move(GameScene* s, float dt) override { if (onMove) onMove(s, dt); }
};

struct TestCombat : BattleCombat {
    std::function<void(GameScene*)> onPlayerAttacks, onAim, onSort;
    std::function<void(GameScene*, const std::string&)> onPunchWave;
    void playerAttacks(GameScene* s) override { onPlayerAttacks ? onPlayerAttacks(s) : BattleCombat::playerAttacks(s); }
    void aimNearest(GameScene* s) override { if (onAim) onAim(s); }
    void sortEnemies(GameScene* s) override { if (onSort) onSort(s); }
    void punchWave(GameScene* s, const std::string& step) override { if (onPunchWave) onPunchWave(s, step); }
};

struct TestItems : BattleItems {
    std::function<void(GameScene*)> onPickup;
    void pickup(GameScene* s) override { if (onPickup) onPickup(s); }
};

struct TestProjectiles : BattleProjectiles {
    std::function<void(GameScene*)> onEnemyBullets;
    void enemyBullets(GameScene* s) override { if (onEnemyBullets) onEnemyBullets(s); }
};

struct TestPhysics : BattlePhysics {
    std::function<void(float)> onShift;
    std::function<void(GameScene*, float)> onEjectCase;
    void shiftBodies(float dx) override { if (onShift) onShift(dx); }
    void ejectCase(GameScene* s, float facing) override { if (onEjectCase) onEjectCase(s, facing); }
};

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zombie-battle-test-XXXXXX";
        dataDir = mkdtemp(tmpl) ? tmpl : "";
        zge::FileUtils::instance().setWritablePath(dataDir);
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        LuaDataMgr::getInstance()->resetForTesting();
        ReadString::resetForTesting();
        zge::Clock::useVirtual(1700000000000LL);
        director = zge::Director::getInstance();
        director->reset();
        resetAllGameData();
        resetPhysicalForceClock();
        resetTouchTiming();
        // The next battle takes the systems a test has put into nextSystems(); later ones the defaults.
        setBattleSystemsFactory([this](GameScene* scene) {
            return pending ? std::move(pending) : BattleSystems::defaults(scene);
        });
        director->setFrameSize(frameSize().width, frameSize().height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        frames(1);
        runCoverEntryDataSteps();
    }
    void TearDown() override
    {
        director->reset();
        setBattleSystemsFactory({});
        pending.reset();
        isGamePause = false;
        zge::Clock::useReal();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        zge::FileUtils::instance().setWritablePath("");
        zge::FileUtils::instance().setResourceRoot(oldRoot);
    }

    /// Puts a system of kind T into the next battle's systems, in place of the default; it lives as long
    /// as that battle: `auto* tasks = use<TestTasks>(&BattleSystems::tasks);`
    template <class T, class Base>
    T* use(std::unique_ptr<Base> BattleSystems::*slot)
    {
        if (!pending)
            pending = BattleSystems::defaults(nullptr);
        auto system = std::make_unique<T>();
        T* raw = system.get();
        (*pending).*slot = std::move(system);
        return raw;
    }

    /// The phone's screen in pixels; the window in points follows the design rule.
    virtual zge::Size frameSize() const { return zge::Size(960, 640); }

    /// Hero and weapon as the saved record holds them (slot 0 carries the weapon).
    void equip(int hero, int weapon)
    {
        gameHistoryData.currentHero = hero;
        gameHistoryData.currentWeapon = weapon;
        for (auto& slot : gameHistoryData.heroData[hero].weaponSlot)
            slot = {0, {0, 0, 0}, -1};
        gameHistoryData.heroData[hero].weaponSlot[0] = {1, {0, 0, 0}, weapon};
    }

    /// Enters `level`; `tweak` may change the level record before the battle is built. With
    /// `skipGuides` the first level counts as passed, so no tutorial step holds the battle.
    void enter(int level, const std::function<void()>& tweak = {}, bool skipGuides = true)
    {
        if (skipGuides)
            gameHistoryData.gateData[0].passed = 1;
        tollGateIdIndex = level;
        modeIndex = level == 999 ? 999 : 0;
        initTollGateGeneralData(("tollGate" + std::to_string(level)).c_str());
        if (tweak)
            tweak();
        ui_change(MQD_UI_GAME);
        frames(2);
        ASSERT_NE(gameScene, nullptr);
        ASSERT_NE(gameScene->gameMap, nullptr);
        ASSERT_NE(mqd_player->getCurrentPlayerSprite(), nullptr);
    }

    /// Until the start sequence has finished (spawning may begin).
    void waitReady()
    {
        for (int i = 0; i < 600 && !gameScene->gameMap->readyDone; ++i)
            frames(1);
        ASSERT_TRUE(gameScene->gameMap->readyDone);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            zge::Clock::advanceMs(1000.0 / 60.0);
            director->mainLoopStep(1.0f / 60.0f);
        }
    }

    void key(const std::string& name, bool down) { director->getKeyboardDispatcher()->dispatch(name, down); }
    /// Touch at a window point given with the bottom-left origin.
    void touch(int id, float x, float y, zge::TouchPhase phase)
    {
        const float h = director->getWinSize().height;
        std::vector<std::pair<int, zge::Vec2>> t{{id, zge::Vec2(x, h - y)}};
        auto* d = director->getTouchDispatcher();
        if (phase == zge::TouchPhase::Began)
            d->touchesBegan(t);
        else if (phase == zge::TouchPhase::Moved)
            d->touchesMoved(t);
        else
            d->touchesEnded(t);
    }

    GameMap* map() const { return gameScene->gameMap; }
    float heroX() const { return mqd_player->getPositionX(); }
    float heroWidth() const { return mqd_player->getCurrentPlayerSprite()->bone_getContentSize().width; }

    zge::Director* director = nullptr;
    GameApplication app;
    std::string dataDir;
    std::string oldRoot;
    std::unique_ptr<BattleSystems> pending;
};

} // namespace battletest

#endif
