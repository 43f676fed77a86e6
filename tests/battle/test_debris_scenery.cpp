// Debris physics in a running battle (fragments, cases, pushes, expiry, the endless scroll) and the
// scenery strips' parallax.
#include "BattleTestSupport.h"

#include "battle/B2Sprite.h"
#include "battle/Box2DUtils.h"
#include "battle/DebrisPhysics.h"
#include "battle/Enemy.h"
#include "data/TollGateData.h"

#include "ZombileTools/TimeTools.h"

#include <cmath>
#include <set>

namespace battletest {
namespace {

// Fixture for tests that throw debris into a running battle and read it back from Box2D itself.
// The pieces are found through the physics world's body list, not through a list kept by the game,
// so a test sees what the simulation really holds. A test enters a level and waits until the
// battle is ready before it uses the helpers, since both work on the current battle.
class DebrisTest : public BattleTest {
protected:
    // Null when the battle's physics system is not a DebrisPhysics. It is looked up afresh on each
    // call, so it follows gameScene when a battle is replaced.
    Box2dHandler* handler() const
    {
        auto* physics = dynamic_cast<DebrisPhysics*>(gameScene->systems().physics.get());
        return physics ? physics->handler() : nullptr;
    }
    // Bodies without user data, such as a bare ground body, are left out. Box2D puts a new body at
    // the head of its list, so front() is the piece made last. The pointers are not owned and go
    // stale once a piece expires; call again after running frames. handler() must not be null.
    std::vector<B2Sprite*> debris() const
    {
        std::vector<B2Sprite*> out;
        for (b2Body* b = handler()->getWorld()->GetBodyList(); b; b = b->GetNext())
            if (auto* s = reinterpret_cast<B2Sprite*>(b->GetUserData().pointer))
                out.push_back(s);
        return out;
    }
    void gore(float x, float y) { map()->load_enemy_hitBox2dEffect(x, y, 0, 1.f, 0.3f, 0.4f, 0.5f); }
};

TEST_F(DebrisTest, AHitThrowsThreeToFiveFragmentsThatGoThreeSecondsLater)
{
    enter(2);
    waitReady();
    ASSERT_NE(handler(), nullptr);
    EXPECT_EQ(handler()->getParent(), map()->worldLayer());
    EXPECT_FLOAT_EQ(handler()->getWorld()->GetGravity().y, -20.f);
    std::set<size_t> counts;
    for (int hit = 0; hit < 30; ++hit) {
        // No frame runs between the throws, so nothing expires and the difference in size is
        // exactly what this hit added.
        const size_t before = debris().size();
        gore(400, 300);
        counts.insert(debris().size() - before);
    }
    // RandomInt(3, 6) never gives 6: the six-picture row is never used.
    EXPECT_EQ(counts, (std::set<size_t>{3, 4, 5}));
    // The throws changed the gravity of the whole world from -20 to -10, not just that of their
    // own pieces.
    EXPECT_FLOAT_EQ(handler()->getWorld()->GetGravity().y, -10.f);
    for (B2Sprite* s : debris()) {
        EXPECT_EQ(s->getParent(), map()->worldLayer());
        EXPECT_GE(s->getTag(), 10000);
        EXPECT_LE(s->getTag(), 10004);
        EXPECT_EQ(s->getZOrder(), 28);
        // Piece 1 is round, the others boxes.
        const b2Shape::Type shape = s->getB2Body()->GetFixtureList()->GetType();
        EXPECT_EQ(shape, s->getTag() == 10001 ? b2Shape::e_circle : b2Shape::e_polygon);
    }

    // Still there at 3000 ms, gone on the first frame after.
    const int32_t made = debris().front()->createTime;
    // All the pieces were made without a frame in between, so one creation time stands for them
    // all. Frames may land on an age of 3000 ms or step over it; only the exact hit allows the
    // check that the pieces are still there.
    while (elapsedMs(millisecondNow(), made) < 3000)
        frames(1);
    if (elapsedMs(millisecondNow(), made) == 3000) {
        EXPECT_FALSE(debris().empty());
        frames(1);
    }
    EXPECT_TRUE(debris().empty());
    // The handler's own count is checked beside the body list, as the two could drift apart.
    EXPECT_EQ(handler()->debrisCount(), 0);
}

TEST_F(DebrisTest, AHitZombieThrowsPiecesWithItsOwnDebrisValues)
{
    enter(2);
    waitReady();
    Enemy* e = Enemy::create(0, 40, 0, 100, 10, 0, 0, 0, "1st_move", zge::Vec2(500, 195), 1.f, false, false, 900, 12);
    ASSERT_NE(e, nullptr);
    map()->worldLayer()->addChild(e, 0, 25);
    e->sethitBox2dDensityValue(2.f);
    e->sethitBox2dFrictionValue(0.7f);
    e->sethitBox2dRestitutionValue(0.1f);
    e->sethitBox2dAmplusValue(0.f);
    gameScene->systems().physics->throwDebris(gameScene, e, zge::Vec2(500, 315), false);
    ASSERT_GE(debris().size(), 3u);
    const b2Fixture* fixture = debris().front()->getB2Body()->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 2.f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.1f);
    // Box2D lets fixtures that share a negative group index pass through each other, so pieces of
    // this group do not collide among themselves.
    EXPECT_EQ(fixture->GetFilterData().groupIndex, -2);
    // A barrier breaks into its four pieces.
    const size_t before = debris().size();
    gameScene->systems().physics->throwDebris(gameScene, e, zge::Vec2(500, 315), true);
    EXPECT_EQ(debris().size(), before + 4);
}

TEST_F(DebrisTest, FragmentsFallToTheGroundLineAndOnlyTheFirstBlastPushesThem)
{
    enter(2);
    waitReady();
    map()->load_enemyBarrier_hitBox2dEffect(300, 300, 0, 1.f, 0.5f, 0.f, 0.f); // no push: they just fall
    ASSERT_EQ(debris().size(), 4u);
    // Each frame steps the physics by 0.025 s, so 120 frames simulate 3 s of falling, yet end
    // before the pieces' 3 s of game time are over.
    frames(120);
    for (B2Sprite* s : debris())
        EXPECT_NEAR(s->getPositionY(), 120, s->getContentSize().height); // resting on y = 120
    // Every piece was pushed (with no strength) and may not sleep any more: a second blast leaves it.
    for (B2Sprite* s : debris())
        EXPECT_FALSE(s->getB2Body()->IsSleepingAllowed());
    // No step runs between the two readings, so a difference could only come from the blast and
    // not from gravity or contact.
    const b2Vec2 before = debris().front()->getB2Body()->GetLinearVelocity();
    Box2DUtils::PhysExplosion(handler()->getWorld(), b2Vec2(300 / PTM_RATIO, 130 / PTM_RATIO), 10, 50);
    const b2Vec2 after = debris().front()->getB2Body()->GetLinearVelocity();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST_F(DebrisTest, PiecesFollowBox2dToTheBitWhereverTheyAreAndRestOnceStill)
{
    enter(2);
    waitReady();
    const float width = zge::Director::getInstance()->getWinSize().width;
    // A reference world as the handler's: the same ground, each piece copied as it was thrown, and
    // nothing but Box2D's own step. High throws are flown by the handler, not by Box2D.
    b2World reference(handler()->getWorld()->GetGravity());
    reference.SetAllowSleeping(true);
    reference.SetContinuousPhysics(true);
    b2BodyDef groundDef;
    b2Body* ground = reference.CreateBody(&groundDef);
    b2EdgeShape edge;
    // The ground is a line at y = 120 that ends at twice the window width. The throw at 2 * width
    // + 50 below starts beyond it and has nothing to land on.
    edge.SetTwoSided(b2Vec2(0, 120 / PTM_RATIO), b2Vec2(2 * width / PTM_RATIO, 120 / PTM_RATIO));
    ground->CreateFixture(&edge, 0);
    map()->load_enemy_hitBox2dEffect(400, 600, 0, 1.f, 0.3f, 0.4f, 0.6f);
    map()->load_enemy_hitBox2dEffect(700, 250, 0, 1.f, 0.6f, 0.1f, 0.3f);
    map()->load_enemy_hitBox2dEffect(2 * width + 50, 300, 0, 1.f, 0.3f, 0.4f, 0.5f); // falls past the end
    map()->load_enemyBarrier_hitBox2dEffect(1200, 200, 0, 1.f, 0.9f, 0.f, 0.f);      // drops and lies still
    // Copied again after the throws, because a throw changes the world's gravity; the value given
    // to the constructor is out of date by now.
    reference.SetGravity(handler()->getWorld()->GetGravity());
    std::vector<std::pair<B2Sprite*, b2Body*>> pairs;
    // The copies are taken before any frame runs, so both worlds start from the same state.
    for (B2Sprite* s : debris()) {
        const b2Body* b = s->getB2Body();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.allowSleep = b->IsSleepingAllowed();
        b2Body* copy = reference.CreateBody(&def);
        // Set before the fixture on purpose of order: CreateFixture computes the mass anew from
        // the shape when the density is above zero. Set afterwards, this mass of 1 would replace
        // the computed one and the copy would move differently.
        b2MassData mass{1, b2Vec2(0.1f, 0.1f), 0};
        copy->SetMassData(&mass);
        const b2Fixture* f = b->GetFixtureList();
        b2FixtureDef fd;
        // Box2D clones the shape when the fixture is created, so the two bodies do not share it.
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.filter = f->GetFilterData();
        copy->CreateFixture(&fd);
        // Velocities come last: a change of mass data moves the centre of mass and corrects the
        // linear velocity of a spinning body, which would spoil an exact match.
        copy->SetLinearVelocity(b->GetLinearVelocity());
        copy->SetAngularVelocity(b->GetAngularVelocity());
        pairs.emplace_back(s, copy);
    }
    // Three hits of at least 3 pieces and one barrier of 4 give 3 * 3 + 4 = 13.
    ASSERT_GE(pairs.size(), 13u);
    // These record that some piece was taken out of Box2D's simulation in flight and that some
    // piece fell asleep. Without them the comparison could pass with neither path run.
    bool flown = false, rested = false;
    for (int frame = 0; frame < 170; ++frame) { // within the pieces' 3 s
        frames(1);
        // Time step and iteration counts must equal the handler's, or the results differ in their
        // last bits and the exact comparisons fail.
        reference.Step(0.025f, 8, 8);
        reference.ClearForces();
        for (auto& [s, copy] : pairs) {
            flown |= !s->getB2Body()->IsEnabled();
            rested |= !s->getB2Body()->IsAwake();
            // Box2D sleeps none of them; at rest ours may, so only moving pieces must match exactly.
            if (!s->getB2Body()->IsAwake() && s->getB2Body()->IsEnabled()) {
                // The copy keeps simulating, so it may still creep a little; it must be slower
                // than Box2D's own sleep limit and within one pixel.
                EXPECT_LT(copy->GetLinearVelocity().Length(), b2_linearSleepTolerance);
                EXPECT_NEAR(s->getPositionX(), copy->GetPosition().x * PTM_RATIO, 1.f);
                continue;
            }
            ASSERT_EQ(s->getPositionX(), copy->GetPosition().x * PTM_RATIO) << "frame " << frame;
            ASSERT_EQ(s->getPositionY(), copy->GetPosition().y * PTM_RATIO) << "frame " << frame;
            // The sprite turns half as far as its body and the other way: a body angle of pi gives
            // -90 degrees.
            ASSERT_EQ(s->getRotation(), -0.5f * copy->GetAngle() * 180.f / b2_pi) << "frame " << frame;
        }
    }
    EXPECT_TRUE(flown);
    EXPECT_TRUE(rested);
    // A resting piece still may not sleep by Box2D's rule: a blast leaves it alone.
    for (B2Sprite* s : debris())
        EXPECT_FALSE(s->getB2Body()->IsSleepingAllowed());
}

TEST_F(DebrisTest, APieceBeyondTwiceTheWindowFallsThrough)
{
    enter(2);
    waitReady();
    map()->load_enemy_hitBox2dEffect(2 * 960 + 100, 300, 0, 1.f, 0.3f, 0.4f, 0.f);
    frames(120);
    // A piece that had landed would rest near y = 120, so a negative y shows that it passed the
    // ground line.
    for (B2Sprite* s : debris())
        EXPECT_LT(s->getPositionY(), 0);
}

TEST_F(DebrisTest, AFirearmShotEjectsACaseBehindTheHero)
{
    beginnerGuideData.bulletAddBeginnerGuide = 1;
    equip(USER_MODE_LION, USER_ID_MACHINEGUN);
    enter(2);
    waitReady();
    const float heroX = mqd_player->getPositionX();
    key("J", true);
    // The limit of 120 frames makes a missing case fail at the assertion below instead of looping
    // for good.
    for (int i = 0; i < 120 && handler()->shellCount() == 0; ++i)
        frames(1);
    key("J", false);
    ASSERT_GE(handler()->shellCount(), 1);
    zge::RefPtr<B2Sprite> held(debris().front()); // kept past its removal, to look at it
    B2Sprite* shell = held.get();
    EXPECT_TRUE(shell->getIsShell());
    EXPECT_EQ(shell->getParent(), map()->getFrontLayer()); // bounded map
    EXPECT_EQ(shell->getImageFile(), "uiNew/shell_case.png");
    EXPECT_FLOAT_EQ(handler()->getWorld()->GetGravity().y, -10.f);
    frames(10);
    // Facing right, it flies back to the left.
    EXPECT_LT(shell->getPositionX(), heroX - 30);
    frames(200);
    EXPECT_EQ(handler()->shellCount(), 0);
    EXPECT_EQ(shell->getParent(), nullptr);
}

TEST_F(DebrisTest, OnTheEndlessMapAScrollMovesEveryFragmentByHalfAndStandsItUp)
{
    enter(7); // endless
    ASSERT_EQ(mapIndex, 1);
    waitReady();
    gore(500, 400);
    frames(5);
    std::vector<float> xs;
    for (B2Sprite* s : debris()) {
        // Tilted by hand so that the angle of 0 expected after the scroll cannot be there by
        // chance.
        s->getB2Body()->SetTransform(s->getB2Body()->GetPosition(), 1.f);
        xs.push_back(s->getB2Body()->GetPosition().x * PTM_RATIO);
    }
    map()->mapMove(-600);
    size_t i = 0;
    // No body is made or removed since xs was filled, so the list has the same order and i pairs
    // each piece with its old position.
    for (B2Sprite* s : debris()) {
        EXPECT_NEAR(s->getB2Body()->GetPosition().x * PTM_RATIO, xs[i++] - 300, 0.01);
        EXPECT_EQ(s->getB2Body()->GetAngle(), 0.f);
    }
}

TEST_F(DebrisTest, TheWorldGoesWithItsBattle)
{
    enter(2);
    waitReady();
    gore(400, 300);
    ui_change(MQD_UI_GAME); // a new battle replaces this one
    // Three frames are far less than the pieces' 3 s, so expiry cannot explain an empty count.
    frames(3);
    ASSERT_NE(handler(), nullptr);
    EXPECT_EQ(handler()->debrisCount(), 0);
}

// ---- scenery ----------------------------------------------------------------------------------------------

TEST_F(BattleTest, OnTheEndlessMapEachStripOfScene1MovesAtItsOwnSpeed)
{
    enter(7, [] {
        sceneId = 1;
        mapIndex = 1;
    });
    GameMap* m = map();
    struct Row {
        const char* frame;
        float moved;
    };
    // Expected shift of each strip, in pixels, for a scroll of 600: from the full distance down to
    // a sixth of it, in the order of strips().
    const Row rows[] = {{"scene2_01.png", 600}, {"scene2_02.png", 300}, {"scene2_03.png", 300}, {"scene2_04.png", 300},
                        {"scene2_06.png", 300}, {"scene2_08.png", 300}, {"scene2_09.png", 200}, {"scene2_10.png", 150},
                        {"scene2_11.png", 150}, {"scene2_12.png", 150}, {"scene2_13.png", 120}, {"scene2_14.png", 100}};
    // Must hold before the loop below, which indexes strips() by row.
    ASSERT_EQ(m->strips().size(), std::size(rows));
    std::vector<float> before;
    for (const auto& pair : m->strips())
        before.push_back(pair.a->getPositionX());
    m->mapMove(-600);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& pair = m->strips()[i];
        EXPECT_EQ(pair.a->frameName(), rows[i].frame);
        // A copy that ran off the left end wraps around by one period.
        float moved = before[i] - pair.a->getPositionX();
        // The period is the width less 2 pixels. With a width of 1000, a copy going from 0 to -300
        // wraps to 698; moved is then -698, and adding 998 gives 300.
        if (moved < 0)
            moved += pair.width - 2;
        EXPECT_NEAR(moved, rows[i].moved, 0.01) << rows[i].frame;
        EXPECT_NEAR(std::fabs(pair.b->getPositionX() - pair.a->getPositionX()), pair.width - 2, 0.01);
    }
    // The decorations ride in their strips.
    bool decorated = false;
    // Both copies need the decorations, since either one can be on screen after a wrap.
    for (const auto& pair : m->strips())
        if (pair.a->frameName() == "scene2_06.png")
            decorated = pair.a->getChildrenCount() > 2 && pair.b->getChildrenCount() > 2;
    EXPECT_TRUE(decorated);
}

TEST_F(BattleTest, OnTheBoundedMapEveryStripMovesWithItsLayer)
{
    enter(2, [] {
        sceneId = 1;
        mapIndex = 0;
    });
    GameMap* m = map();
    // Taken in world space: when a layer moves, the positions of its strips inside it stay the
    // same and would show no shift.
    std::vector<float> before;
    for (const auto& pair : m->strips())
        before.push_back(pair.a->convertToWorldSpace(zge::Vec2()).x);
    m->mapMove(-600);
    for (size_t i = 0; i < m->strips().size(); ++i)
        EXPECT_NEAR(before[i] - m->strips()[i].a->convertToWorldSpace(zge::Vec2()).x, 600, 0.01) << i;
    // The first two strips hang on different layers, so the equal shift above covers both of them.
    EXPECT_EQ(m->strips()[0].a->getParent(), m->getFrontLayer());
    EXPECT_EQ(m->strips()[1].a->getParent(), m->getMapLayer());
}

} // namespace
} // namespace battletest
