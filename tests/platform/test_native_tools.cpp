/*
 * Checks how NativeTools and UmengInterface behave without a Java VM, where PlatformStandIn counts
 * down the videos and issues the notices. StandInTest moves the clock and calls update by hand,
 * collecting notices in a vector. StageListenerTest runs a scene instead, so the frame loop does
 * the updating and the pumping, and it matters whether the listening screen is still on the stage.
 * Both rest on process-wide singletons and a virtual clock, which each fixture resets before and
 * after a test.
 */
#include "platform/NativeTools.h"
#include "platform/PlatformStandIn.h"
#include "platform/UmengInterface.h"

#include "../engine/EngineFixture.h"

#include "zge/Label.h"
#include "zge/Layer.h"

#include "zge/Clock.h"
#include "zge/JniHelper.h"
#include "zge/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A listener that is no scene node. With unregisterOnCall set it removes itself from inside its
// own callback.
struct Receiver {
    std::vector<std::string> got;
    bool unregisterOnCall = false;
    void onVideo(std::string text)
    {
        got.push_back(text);
        if (unregisterOnCall)
            NativeTools::getInstance()->removeListenFor(this);
    }
};

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing here is tested
        // with a Java VM present.
        ASSERT_EQ(zge::JniHelper::getJavaVM(), nullptr);
        // From here on time moves only when a test advances it.
        zge::Clock::useVirtual(1'700'000'000'000);
        PlatformStandIn::instance().reset();
        PlatformStandIn::instance().setNoticeSink([this](const std::string& s) { notices.push_back(s); });
        NativeTools::getInstance()->removeListen();
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        PlatformStandIn::instance().setNoticeSink(nullptr);
        PlatformStandIn::instance().reset();
        NativeTools::getInstance()->removeListen();
        zge::Clock::useReal();
    }
    std::vector<std::string> notices;
};

} // namespace

TEST(NativeToolsIds, AdvertisementIdsByType)
{
    // Types without an id, here 1, 7 and -1, give an empty string and not null; EXPECT_STREQ tells
    // the two apart.
    EXPECT_STREQ(NativeTools::advertisementId(0), "TOWN");
    EXPECT_STREQ(NativeTools::advertisementId(1), "");
    EXPECT_STREQ(NativeTools::advertisementId(2), "VIDEOREVIVE");
    EXPECT_STREQ(NativeTools::advertisementId(3), "LEVELPASS");
    EXPECT_STREQ(NativeTools::advertisementId(7), "");
    EXPECT_STREQ(NativeTools::advertisementId(-1), "");
}

TEST_F(StandInTest, RewardedVideoIsWatchedAfterTheCountdownAndReportedOnce)
{
    Receiver r;
    auto* tools = NativeTools::getInstance();
    tools->addBuyListen(&r, &Receiver::onVideo, 0);
    EXPECT_TRUE(tools->isVideoPrepare());
    tools->showAD(2);
    EXPECT_TRUE(tools->isVideoShowing());
    EXPECT_FALSE(tools->isVideoPrepare());
    tools->showAD(2); // a second ask while it runs does not start another video
    // Stops one step before the end: for a video of 3000 ms the loop makes 29 steps, to 2900 ms,
    // and the 100 ms after it complete the countdown.
    for (int ms = 0; ms < PlatformStandIn::kDefaultVideoMs - 100; ms += 100) {
        zge::Clock::advanceMs(100);
        PlatformStandIn::instance().update();
    }
    EXPECT_TRUE(r.got.empty());
    zge::Clock::advanceMs(100);
    PlatformStandIn::instance().update();
    // A second update after the end shows that the success is reported only once.
    PlatformStandIn::instance().update();
    EXPECT_EQ(r.got, std::vector<std::string>{"ADSuccess"});
    EXPECT_FALSE(tools->isVideoShowing());
    // The countdown gives one notice per second although update ran every 100 ms. A second video
    // started by the repeated showAD would add lines here.
    EXPECT_EQ(notices, (std::vector<std::string>{"Video ends in 3 s", "Video ends in 2 s", "Video ends in 1 s",
                                                 "Video watched"}));
}

TEST_F(StandInTest, AdvertisementsAndShareAreNotices)
{
    auto* tools = NativeTools::getInstance();
    tools->showAD(0);
    tools->showAD(1);
    tools->showAD(3);
    tools->showOtherAD();
    tools->share();
    tools->alert("Got it successfully");
    // Type 1 has an empty id, so its notice is the bare word, the same as for showOtherAD.
    EXPECT_EQ(notices, (std::vector<std::string>{"Advertisement TOWN", "Advertisement", "Advertisement LEVELPASS",
                                                 "Advertisement", "Share: tell your friends about the game!",
                                                 "Got it successfully"}));
    EXPECT_FALSE(tools->isVideoShowing());
}

TEST_F(StandInTest, AnalyticsAreLoggedWithoutAJavaVM)
{
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& s) { lines.push_back(s); });
    auto* umeng = UmengInterface::getInstance();
    umeng->startLevel(3);
    umeng->buy("22", 5, 20);
    umeng->bonus(350, 2);
    umeng->onEvent("first_stage1_start");
    // The sink refers to the local vector, so it is removed before the ASSERT below can leave the
    // function early.
    zge::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("reportLevelEvent START 3"), std::string::npos);
    EXPECT_NE(lines[1].find("reportBuy 22 5 20"), std::string::npos);
    EXPECT_NE(lines[2].find("reportBonus 350 2"), std::string::npos);
    EXPECT_NE(lines[3].find("reportEvent first_stage1_start"), std::string::npos);
}

TEST_F(StandInTest, FinishNowReportsAtOnceAndListenerRulesHold)
{
    Receiver a, b;
    auto* tools = NativeTools::getInstance();
    PlatformStandIn::instance().finishVideoNow(); // nobody listens: nothing happens
    tools->addBuyListen(&a, &Receiver::onVideo, 0);
    tools->addBuyListen(&b, &Receiver::onVideo, 0); // replaces a
    tools->showAD(2);
    PlatformStandIn::instance().finishVideoNow();
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(b.got.size(), 1u);
    EXPECT_FALSE(tools->isVideoShowing());

    tools->removeListenFor(&a); // not the registered one: b stays
    // A direct callback needs no running video; it reaches b, which now has two.
    tools->reviveADCallBack();
    EXPECT_EQ(b.got.size(), 2u);

    b.unregisterOnCall = true; // a handler may unregister itself while it runs
    tools->reviveADCallBack();
    tools->reviveADCallBack();
    // Only the first of the two callbacks arrives, raising the count from 2 to 3; by the second
    // one b has unregistered itself.
    EXPECT_EQ(b.got.size(), 3u);
    EXPECT_EQ(tools->listenerTarget(), nullptr);
}

TEST_F(StandInTest, CallbackFromAnotherThreadWaitsForTheGameThread)
{
    Receiver r;
    auto* tools = NativeTools::getInstance();
    // Makes this thread the game thread, so the callbacks made on the other one must be queued.
    tools->setGameThread(std::this_thread::get_id());
    tools->addBuyListen(&r, &Receiver::onVideo, 0);
    std::thread java([&] {
        tools->reviveADCallBack();
        tools->reviveADCallBack();
    });
    // After the join both callbacks have certainly been made, so an empty list means they are
    // waiting, not late.
    java.join();
    EXPECT_TRUE(r.got.empty());
    tools->pumpCallbacks();
    // Both callbacks are delivered, not merged into one. The second pump then finds the queue
    // empty.
    EXPECT_EQ(r.got.size(), 2u);
    tools->pumpCallbacks();
    EXPECT_EQ(r.got.size(), 2u);
}

namespace {

// A screen that asks for a video and never unregisters itself.
class VideoScreen : public zge::Layer {
public:
    static VideoScreen* create() { return zge::createNode<VideoScreen>(); }
    void onVideo(std::string text) { got.push_back(std::move(text)); }
    ~VideoScreen() override { ++destroyed; }
    std::vector<std::string> got;
    // Static because the tests read it after the screen is gone. It carries over between tests, so
    // those that use it set it to 0 first.
    static int destroyed;
};
int VideoScreen::destroyed = 0;

class StageListenerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        zge::Clock::useVirtual(1'700'000'000'000);
        PlatformStandIn::instance().reset();
        NativeTools::getInstance()->removeListen();
    }
    void TearDown() override
    {
        // The listener is dropped before EngineTest tears down, so no registration outlasts the
        // screen it points to.
        NativeTools::getInstance()->removeListen();
        PlatformStandIn::instance().reset();
        zge::Clock::useReal();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(StageListenerTest, VideoWatchedOnTheDesktopReachesTheScreenThroughTheFrameLoop)
{
    VideoScreen* screen = VideoScreen::create();
    scene->addChild(screen);
    auto* tools = NativeTools::getInstance();
    tools->addBuyListen(screen, &VideoScreen::onVideo, 0);
    tools->showAD(2);
    for (int i = 0; i < 170; ++i) { // 2.83 s of frames
        zge::Clock::advanceMs(1000.0 / 60);
        frames(1);
    }
    EXPECT_TRUE(screen->got.empty());
    // 20 more frames make 190, about 3.17 s, which is past the end of the 3 s video.
    for (int i = 0; i < 20; ++i) {
        zge::Clock::advanceMs(1000.0 / 60);
        frames(1);
    }
    EXPECT_EQ(screen->got, std::vector<std::string>{"ADSuccess"});
}

TEST_F(StageListenerTest, AScreenThatLeftTheStageIsForgottenAndFreed)
{
    VideoScreen::destroyed = 0;
    VideoScreen* screen = VideoScreen::create();
    scene->addChild(screen);
    frames(1);
    NativeTools::getInstance()->addBuyListen(screen, &VideoScreen::onVideo, 0);
    NativeTools::getInstance()->showAD(2);
    screen->removeFromParent(); // the player left before the video ended
    // Even before a frame passes, a late callback does not reach it.
    NativeTools::getInstance()->reviveADCallBack();
    // The callback itself found the screen off the stage and dropped the registration; no frame
    // has run yet.
    EXPECT_EQ(NativeTools::getInstance()->listenerTarget(), nullptr);
    frames(2);
    // The registration does not keep the screen alive: within two frames it is destroyed, exactly
    // once.
    EXPECT_EQ(VideoScreen::destroyed, 1);
    PlatformStandIn::instance().finishVideoNow();
    EXPECT_EQ(VideoScreen::destroyed, 1);
}

TEST_F(StageListenerTest, TheFramePumpForgetsAScreenThatLeftWithoutACallback)
{
    VideoScreen::destroyed = 0;
    VideoScreen* screen = VideoScreen::create();
    scene->addChild(screen);
    // Registered before the first frame, while the screen is already a child of the scene.
    NativeTools::getInstance()->addBuyListen(screen, &VideoScreen::onVideo, 0);
    frames(1);
    screen->removeFromParent();
    frames(2);
    // No callback was made in this test, so it was the frame loop that cleared the registration.
    EXPECT_EQ(NativeTools::getInstance()->listenerTarget(), nullptr);
    EXPECT_EQ(VideoScreen::destroyed, 1);
}

TEST_F(StageListenerTest, NoticesShowAtTheTopOfTheScreenForTwoSeconds)
{
    // With no sink set, a notice becomes a label in the running scene, found by its tag.
    PlatformStandIn::instance().setNoticeSink(nullptr);
    NativeTools::getInstance()->showAD(0);
    auto* label = dynamic_cast<zge::Label*>(scene->getChildByTag(80090));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Advertisement TOWN");
    NativeTools::getInstance()->share(); // the next notice replaces it
    label = dynamic_cast<zge::Label*>(scene->getChildByTag(80090));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Share: tell your friends about the game!");
    // At 60 frames a second this is 1 s, so the label is still there; the 80 frames that follow
    // bring it to about 2.33 s, past its two seconds.
    frames(60);
    EXPECT_TRUE(scene->getChildByTag(80090));
    frames(80);
    EXPECT_FALSE(scene->getChildByTag(80090));
}
