/*
 * Drives the application from launch through screen changes, background trips and a second
 * rendering surface, and checks the globals that carry its state. Most tests share a fixture that
 * resets the director singleton and gives the saves a temporary folder. A screen change only
 * queues a scene, so tests call ui_change or ui_return first and then screen(), which runs one
 * frame to bring the scene up. The scene cursor moves at once, without waiting for that frame.
 */
#include "app/GameApplication.h"
#include "battle/BattleSystems.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "ZombileTools/GameIds.h"
#include "ui/LayerTags.h"
#include "saves/GameData.h"
#include "data/LuaDataMgr.h"
#include "ui/SceneRegistry.h"
#include "data/TollGateData.h"
#include "../render/RenderTestUtil.h"

#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/DumpWriter.h"
#include "zge/Node.h"
#include "zge/NotificationCenter.h"
#include "zge/Scene.h"
#include "zge/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cover reads and writes the saves: keep them in a folder of this test's own.
        char tmpl[] = "/tmp/zombie-app-test-XXXXXX";
        // mkdtemp writes the real folder name into tmpl, so the array is usable as the path once
        // the call succeeds; a null result leaves dataDir empty.
        dataDir = mkdtemp(tmpl) ? tmpl : "";
        zge::FileUtils::instance().setWritablePath(dataDir);
        director = zge::Director::getInstance();
        director->reset();
        setBattleSystemsFactory({});
        mainGameSceneIndex = 0;
    }
    void TearDown() override
    {
        director->reset();
        // A test's factory may capture its locals by reference, so it must be gone before another
        // test enters a battle.
        setBattleSystemsFactory({});
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        zge::FileUtils::instance().setWritablePath("");
    }
    void launch(float w = 960, float h = 640)
    {
        // The size has to be known before launching, because the resolution policy depends on it.
        director->setFrameSize(w, h);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    // The scene on screen once pending switches are done.
    std::string screen()
    {
        // Each call advances the game by one frame, so it is a step as well as a query. With no
        // running scene the name is empty.
        director->mainLoopStep(1.0f / 60);
        zge::Scene* s = director->getRunningScene();
        return s ? s->getName() : "";
    }
    zge::Director* director = nullptr;
    GameApplication app;
    std::string dataDir;
};

} // namespace

// The limit itself belongs to FixedWidth: 960x640 and 1440x960 are exactly 1.5, while 961x640 is
// about 1.502 and already takes FixedHeight.
TEST(GameApplicationPolicy, WiderThanThreeToTwoKeepsTheHeight)
{
    struct Case {
        double w, h;
        zge::ResolutionPolicy policy;
    } cases[] = {
        {960, 640, zge::ResolutionPolicy::FixedWidth},   {1440, 960, zge::ResolutionPolicy::FixedWidth},
        {1024, 768, zge::ResolutionPolicy::FixedWidth},  {1280, 720, zge::ResolutionPolicy::FixedHeight},
        {961, 640, zge::ResolutionPolicy::FixedHeight},  {2340, 1080, zge::ResolutionPolicy::FixedHeight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designResolutionPolicy(c.w, c.h), c.policy) << c.w << "x" << c.h;
}

TEST_F(AppTest, LaunchRunsTheCoverAndFillsTheRegistry)
{
    // A leftover value shows that launching clears the clock. It is checked before screen() runs
    // the first frame, which sets it again.
    physicalForceStartTime = 1234;
    launch(1280, 720);
    EXPECT_EQ(physicalForceStartTime, 0);  // the cover's first frame then starts the energy clock
    EXPECT_EQ(director->getResolutionPolicy(), zge::ResolutionPolicy::FixedHeight);
    EXPECT_EQ(director->getDesignResolutionSize().width, 960);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(screen(), "LoginScene");
    zge::Node* cover = director->getRunningScene()->getChildByTag(kSceneLayerTag);
    ASSERT_NE(cover, nullptr);
    EXPECT_STREQ(cover->kindName(), "LoginScene");
    EXPECT_EQ(mqd_context.currentIndex, 1);
    EXPECT_EQ(mqd_context.previousIndex, 1);
    // These slots exist in the table but have no scene; ui_change must refuse them.
    for (int i : {0, 3, 6})
        EXPECT_EQ(mqd_uis[i]->scene, nullptr) << i;
    for (int i : {1, 2, 4, 5, 7})
        EXPECT_NE(mqd_uis[i]->scene, nullptr) << i;
}

TEST_F(AppTest, ChangeAndReturnMoveTheCursorAsSpecified)
{
    launch();
    ui_change(MQD_UI_SELECT_GATE);
    EXPECT_EQ(screen(), "SelectGateScene");
    EXPECT_EQ(mqd_context.currentIndex, 4);
    EXPECT_EQ(mqd_context.previousIndex, 1);
    // Returning goes to the previous index and leaves that index alone: from current 4, previous 1
    // the cursor becomes 1 and 1.
    ui_return();
    EXPECT_EQ(screen(), "LoginScene");
    EXPECT_EQ(mqd_context.currentIndex, 1);
    EXPECT_EQ(mqd_context.previousIndex, 1);

    // No frame runs between these two changes, so only the last scene reaches the screen, yet the
    // cursor records both: previous is now 4.
    ui_change(MQD_UI_SELECT_GATE);
    ui_change(MQD_UI_ARCHIEVE);
    EXPECT_EQ(screen(), "ArchieveMent");
    ui_return();
    EXPECT_EQ(screen(), "SelectGateScene");
    ui_return();  // the previous index does not move: the same scene again
    EXPECT_EQ(screen(), "SelectGateScene");
    EXPECT_EQ(mqd_context.currentIndex, 4);
    EXPECT_EQ(mqd_context.previousIndex, 4);

    zge::DumpWriter w;
    w.beginObject();
    writeSceneCursorState(w);
    w.endObject();
    EXPECT_EQ(w.str(), R"({"currentIndex":4,"previousIndex":4})");
}

TEST_F(AppTest, IndicesWithoutAScreenAreRefused)
{
    launch();
    ui_change(MQD_UI_HELP);
    EXPECT_EQ(screen(), "HelpScene");
    // 0, 3 and 6 are slots without a scene; 8, -1 and 1000 lie outside the filled slots
    // altogether.
    for (int bad : {0, 3, 6, 8, -1, 1000}) {
        ui_change(bad);
        // Checked before any frame runs, since a frame would take up a queued scene and hide a
        // wrongly accepted index.
        EXPECT_EQ(director->getNextScene(), nullptr) << bad;
        EXPECT_EQ(mqd_context.currentIndex, 7) << bad;
        EXPECT_EQ(mqd_context.previousIndex, 1) << bad;
    }
    // Set by hand because ui_change refuses 6 and so could not leave it here. A return must make
    // the same check as a change.
    mqd_context.previousIndex = 6;
    ui_return();
    EXPECT_EQ(screen(), "HelpScene");
    EXPECT_EQ(mqd_context.currentIndex, 7);
}

/// Counts the pause layer's raises.
class CountingOverlays : public BattleOverlays {
public:
    explicit CountingOverlays(int& pauses) : m_pauses(pauses) {}
    void gamePause(GameScene*) override { ++m_pauses; }

private:
    // The count lives in the test, as the battle's systems own this object.
    int& m_pauses;
};

TEST_F(AppTest, BackgroundPausesOnlyARunningBattleWithoutTheGuide)
{
    // The fixture's TearDown does not restore the resource root, so the test puts it back itself.
    const std::string oldRoot = zge::FileUtils::instance().resourceRoot();
    zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    LuaDataMgr::getInstance()->resetForTesting();
    int pauses = 0;
    // Must be installed before ui_change builds the battle. Only the overlays are replaced; the
    // other systems stay the defaults.
    setBattleSystemsFactory([&](GameScene* scene) {
        auto systems = BattleSystems::defaults(scene);
        systems->overlays = std::make_unique<CountingOverlays>(pauses);
        return systems;
    });
    launch();

    app.applicationDidEnterBackground();  // on the cover
    EXPECT_FALSE(director->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(pauses, 0);

    // The level record is loaded first because the battle is built from it.
    initTollGateGeneralData("tollGate0");
    ui_change(MQD_UI_GAME);
    EXPECT_EQ(screen(), "GameScene");
    ASSERT_NE(gameScene, nullptr);
    GameMap* map = gameScene->getGameMap();
    // Walking, with a stale survival clock: coming back stands the hero up and restarts the clock.
    auto away = [&] {
        // WALK and 12345 are marks set anew on each trip: if both survive, the application left
        // the battle alone.
        gameScene->changeAction(PLAYER_ACTION_WALK);
        map->taskStartTime = 12345;
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    };
    // Changed after the battle was built, so the application has to read the task type when it
    // comes back.
    gateGeneralData.taskType = TASK_SURVIVE_LONGEST;
    away();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(mainGameSceneIndex, 0);
    EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_STAND);
    EXPECT_NE(map->taskStartTime, 12345) << "survival levels do not count the time away";

    // Paused, game over, failed: the battle is left alone, but the energy is still saved.
    const std::filesystem::path energyFile = std::filesystem::path(dataDir) / PHYSICAL_DATA_FILE;
    for (int state : {1, 2, 3}) {
        mainGameSceneIndex = state;
        // Removing the file first means that finding it afterwards proves this trip wrote it.
        std::filesystem::remove(energyFile);
        away();
        EXPECT_TRUE(std::filesystem::exists(energyFile)) << state;
        EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_WALK) << state;
        EXPECT_EQ(map->taskStartTime, 12345) << state;
    }
    EXPECT_EQ(pauses, 1);
    // With the state back at 0, the guide is the only thing left that can hold off the pause.
    mainGameSceneIndex = 0;
    // The battle raises its guide on its own screen layer.
    zge::Node* layer = director->getRunningScene()->getChildByTag(kSceneLayerTag);
    ASSERT_NE(layer, nullptr);
    // An empty node is enough, because the guide is recognised by its tag on the scene's layer.
    layer->addChild(zge::Node::create(), 2000, kTutorialOverlayTag);
    away();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_WALK);
    EXPECT_EQ(map->taskStartTime, 12345);
    zge::FileUtils::instance().setResourceRoot(oldRoot);
}

// Runs without the fixture, whose own GameApplication member would get in the way of the one
// gameRendererInit provides.
TEST(GameRendererInit, ASecondSurfaceNeverMakesASecondApplication)
{
    zge::Director::getInstance()->reset();
    gameRendererInit(1280, 720);
    zge::Application* first = zge::Application::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(zge::Director::getInstance()->getFrameSize().width, 1280);
    // A reference to the live list, so the second count includes names posted later. Comparing
    // with the earlier count keeps names from previous tests out of the result.
    auto& posted = zge::NotificationCenter::getInstance()->postedNames();
    size_t before = std::count(posted.begin(), posted.end(), "event_come_to_foreground");
    // The new surface has none of the old one's pictures: every cached texture is read from its file
    // again, in place, so sprites that hold it show the file's pixels.
    rtest::TempResources res;
    res.writeImage("surface.png", rtest::solid(2, 2, rtest::argb(255, 255, 0, 0)));
    auto tex = zge::TextureCache::instance().addImage("surface.png");
    ASSERT_TRUE(tex);
    const uint64_t generation = tex->generation();
    // Only the file turns from red to blue here; the cached texture stays red until the second
    // surface makes it reload.
    res.writeImage("surface.png", rtest::solid(2, 2, rtest::argb(255, 0, 0, 255)));
    gameRendererInit(1280, 720);
    EXPECT_EQ(zge::Application::getInstance(), first);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "event_come_to_foreground"), static_cast<long>(before + 1));
    // Read through the pointer obtained before the reload, which proves the texture was refilled
    // and not replaced by a new object.
    EXPECT_EQ(tex->image().pixel(1, 1), rtest::argb(255, 0, 0, 255));
    EXPECT_GT(tex->generation(), generation) << "the renderer must upload it again";
    // The cache outlives this test, so its picture is taken out by hand.
    zge::TextureCache::instance().removeTextureForKey("surface.png");
    zge::Director::getInstance()->reset();
}
