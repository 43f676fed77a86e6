/*
 * Checks how actions change a node's position, scale, rotation, opacity and colour over time. A
 * test puts nodes in the fixture's running scene, starts actions on them, lets step() drive the
 * director for a known number of frames and then reads the nodes. One frame is 1/64 s, so a
 * duration of 0.25 s ends exactly on frame 16. One step moves all the nodes in the scene forward
 * together, which lets a test compare actions that started at different times.
 */
#include "EngineFixture.h"

#include "zge/Actions.h"
#include "zge/Node.h"

#include <cmath>
#include <string>
#include <vector>

using namespace zge;

namespace {
// Frames of exactly 1/64 s keep the float arithmetic exact.
constexpr float kDt = 1.f / 64.f;
// 1/64 is a power of two, so its sums are exact and 64 steps make exactly 1 s. With 1/60 s the
// total could land just beside a duration, and an action could finish a frame early or late.
void step(int n)
{
    for (int i = 0; i < n; ++i)
        Director::getInstance()->mainLoopStep(kDt);
}
} // namespace

TEST_F(EngineTest, ZeroDurationsAndCallbackSequencesCompleteOnTheNextStepNotInRunAction)
{
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->runAction(Sequence::create({CallFunc::create([&] { ++calls; })}));
    n->runAction(MoveTo::create(0.f, Vec2(5, 6)));
    // runAction only queues the action; even one without a duration waits for the next step.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Two more steps show that a finished sequence is dropped and its callback does not run again.
    step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, EasesArePowerCurvesOfTheirRate)
{
    // wrap puts the ease around a plain action, and curve gives the expected share of the distance
    // at time t.
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        std::function<double(double)> curve;
    };
    // With rate r, in is t^r, out is t^(1/r), and inout joins an in-curve to its mirror image at t
    // = 0.5. At rate 3 and a distance of 100, in gives 12.5 at t = 0.5, out gives 50 at t = 0.125
    // and inout gives 6.25 at t = 0.25.
    const std::vector<Case> cases = {
        {"in", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, [](double t) { return std::pow(t, 3.0); }},
        {"in2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, [](double t) { return t * t; }},
        {"in2.5", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); }, [](double t) { return std::pow(t, 2.5); }},
        {"out", [](ActionInterval* a) { return EaseOut::create(a, 3.f); },
         [](double t) { return std::pow(t, 1.0 / 3.0); }},
        {"inout", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); },
         [](double t) { return t < 0.5 ? 0.5 * std::pow(2 * t, 3.0) : 1 - 0.5 * std::pow(2 - 2 * t, 3.0); }},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.wrap(MoveTo::create(1.f, Vec2(100, 0))));
        for (int i = 1; i <= 64; ++i) {
            step(1);
            double t = i / 64.0;
            // The expected curve is computed in double and the engine works in float, so a small
            // tolerance is needed.
            EXPECT_NEAR(n->getPositionX(), 100 * c.curve(t), 1e-3) << c.name << " at " << t;
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(EngineTest, SequencesRunPartsInOrderAndTheShakePattern)
{
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    // The shake: three vertical moves of 1/32 s, stopped by tag and reset before running again.
    auto shake = [&] {
        // Without this stop, the old and the new shake would both move the node. On the first call
        // there is nothing to stop.
        n->stopActionByTag(1001);
        // The moves are relative, so a restart from -1.5 would end at -4.5 instead of -3.
        n->setPosition(0, 0);
        auto* s = Sequence::create({MoveBy::create(1.f / 32, Vec2(0, -4)), MoveBy::create(1.f / 32, Vec2(0, 5)),
                                    MoveBy::create(1.f / 32, Vec2(0, -4)),
                                    CallFunc::create([&] { log.push_back("done"); })});
        s->setTag(1001);
        n->runAction(s);
    };
    shake();
    step(2);
    // Two frames are 1/32 s, the whole first move. One more frame is half of the second move: -4 +
    // 2.5 = -1.5.
    EXPECT_FLOAT_EQ(n->getPositionY(), -4.f);
    step(1);
    EXPECT_FLOAT_EQ(n->getPositionY(), -1.5f);
    shake(); // interrupted half-way: starts from (0, 0) again
    EXPECT_NE(n->getActionByTag(1001), nullptr);
    // Six frames cover the three moves, -4 + 5 - 4 = -3, and the callback runs in the frame in
    // which the last one ends. It is logged once because the interrupted run never reached it.
    step(6);
    EXPECT_FLOAT_EQ(n->getPositionY(), -3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(n->getActionByTag(1001), nullptr);
}

TEST_F(EngineTest, SpawnRepeatRepeatForeverAndSpeed)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    // Spawn runs its parts side by side, so at 0.5 s the move is done while the scale is half-way
    // from 1 to 3.
    a->runAction(Spawn::create({MoveTo::create(0.5f, Vec2(10, 0)), ScaleTo::create(1.f, 3.f)}));
    int rounds = 0;
    // A round takes 16 frames and the next starts without losing one, so the rounds end at frames
    // 16, 32 and 48.
    b->runAction(Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; })}), 3));
    c->runAction(RepeatForever::create(RotateBy::create(0.5f, 90.f)));
    Node* d = Node::create();
    scene->addChild(d);
    // At double speed the 1 s move is finished after 32 frames.
    d->runAction(Speed::create(MoveBy::create(1.f, Vec2(64, 0)), 2.f));
    step(32);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(a->getScale(), 2.f);
    EXPECT_EQ(rounds, 2);
    EXPECT_FLOAT_EQ(c->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(d->getPositionX(), 64.f);
    step(32);
    EXPECT_FLOAT_EQ(a->getScale(), 3.f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FLOAT_EQ(c->getRotation(), 180.f);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    // RepeatForever does not finish by itself, so it still counts as running after two full
    // rounds, while Repeat is gone after its third.
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
}

TEST_F(EngineTest, FadeTintVisibilityAndRemoveSelf)
{
    Node* n = Node::create();
    scene->addChild(n);
    n->setOpacity(0);
    n->runAction(Sequence::create({FadeIn::create(0.5f), Hide::create(), DelayTime::create(0.25f), Show::create(),
                                   TintTo::create(0.25f, 255, 128, 0)}));
    step(16);
    // Half of 255 is 127.5, so the opacity is rounded and not cut down to 127.
    EXPECT_EQ(n->getOpacity(), 128);
    step(16);
    EXPECT_EQ(n->getOpacity(), 255);
    // Hide takes no time and runs in the same frame in which the fade ends. Show follows the delay
    // in the same way.
    EXPECT_FALSE(n->isVisible());
    step(16);
    EXPECT_TRUE(n->isVisible());
    step(16);
    EXPECT_EQ(n->getColor(), Color3B(255, 128, 0));

    Node* gone = Node::create();
    scene->addChild(gone);
    int timerTicks = 0;
    gone->schedule([&](float) { ++timerTicks; }, "t");
    gone->runAction(Sequence::create({DelayTime::create(0.25f), RemoveSelf::create()}));
    // The node goes in frame 16; the four frames after it would give a leftover timer the chance
    // to raise the count.
    step(20);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(timerTicks, 15); // actions run before timers: gone in frame 16, its timer with it
}

TEST_F(EngineTest, StopAllActionsFromInsideACallbackAndStoppedNodesStayPut)
{
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(64, 0)));
    // Both callbacks are due in frame 16, so stopAllActions must also end the very sequence that
    // is calling it.
    n->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { n->stopAllActions(); }),
                                   CallFunc::create([] { FAIL() << "ran after stopAllActions"; })}));
    step(32);
    // The move covers 1 unit a frame, so 16 means it still ran in frame 16, before the sequence
    // stopped it. It was added first, and the result depends on that order.
    EXPECT_FLOAT_EQ(n->getPositionX(), 16.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, ActionsWaitWhileTheNodeIsOffTheStage)
{
    Node* n = Node::create();
    n->retain(); // nobody else holds it while it is off the stage
    n->runAction(MoveTo::create(0.25f, Vec2(10, 0)));
    // The action is kept but gets no time; otherwise the node would already be at 2.5 after 4 of
    // the 16 frames.
    step(4);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n);
    step(16);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    n->release();
}

TEST_F(EngineTest, ClonesRunIndependently)
{
    auto* proto = Sequence::create({MoveBy::create(0.25f, Vec2(8, 0)), ScaleTo::create(0.25f, 2.f)});
    // proto is only cloned and never run, so this reference keeps it alive through the frames
    // before the second clone is made.
    proto->retain();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(proto->clone());
    step(8);
    b->runAction(proto->clone());
    // a has now run 32 frames and is done. b has run 24, which is 16 for its move and 8 of 16 for
    // its scale, so it is half-way from 1 to 2.
    step(24);
    EXPECT_FLOAT_EQ(a->getScale(), 2.f);
    EXPECT_FLOAT_EQ(b->getScale(), 1.5f);
    step(8);
    EXPECT_FLOAT_EQ(a->getPositionX(), 8.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 8.f);
    EXPECT_FLOAT_EQ(b->getScale(), 2.f);
    proto->release();
}

TEST_F(EngineTest, ToAndByActionsStartFromWhereTheNodeIsWhenTheyBegin)
{
    struct Case {
        const char* name;
        std::function<void(Node*)> setUp;
        std::function<ActionInterval*()> make;
        std::function<float(Node*)> read;
        float half, end;
    };
    // Angles are not brought back into 0 to 360 while turning: 350 to 10 goes up by 20 and ends at
    // 370. A start of 810 counts as 90, so the turn to 0 passes 45 and not 405. ScaleBy
    // multiplies, so 2 by 3 ends at 6. The tint case packs three channels into one number: red is
    // 250 half-way, and at the end it stops at 255 instead of reaching 300.
    const std::vector<Case> cases = {
        // RotateTo takes the short way round, across 0 in both directions.
        {"rotate-to up", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.5f, 10); },
         [](Node* n) { return n->getRotation(); }, 360, 370},
        {"rotate-to down", [](Node* n) { n->setRotation(10); }, [] { return RotateTo::create(0.5f, 350); },
         [](Node* n) { return n->getRotation(); }, 0, -10},
        {"rotate-to wound", [](Node* n) { n->setRotation(720 + 90); }, [] { return RotateTo::create(0.5f, 0); },
         [](Node* n) { return n->getRotation(); }, 45, 0},
        {"scale-by", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5f, 3); },
         [](Node* n) { return n->getScaleY(); }, 4, 6},
        {"fade-to", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.5f, 100); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); }, 150, 100},
        {"fade-out", [](Node* n) { n->setOpacity(100); }, [] { return FadeOut::create(0.5f); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); }, 50, 0},
        {"tint-by clamps", [](Node* n) { n->setColor(Color3B(200, 100, 0)); },
         [] { return TintBy::create(0.5f, 100, -50, 20); },
         [](Node* n) { return static_cast<float>(n->getColor().r * 10000 + n->getColor().g * 100 + n->getColor().b); },
         250 * 10000 + 75 * 100 + 10, 255 * 10000 + 50 * 100 + 20},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        c.setUp(n);
        n->runAction(c.make());
        step(16);
        EXPECT_FLOAT_EQ(c.read(n), c.half) << c.name;
        step(16);
        EXPECT_FLOAT_EQ(c.read(n), c.end) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}
