/*
 * Steps the engine a frame at a time and checks when timers and updates fire, by comparing logs
 * and counters filled from the callbacks with the expected order. A timer belongs to a target and
 * a key, so two nodes may use the same key, and scheduling a key again on one target acts on the
 * existing timer. Node timers wait until the node is on the stage and not paused, while the
 * scheduler can also serve objects that are no nodes. Callbacks may remove, replace or release
 * what they run on, because the objects involved live until the frame ends.
 */
#include "EngineFixture.h"

#include "zge/Actions.h"
#include "zge/Node.h"

#include <functional>
#include <string>
#include <vector>

using namespace zge;

namespace {
class Updater : public Node {
public:
    // Belongs to the test and must be set before a frame runs, since update writes through it.
    std::vector<std::string>* log = nullptr;
    void update(float) override { log->push_back("update " + getName()); }
};
} // namespace

TEST_F(EngineTest, FrameOrderIsUpdatesThenTimersInSchedulingOrder)
{
    std::vector<std::string> log;
    Node* a = Node::create();
    Node* b = Node::create();
    auto* u = createNode<Updater>();
    u->log = &log;
    u->setName("u");
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(u);
    a->schedule([&](float) { log.push_back("a.act"); }, "act");
    b->schedule([&](float) { log.push_back("b.x"); }, "x");
    // "update" is an ordinary key here: this timer takes its turn among the timers and has nothing
    // to do with scheduleUpdate.
    a->schedule([&](float) { log.push_back("a.update"); }, "update");
    u->scheduleUpdate();
    frames(1);
    // u was added and scheduled last, yet its update comes first. The timers keep the order of the
    // schedule calls across nodes, so b.x falls between the two of a.
    EXPECT_EQ(log, (std::vector<std::string>{"update u", "a.act", "b.x", "a.update"}));
}

TEST_F(EngineTest, IntervalDelayRepeatAndOneShot)
{
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> fired; // frame numbers
    // Captured by reference, so each callback records the loop's current frame number.
    int frame = 0;
    // 0.1 s is 6 frames, and a repeat count of 2 means two firings after the first: 6, 12, 18.
    n->schedule([&](float) { fired.push_back(frame); }, "every", 0.1f, 2, 0.f); // 3 firings
    std::vector<int> delayed;
    // The delay takes the place of the first interval: 0.25 s is frame 15, then 6 more frames give
    // 21. Adding both would give 21 for the first firing.
    n->schedule([&](float) { delayed.push_back(frame); }, "delayed", 0.1f, 1, 0.25f); // after the delay, then one repeat
    std::vector<int> once;
    n->scheduleOnce([&](float) { once.push_back(frame); }, "once", 0.5f);
    for (frame = 1; frame <= 60; ++frame)
        frames(1);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_EQ(delayed, (std::vector<int>{15, 21}));
    // Timers that have used up their firings drop out by themselves.
    EXPECT_FALSE(n->isScheduled("every"));
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(EngineTest, ReschedulingKeepsTheCountdown)
{
    Node* n = Node::create();
    scene->addChild(n);
    int frame = 0, firedAt = -1;
    // The same key is used each time, so a call while the timer is pending finds it and leaves its
    // elapsed time alone.
    auto arm = [&] { n->scheduleOnce([&](float) { firedAt = frame; }, "gameOver", 0.8f); };
    arm();
    for (frame = 1; frame <= 60; ++frame) {
        arm(); // re-armed every frame, as the task check does
        frames(1);
    }
    // 0.8 × 60 = 48. The calls after that start a new countdown, which would be due only at frame
    // 96, beyond this loop.
    EXPECT_EQ(firedAt, 48); // 0.8 s after the first scheduling, not never
}

TEST_F(EngineTest, TimersScheduledDuringAFrameStartOnTheNextAndCanUnscheduleThemselves)
{
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    n->schedule(
        [&](float) {
            log.push_back("first");
            // The new timer joins while the pass is under way and must not run in it, or "late"
            // would already be in the log after the first frame.
            if (!n->isScheduled("late"))
                n->schedule([&](float) { log.push_back("late"); }, "late");
            // Removes the timer whose callback is running; the call finishes normally and there is
            // no second "first".
            n->unschedule("first");
        },
        "first");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late", "late"}));
}

TEST_F(EngineTest, PausedTargetKeepsOthersRunning)
{
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int ta = 0, tb = 0;
    a->schedule([&](float) { ++ta; }, "t");
    b->schedule([&](float) { ++tb; }, "t");
    // 60 points over 4 frames is 15 points a frame.
    a->runAction(MoveBy::create(4.f / 60, Vec2(60, 0)));
    a->pause();
    frames(3);
    EXPECT_EQ(ta, 0);
    EXPECT_EQ(tb, 3);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0.f); // its actions wait too
    a->resume();
    frames(1);
    EXPECT_EQ(ta, 1);
    // One step of 15 and not the whole 60: the three paused frames are not made up for.
    EXPECT_FLOAT_EQ(a->getPositionX(), 15.f);
}

TEST_F(EngineTest, ACallbackMayRemoveAndReleaseItsOwnNodeAndAnother)
{
    Node* self = Node::create();
    Node* other = Node::create();
    scene->addChild(self);
    scene->addChild(other);
    int otherTicks = 0;
    bool selfStillUsable = false;
    self->schedule(
        [&](float) {
            // other's timer was scheduled after this one and is still to come in the same pass.
            // Removing the node must stop it there, so otherTicks stays 0.
            other->removeFromParent();
            self->removeFromParent();
            // The node stays alive until the frame ends.
            selfStillUsable = self->getReferenceCount() >= 1 && self->getParent() == nullptr;
        },
        "die");
    other->schedule([&](float) { ++otherTicks; }, "tick");
    frames(3);
    EXPECT_TRUE(selfStillUsable);
    EXPECT_EQ(otherTicks, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, ACallbackMayRemoveTheParentThatHoldsItAndKeepUsingBoth)
{
    // The settlement empties the pop-up layer that holds it; nothing else holds the layer.
    Node* popup = Node::create();
    popup->setTag(104);
    Node* settlement = Node::create();
    popup->addChild(settlement);
    scene->addChild(popup);
    int seenTag = 0;
    settlement->schedule(
        [&](float) {
            // The scene's hold on the pop-up goes first, then the pop-up's hold on the settlement,
            // whose callback is this very code. Without something keeping both for the frame, the
            // next line would read freed memory.
            popup->removeFromParent();
            popup->removeAllChildren();
            seenTag = popup->getTag() + (settlement->getParent() == nullptr ? 1 : 0); // both still alive
        },
        "finish");
    frames(1); // under the address sanitizer a premature free fails here
    // 104 from the pop-up's tag plus 1 for the settlement having no parent.
    EXPECT_EQ(seenTag, 105);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, ObjectsOutsideTheTreeCanOwnTimers)
{
    // The wave generator is not a node: its timers run from the start and stop when it says so.
    struct Generator : Ref {
        int ticks = 0;
    };
    auto* g = new Generator;
    auto* sch = Director::getInstance()->getScheduler();
    // An interval of 0 fires every frame. The target never enters a stage, so its timer must not
    // wait for that as a node's does.
    sch->schedule([g](float) { ++g->ticks; }, g, "spawn", 0.f, kRepeatForever, 0.f, false);
    frames(3);
    EXPECT_EQ(g->ticks, 3);
    // Must come before the release below, because the callback holds g as a plain pointer.
    sch->unscheduleAllForTarget(g);
    frames(2);
    EXPECT_EQ(g->ticks, 3);
    // Gives back the reference that came with new.
    g->release();
}

namespace {
class Battle : public Node {
public:
    std::vector<std::string> log;
    void GameScene_act(float) { log.push_back("act"); }
    void GameScene_update(float) { log.push_back("update"); }
    void start()
    {
        // The selector supplies both the callback and its key. stop() builds the key separately,
        // so both macros must give the same key for the same member or the timer would not be
        // found.
        schedule(ZGE_SELECTOR(Battle::GameScene_act));
        schedule(ZGE_SELECTOR(Battle::GameScene_update));
    }
    void stop() { unschedule(ZGE_SELECTOR_KEY(Battle::GameScene_act)); }
};
} // namespace

TEST_F(EngineTest, MemberFunctionTimersByName)
{
    auto* b = createNode<Battle>();
    // Outside the tree nothing else holds the node, and the frame that runs before addChild would
    // free it. The release at the end matches this.
    b->retain(); // the scene factory holds it until it is added
    b->start();  // scheduled before entering: they wait for the stage
    frames(1);
    EXPECT_TRUE(b->log.empty());
    scene->addChild(b);
    frames(1);
    b->stop();
    frames(1);
    // The first frame on the stage runs both timers in the order start() made them; after stop()
    // only update is left.
    EXPECT_EQ(b->log, (std::vector<std::string>{"act", "update", "update"}));
    b->release();
}

TEST_F(EngineTest, ACallbackMayReplaceOrReArmItselfWhileItRuns)
{
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    // The captured string lives in the callback being replaced: it must outlive the call.
    std::string name = std::string(40, 'x') + "first";
    n->schedule(
        [&log, n, name](float) {
            // Same key, so this replaces the callback now running. The line after it still reads
            // the captured name.
            n->schedule([&log](float) { log.push_back("second"); }, "tick");
            log.push_back(name.substr(40));
        },
        "tick");
    int rearmed = 0;
    // Captures itself by reference, so it has to stay in scope while the frames run.
    std::function<void(float)> again = [&](float) {
        // Fires in frames 1, 2 and 3; the third call finds the count at 3 and does not arm again.
        if (++rearmed < 3)
            n->scheduleOnce(again, "again", 0.f);
    };
    n->scheduleOnce(again, "again", 0.f);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(rearmed, 3); // one firing a frame, then it stays unscheduled
    EXPECT_FALSE(n->isScheduled("again"));
}

TEST_F(EngineTest, UnschedulingDuringAPassStopsLaterTimersInThatPass)
{
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> log;
    a->schedule(
        [&](float) {
            log.push_back("a");
            b->unschedule("b1");
            // Also removes the timer that is running, whose callback still goes on to its second
            // log line.
            a->unscheduleAllCallbacks();
            log.push_back("a still running");
        },
        "a");
    a->schedule([&](float) { log.push_back("a2"); }, "a2");
    b->schedule([&](float) { log.push_back("b1"); }, "b1");
    b->schedule([&](float) { log.push_back("b2"); }, "b2");
    frames(2);
    // a2 and b1 were due later in the first pass and never run. b2 is untouched and fires in both
    // frames.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a still running", "b2", "b2"}));
    EXPECT_FALSE(a->isScheduled("a2"));
    EXPECT_TRUE(b->isScheduled("b2"));
}

TEST_F(EngineTest, ATargetWhoseCallbackDropsTheLastReferenceLivesUntilTheFrameEnds)
{
    struct Counted : Ref {
        bool* gone;
        explicit Counted(bool* g) : gone(g) {}
        ~Counted() override { *gone = true; }
    };
    bool gone = false;
    auto* held = new Counted(&gone);
    Node* later = Node::create();
    scene->addChild(later);
    // Starts as true so that the check below also fails if the later callback never ran.
    bool goneSeenLater = true;
    auto* sch = Director::getInstance()->getScheduler();
    // A repeat count of 0 fires once, and that firing gives up the only reference the test holds.
    sch->schedule([held](float) { held->release(); }, held, "drop", 0.f, 0, 0.f, false);
    // Scheduled after the drop, so it looks at the flag later in the same pass.
    later->schedule([&](float) { goneSeenLater = gone; }, "look");
    frames(1);
    EXPECT_FALSE(goneSeenLater); // alive for the rest of that frame
    EXPECT_TRUE(gone);           // and freed with the frame's pool

    // A target someone else still holds comes out of the frame with its references as they were.
    Node* kept = Node::create();
    scene->addChild(kept);
    kept->schedule([](float) {}, "tick");
    frames(1);
    // Counted after one frame, when the pooled reference from creation is gone; otherwise the
    // count would fall for that reason alone.
    const unsigned before = kept->getReferenceCount();
    frames(3);
    EXPECT_EQ(kept->getReferenceCount(), before);
}
