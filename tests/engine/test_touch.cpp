/*
 * Feeds synthetic touches, back-key presses and notifications into the engine's dispatchers and
 * checks who was called, and in what order. The test layers append a line per callback to one
 * vector owned by the test, so the expected vector is the full call sequence across layers. A
 * one-by-one layer answers a began touch with true to claim it, and a claimed, swallowed touch is
 * hidden from handlers further down. What no such layer swallows reaches the standard layers,
 * grouped into one call per event. Where a layer is removed, a later frame lets its deferred
 * release happen before the test goes on.
 */
#include "EngineFixture.h"

#include "zge/Layer.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/NotificationCenter.h"

#include <string>
#include <vector>

using namespace zge;

namespace {
// A touch layer that logs what it sees and claims by a rule.
class TouchLayer : public Layer {
public:
    // The layer stores just the pointer to the log, so the vector has to outlive every touch sent
    // while the layer is registered.
    static TouchLayer* make(std::vector<std::string>* log, const std::string& name, int priority, bool swallow,
                            bool claim)
    {
        auto* l = createNode<TouchLayer>();
        l->setName(name);
        l->log = log;
        l->claim = claim;
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallow);
        l->setTouchEnabled(true);
        return l;
    }
    // The line is logged before the decision, so a refused touch still shows up as "began". Moved
    // and ended lines can therefore tell who really claimed it.
    bool onTouchBegan(Touch* t, TouchEvent*) override
    {
        log->push_back(getName() + " began " + std::to_string(t->getID()));
        // A set callback replaces the fixed answer: a layer made with claim true still refuses
        // when its onBegan returns false.
        if (onBegan)
            return onBegan(t);
        return claim;
    }
    void onTouchMoved(Touch*, TouchEvent*) override { log->push_back(getName() + " moved"); }
    void onTouchEnded(Touch*, TouchEvent*) override { log->push_back(getName() + " ended"); }
    std::vector<std::string>* log = nullptr;
    bool claim = false;
    std::function<bool(Touch*)> onBegan;
};

class MultiLayer : public Layer {
public:
    std::vector<std::string>* log = nullptr;
    void onTouchesBegan(const std::vector<Touch*>& ts, TouchEvent*) override
    {
        // The size is logged because it shows how many touches were left over after the one-by-one
        // layers took theirs.
        log->push_back(getName() + " began x" + std::to_string(ts.size()));
    }
    void onTouchesMoved(const std::vector<Touch*>& ts, TouchEvent*) override
    {
        log->push_back(getName() + " moved x" + std::to_string(ts.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>& ts, TouchEvent*) override
    {
        log->push_back(getName() + " ended x" + std::to_string(ts.size()));
    }
};

// Both halves use the same id, since the ended touch is matched to its claimer by that id. No
// frame runs between them.
void tap(int id, float x, float y)
{
    auto* td = Director::getInstance()->getTouchDispatcher();
    td->touchesBegan({{id, Vec2(x, y)}});
    td->touchesEnded({{id, Vec2(x, y)}});
}
} // namespace

TEST_F(EngineTest, TargetedByPriorityNewestFirstSwallowingHidesFromTheRest)
{
    std::vector<std::string> log;
    auto* standard = createNode<MultiLayer>();
    standard->setName("battle");
    standard->log = &log;
    standard->setTouchEnabled(true); // standard delegate, priority 0
    scene->addChild(standard);
    scene->addChild(TouchLayer::make(&log, "rocker", 0, false, false));
    // The shop's claim-all layer is registered before its own menu at the same priority.
    auto* shop = TouchLayer::make(&log, "shop", -128, true, true);
    // The menu swallows but refuses, and swallowing takes effect only together with a claim. The
    // touch goes on to the shop, which claims it and so hides it from the two layers at priority
    // 0.
    shop->addChild(TouchLayer::make(&log, "menu", -128, true, false));
    scene->addChild(shop);
    tap(1, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"menu began 1", "shop began 1", "shop ended"}));

    log.clear();
    // Taking out the shop takes its menu child along. The next tap follows without a frame
    // between, so both must stop receiving touches at once.
    shop->removeFromParent();
    tap(2, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"rocker began 2", "battle began x1", "battle ended x1"}));
}

TEST_F(EngineTest, NonSwallowingClaimSharesTheTouchAndOnlyClaimersGetMoves)
{
    std::vector<std::string> log;
    auto* a = TouchLayer::make(&log, "a", -1, false, true);
    // The reverse of the layer above: it would swallow but does not claim. It is still asked,
    // because the first layer claimed without swallowing, and then gets neither the move nor the
    // end.
    auto* b = TouchLayer::make(&log, "b", 0, true, false);
    scene->addChild(a);
    scene->addChild(b);
    auto* td = Director::getInstance()->getTouchDispatcher();
    td->touchesBegan({{7, Vec2(1, 1)}});
    td->touchesMoved({{7, Vec2(2, 2)}});
    td->touchesEnded({{7, Vec2(2, 2)}});
    EXPECT_EQ(log, (std::vector<std::string>{"a began 7", "b began 7", "a moved", "a ended"}));
}

TEST_F(EngineTest, AHandlerMayRemoveItselfInBeganAndTheTouchGoesOnBelow)
{
    std::vector<std::string> log;
    auto* below = TouchLayer::make(&log, "below", -128, true, true);
    scene->addChild(below);
    auto* guide = TouchLayer::make(&log, "guide", -128, true, true);
    guide->onBegan = [&](Touch*) {
        guide->removeFromParent(); // frees it at the end of the frame, not now
        return false;
    };
    scene->addChild(guide);
    // Added during a dispatch: joins from the next touch.
    below->onBegan = [&](Touch*) {
        // The name check keeps the second tap, which runs this callback again, from adding another
        // such layer.
        if (!scene->getChildByName("late"))
            scene->addChild(TouchLayer::make(&log, "late", -200, true, false));
        return true;
    };
    tap(1, 5, 5);
    // At priority -200 the late layer would come before both others, so its absence here shows
    // that the running dispatch did not pick it up.
    EXPECT_EQ(log, (std::vector<std::string>{"guide began 1", "below began 1", "below ended"}));
    frames(1);
    log.clear();
    tap(2, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"late began 2", "below began 2", "below ended"}));
}

TEST_F(EngineTest, TouchLocationsInWindowAndViewSpace)
{
    std::vector<std::string> log;
    Vec2 gl, view;
    auto* l = TouchLayer::make(&log, "l", 0, true, true);
    l->onBegan = [&](Touch* t) {
        gl = t->getLocation();
        view = t->getLocationInView();
        return true;
    };
    scene->addChild(l);
    tap(3, 100, 40);
    EXPECT_EQ(view, Vec2(100, 40));
    // View space counts y down from the top and window space up from the bottom: with a window 640
    // high, 640 - 40 = 600.
    EXPECT_EQ(gl, Vec2(100, 600));
}

TEST_F(EngineTest, BackKeyReachesEveryLayerThatEnabledIt)
{
    std::vector<std::string> log;
    struct BackLayer : Layer {
        std::vector<std::string>* log = nullptr;
        std::function<void()> onBack;
        void keyBackClicked() override
        {
            log->push_back(getName());
            if (onBack)
                onBack();
        }
    };
    auto* map = createNode<BackLayer>();
    map->setName("map");
    map->log = &log;
    map->setKeypadEnabled(true);
    auto* shop = createNode<BackLayer>();
    shop->setName("shop");
    shop->log = &log;
    shop->setKeypadEnabled(true);
    // Its keypad stays off, so its name must be missing from both logs.
    auto* deaf = createNode<BackLayer>();
    deaf->setName("deaf");
    deaf->log = &log;
    scene->addChild(map);
    scene->addChild(shop);
    scene->addChild(deaf);
    map->onBack = [&] { shop->removeFromParent(); }; // the map closes the shop
    Director::getInstance()->getKeypadDispatcher()->dispatchBack();
    // The shop was registered when the dispatch began, but the map's handler removed it before its
    // turn, so it must not be called.
    EXPECT_EQ(log, (std::vector<std::string>{"map"}));
    frames(1);
    log.clear();
    // The callback captures the variable shop by reference. Left in place, it would remove the new
    // layer assigned to that variable below.
    map->onBack = nullptr;
    scene->addChild(shop = createNode<BackLayer>());
    shop->setName("shop2");
    shop->log = &log;
    shop->setKeypadEnabled(true);
    Director::getInstance()->getKeypadDispatcher()->dispatchBack();
    EXPECT_EQ(log, (std::vector<std::string>{"map", "shop2"}));
}

TEST_F(EngineTest, NotificationsReachObserversAndMessageBoxesAreRecorded)
{
    auto* nc = NotificationCenter::getInstance();
    int got = 0, filtered = 0;
    // The two integers serve as distinct addresses that identify the observers; their values are
    // not used.
    int target = 0, other = 0;
    nc->addObserver(&target, "event_come_to_foreground", [&](Ref*) {
        ++got;
        nc->removeObserver(&target, "event_come_to_foreground"); // from inside the post
    });
    // With a sender given, this observer ignores the first post, which has none, and counts the
    // second, which comes from the scene.
    nc->addObserver(&other, "event_come_to_foreground", [&](Ref*) { ++filtered; }, scene);
    nc->postNotification("event_come_to_foreground");
    nc->postNotification("event_come_to_foreground", scene);
    // The first post reaches the observer, which removes itself while being called, so the second
    // post no longer finds it.
    EXPECT_EQ(got, 1);
    EXPECT_EQ(filtered, 1);
    nc->removeAllObservers(&other);
    EXPECT_EQ(nc->observerCount("event_come_to_foreground"), 0u);

    clearMessageBoxHistory();
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
    MessageBox("BoneSprite SetAction Warning", "WAR");
    // The sink refers to the local vector, so it is taken off before the assertions, which can
    // leave the test early.
    setLogSink({});
    ASSERT_EQ(messageBoxHistory().size(), 1u);
    EXPECT_EQ(messageBoxHistory()[0].title, "WAR");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("BoneSprite SetAction Warning"), std::string::npos);
}

TEST_F(EngineTest, TouchCanBeSwitchedOffInsideBeganAndOnAgainLater)
{
    std::vector<std::string> log;
    auto* settle = TouchLayer::make(&log, "settle", -128, true, true);
    settle->onBegan = [&](Touch*) {
        settle->setTouchEnabled(false); // one tap only
        return true;
    };
    scene->addChild(settle);
    auto* below = TouchLayer::make(&log, "below", 0, true, true);
    scene->addChild(below);
    tap(1, 1, 1);
    tap(2, 1, 1);
    settle->setTouchEnabled(true);
    tap(3, 1, 1);
    // Switching touch off inside began drops the claim just made, so there is no "settle ended"
    // and the end of that tap reaches nobody. Tap 2 then falls to the layer below, and tap 3
    // repeats the one-shot after switching on again.
    EXPECT_EQ(log, (std::vector<std::string>{"settle began 1", "below began 2", "below ended", "settle began 3"}));
}

TEST_F(EngineTest, OneEventOfSeveralFingersIsSplitBetweenAButtonAndTheBattle)
{
    std::vector<std::string> log;
    auto* battle = createNode<MultiLayer>();
    battle->setName("battle");
    battle->log = &log;
    battle->setTouchEnabled(true);
    scene->addChild(battle);
    // A swallowing button on the right half of the window.
    auto* button = TouchLayer::make(&log, "button", -128, true, false);
    button->onBegan = [](Touch* t) { return t->getLocation().x > 480; };
    scene->addChild(button);
    auto* td = Director::getInstance()->getTouchDispatcher();
    td->touchesBegan({{1, Vec2(100, 100)}, {2, Vec2(800, 100)}, {3, Vec2(200, 300)}});
    td->touchesMoved({{1, Vec2(110, 100)}, {2, Vec2(810, 100)}});
    td->touchesEnded({{2, Vec2(810, 100)}});
    td->touchesEnded({{1, Vec2(110, 100)}, {3, Vec2(200, 300)}});
    // Finger 2 at x 800 passes the 480 limit and is the button's; fingers 1 and 3 go to the battle
    // in one call of two. The one-by-one layer is asked about all three before the battle hears
    // anything. When finger 2 ends alone, nothing is left over and the battle gets no empty call.
    EXPECT_EQ(log, (std::vector<std::string>{"button began 1", "button began 2", "button began 3", "battle began x2",
                                             "button moved", "battle moved x1", "button ended", "battle ended x2"}));
}
