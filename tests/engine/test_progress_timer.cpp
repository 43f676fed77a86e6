// Progress timers: the shown region of bars and sweeps, and the progress actions' start rules.
#include "EngineFixture.h"

#include "zge/Actions.h"
#include "zge/ProgressTimer.h"

using namespace zge;

namespace {

// Builds a timer on a bare node that has only a size, so no image is loaded. Being on the scene is
// what lets frames() step the actions run on it.
ProgressTimer* makeTimer(Scene* scene)
{
    Node* pic = Node::create();
    pic->setContentSize(Size(120, 20));
    ProgressTimer* t = ProgressTimer::create(pic);
    scene->addChild(t);
    return t;
}

} // namespace

TEST(ProgressTimerGeometry, BarRegions)
{
    struct Case {
        float percent;
        Vec2 mid, rate;
        Rect expect;
    };
    // On an axis whose rate is 1 the size is percent / 100 and the origin is mid × (1 - size): 30
    // with mid 1 gives 1 × 0.7 = 0.7, and 50 with mid 0.5 gives 0.25. An axis whose rate is 0
    // stays whole, from 0 to 1, even at 0 percent.
    const std::vector<Case> cases = {
        {30, {0, 0}, {1, 0}, {0, 0, 0.3f, 1}},          // fills from the left (the game's bars)
        {30, {1, 0}, {1, 0}, {0.7f, 0, 0.3f, 1}},       // from the right
        {50, {0.5f, 0.5f}, {1, 0}, {0.25f, 0, 0.5f, 1}},
        {25, {0, 0}, {0, 1}, {0, 0, 1, 0.25f}},         // from the bottom
        {0, {0, 0}, {1, 0}, {0, 0, 0, 1}},
        {140, {0, 0}, {1, 0}, {0, 0, 1, 1}},            // clamped
    };
    for (const auto& c : cases) {
        Rect r = ProgressTimer::barRegion(c.percent, c.mid, c.rate);
        EXPECT_NEAR(r.origin.x, c.expect.origin.x, 1e-5) << c.percent;
        EXPECT_NEAR(r.origin.y, c.expect.origin.y, 1e-5) << c.percent;
        EXPECT_NEAR(r.size.width, c.expect.size.width, 1e-5) << c.percent;
        EXPECT_NEAR(r.size.height, c.expect.size.height, 1e-5) << c.percent;
    }
}

// A fan starts with the centre and then follows the rim of the unit square, with y pointing up.
// One percent is 3.6 degrees, so the corners lie at 12.5, 37.5, 62.5 and 87.5 percent.
TEST(ProgressTimerGeometry, RadialSweepsClockwiseFromTwelve)
{
    Vec2 mid(0.5f, 0.5f);
    EXPECT_TRUE(ProgressTimer::radialFan(0, mid).empty());

    // 25 percent is 90 degrees. The sweep passes the corner at 45 degrees, which must be its own
    // point or the fan would cut that corner off.
    auto quarter = ProgressTimer::radialFan(25, mid);
    // centre, top middle, top-right corner, right middle
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_EQ(quarter[0], mid);
    EXPECT_NEAR(quarter[1].x, 0.5f, 1e-5);
    EXPECT_NEAR(quarter[1].y, 1.f, 1e-5);
    EXPECT_EQ(quarter[2], Vec2(1, 1));
    EXPECT_NEAR(quarter[3].x, 1.f, 1e-5);
    EXPECT_NEAR(quarter[3].y, 0.5f, 1e-4);

    // The end point is computed from the angle here, hence the tolerance, while a passed corner is
    // compared exactly.
    auto twelveAndAHalf = ProgressTimer::radialFan(12.5f, mid);
    ASSERT_EQ(twelveAndAHalf.size(), 3u) << "45 degrees ends exactly on the corner, which is not passed";
    EXPECT_NEAR(twelveAndAHalf[2].x, 1.f, 1e-4);
    EXPECT_NEAR(twelveAndAHalf[2].y, 1.f, 1e-4);

    // The closing point repeats the top one, since the last triangle needs it as its far edge: 1 +
    // 1 + 4 + 1 = 7.
    auto full = ProgressTimer::radialFan(100, mid);
    ASSERT_EQ(full.size(), 7u);   // centre, top, four corners, top again
    EXPECT_EQ(full[2], Vec2(1, 1));
    EXPECT_EQ(full[3], Vec2(1, 0));
    EXPECT_EQ(full[4], Vec2(0, 0));
    EXPECT_EQ(full[5], Vec2(0, 1));
    EXPECT_NEAR(full[6].x, full[1].x, 1e-5);
}

class ProgressActionTest : public EngineTest {};

TEST_F(ProgressActionTest, ProgressToFromAFullTimerStartsFromEmpty)
{
    ProgressTimer* t = makeTimer(scene);
    EXPECT_EQ(t->getContentSize(), Size(120, 20)) << "the timer takes its picture's size";
    t->setType(ProgressTimer::Type::Radial);
    t->setPercentage(100);
    // Start and target are both 100, so without the restart from empty nothing would be seen to
    // move.
    t->runAction(ProgressTo::create(1.f, 100));
    frames(1);
    EXPECT_NEAR(t->getPercentage(), 100.f / 60.f, 0.01f) << "a full timer fills again from 0";
    // 1 + 29 = 30 frames of 1/60 s, half of the one second.
    frames(29);
    EXPECT_NEAR(t->getPercentage(), 50.f, 0.01f);
    frames(30);
    EXPECT_FLOAT_EQ(t->getPercentage(), 100.f);

    // Part-way: the action starts from where the timer stands.
    t->setPercentage(40);
    // Halfway between 40 and 100 is 40 + 60 × 0.5 = 70.
    t->runAction(ProgressTo::create(1.f, 100));
    frames(30);
    EXPECT_NEAR(t->getPercentage(), 70.f, 0.01f);

    // Frozen by stopAllActions, then resumed over what is left: it goes on from the frozen value.
    t->stopAllActions();
    frames(10);
    EXPECT_NEAR(t->getPercentage(), 70.f, 0.01f);
    // 30 points are left over 0.5 s, so 15 frames (0.25 s) add 15 to the frozen 70.
    t->runAction(ProgressTo::create(0.5f, 100));
    frames(15);
    EXPECT_NEAR(t->getPercentage(), 85.f, 0.01f);
}

TEST_F(ProgressActionTest, FromToAndAShortProgressFollowedByACallback)
{
    ProgressTimer* ring = makeTimer(scene);
    ring->setType(ProgressTimer::Type::Bar);
    ring->setMidpoint(Vec2(0, 0));
    ring->setBarChangeRate(Vec2(1, 0));
    // Unlike ProgressTo, this one is given its start, so the timer's own value beforehand does not
    // matter.
    ring->runAction(ProgressFromTo::create(2.f, 100, 0));
    frames(60);
    EXPECT_NEAR(ring->getPercentage(), 50.f, 0.01f);
    // Makes 121 frames, one more than the 120 of two seconds, so rounding in the summed steps
    // cannot leave the bar short of 0.
    frames(61);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0.f);

    ProgressTimer* icon = makeTimer(scene);
    icon->setPercentage(100);
    int called = 0;
    // 0.001 s is shorter than a frame, so one frame must both finish the fill and go on to the
    // callback. The restart from 0 is then never visible between frames.
    icon->runAction(Sequence::create({ProgressTo::create(0.001f, 100), CallFunc::create([&] { ++called; })}));
    EXPECT_EQ(called, 0) << "nothing runs inside runAction";
    frames(1);
    EXPECT_FLOAT_EQ(icon->getPercentage(), 100.f);
    EXPECT_EQ(called, 1);
}

TEST_F(ProgressActionTest, ProgressActionsOnOtherNodesDoNothing)
{
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(ProgressTo::create(0.1f, 50));
    n->runAction(ProgressFromTo::create(0.1f, 0, 50));
    // 0.1 s is 6 frames, so after 10 both actions must have run out and left the node, even though
    // they had nothing to change.
    frames(10);   // logged, no crash
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}
