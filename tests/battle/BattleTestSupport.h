#ifndef ZOMBIE_BATTLETESTSUPPORT_H
#define ZOMBIE_BATTLETESTSUPPORT_H

// A battle entered the way a player reaches it: the application launched, the saves read, the level
// record loaded, ui_change(2). Time is the virtual clock, one 1/60 s step per frame.

#include "battle/BattleLifecycle.h"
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
        battleLifecycle() = BattleLifecycle();
        resetAllGameData();
        resetPhysicalForceClock();
        resetTouchTiming();
        setBattleVictoryChecks({});
        setSettlementLayerFactory({});
        setReviveOfferHandler({});
        setNpcFigureSource({});
        setBattleSpawnerFactory({});
        setMapEnemyFactory({});
        battleFrameSteps() = BattleFrameSteps();
        battleAttackHooks() = BattleAttackHooks();
        director->setFrameSize(frameSize().width, frameSize().height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        frames(1);
        runCoverEntryDataSteps();
    }
    void TearDown() override
    {
        director->reset();
        battleLifecycle() = BattleLifecycle();
        setBattleVictoryChecks({});
        setSettlementLayerFactory({});
        setMapEnemyFactory({});
        setNpcFigureSource({});
        setBattleSpawnerFactory({});
        battleFrameSteps() = BattleFrameSteps();
        battleAttackHooks() = BattleAttackHooks();
        isGamePause = false;
        zge::Clock::useReal();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        zge::FileUtils::instance().setWritablePath("");
        zge::FileUtils::instance().setResourceRoot(oldRoot);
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
};

} // namespace battletest

#endif
