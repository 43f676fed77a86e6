/*
 * Checks how the director sizes the design area, changes scenes, passes time to timers and
 * converts coordinates. mainLoopStep takes the frame time as an argument, while mainLoop measures
 * it from Clock, so the pause test switches to virtual time to know the gap exactly. The director
 * is one shared object: the fixture resets it before and after its tests, and the plain TEST puts
 * the sizes back by hand.
 */
#include "EngineFixture.h"

#include "zge/Clock.h"
#include "zge/Layer.h"

#include <cmath>
#include <string>
#include <vector>

using namespace zge;

TEST(Director, DesignPolicyArithmetic)
{
    struct Case {
        float fw, fh;
        ResolutionPolicy policy;
        // The expected window size. The fixed side keeps its design length and the other follows
        // the shape of the frame: 1024x768 with fixed width gives a height of 960 * 768 / 1024 =
        // 720.
        float w, h;
    };
    // The game picks fixed-height when H*0.5 < W/3 (wider than 3:2), fixed-width otherwise.
    const std::vector<Case> cases = {
        {1920, 1080, ResolutionPolicy::FixedHeight, 640.f * 1920 / 1080, 640},
        {2400, 1080, ResolutionPolicy::FixedHeight, 640.f * 2400 / 1080, 640},
        {1024, 768, ResolutionPolicy::FixedWidth, 960, 960.f * 768 / 1024},
        {960, 640, ResolutionPolicy::FixedWidth, 960, 640},
        {480, 320, ResolutionPolicy::FixedWidth, 960, 640},
        {1136, 640, ResolutionPolicy::FixedHeight, 1136, 640},
    };
    auto* d = Director::getInstance();
    for (const auto& c : cases) {
        d->setFrameSize(c.fw, c.fh);
        d->setDesignResolutionSize(960, 640, c.policy);
        EXPECT_FLOAT_EQ(d->getWinSize().width, c.w) << c.fw << "x" << c.fh;
        EXPECT_FLOAT_EQ(d->getWinSize().height, c.h) << c.fw << "x" << c.fh;
        EXPECT_EQ(d->getVisibleSize(), d->getWinSize());
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
        // With the policy chosen by that rule, the free side is never shorter than its design
        // length, so a 960x640 layout fits.
        EXPECT_GE(d->getWinSize().width, 960.f);
        EXPECT_GE(d->getWinSize().height, 640.f);
    }
    d->setFrameSize(960, 640);
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedWidth);
}

namespace {
class LoggingScene : public Scene {
public:
    static LoggingScene* make(std::vector<std::string>* log, const std::string& name, bool* deleted)
    {
        auto* s = createNode<LoggingScene>();
        s->m_log = log;
        s->setName(name);
        s->m_deleted = deleted;
        return s;
    }
    // The base class goes first on entry and last on exit, so both log lines are written while the
    // scene is entered.
    void onEnter() override
    {
        Scene::onEnter();
        m_log->push_back("enter " + getName());
    }
    void onExit() override
    {
        m_log->push_back("exit " + getName());
        Scene::onExit();
    }
    // Shows when the scene is really freed and not just replaced. A null pointer turns this off.
    ~LoggingScene() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    std::vector<std::string>* m_log = nullptr;
    bool* m_deleted = nullptr;
};
} // namespace

TEST_F(EngineTest, ReplaceSceneSwitchesAfterTheCallbackAndReleasesTheOldSceneSafely)
{
    auto* d = Director::getInstance();
    // Lets go of the fixture's scene so that first can be the running one. The scene member must
    // not be used in this test after this.
    d->reset();
    std::vector<std::string> log;
    bool oldDeleted = false, newDeleted = false;
    auto* first = LoggingScene::make(&log, "first", &oldDeleted);
    d->runWithScene(first);
    EXPECT_EQ(d->getRunningScene(), first);
    int ticks = 0;
    bool sawOldSceneAfterReplace = false;
    Node* holder = Node::create();
    first->addChild(holder);
    holder->schedule(
        [&](float) {
            ++ticks;
            // This only asks for the switch; the new scene takes over after the callback has
            // returned.
            d->replaceScene(LoggingScene::make(&log, "second", &newDeleted));
            // Code after the switch request still runs with the old scene in place.
            sawOldSceneAfterReplace = d->getRunningScene() == first && !oldDeleted;
            holder->removeFromParent(); // and may remove its own node
        },
        "switch");
    frames(1);
    EXPECT_TRUE(sawOldSceneAfterReplace);
    EXPECT_EQ(ticks, 1);
    // One step is enough: the old scene exits before the new one enters, and is freed by the time
    // the step returns.
    EXPECT_TRUE(oldDeleted);
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "second");
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
    frames(2);
    EXPECT_EQ(ticks, 1); // the old scene's timer went with it
    EXPECT_FALSE(newDeleted);
}

TEST_F(EngineTest, PauseStopsTimersAndStoppedAnimationSkipsTheGap)
{
    auto* d = Director::getInstance();
    int ticks = 0;
    float lastDt = -1;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule(
        [&](float dt) {
            ++ticks;
            lastDt = dt;
        },
        "t");
    d->pause();
    frames(3);
    EXPECT_EQ(ticks, 0);
    d->resume();
    d->resume(); // harmless when not paused
    frames(1);
    EXPECT_EQ(ticks, 1);

    Clock::useVirtual(0);
    // Without this, the jump from real to virtual time could count as the length of the next
    // frame.
    d->resyncFrameClock();
    Clock::advanceMs(1000.0 / 60.0);
    d->mainLoop();
    EXPECT_NEAR(lastDt, 1.f / 60.f, 1e-5);
    // While animation is stopped, mainLoop runs no timers, so ticks stays at 2.
    d->stopAnimation();
    Clock::advanceMs(5000);
    d->mainLoop();
    EXPECT_EQ(ticks, 2);
    d->startAnimation();
    d->mainLoop();
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(lastDt, 0.f); // the 5 s in the background are not one huge frame
    // The clock is global, so later tests need real time back.
    Clock::useReal();
}

TEST_F(EngineTest, ViewAndWindowCoordinatesFlipVertically)
{
    auto* d = Director::getInstance();
    // Only y changes, to 640 - y: 0 becomes 640, and 77 becomes 563 and then 77 again.
    EXPECT_EQ(d->convertToGL(Vec2(10, 0)), Vec2(10, 640));
    EXPECT_EQ(d->convertToUI(d->convertToGL(Vec2(3, 77))), Vec2(3, 77));
}
