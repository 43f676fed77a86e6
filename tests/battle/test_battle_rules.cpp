// The battle's small rules on their own: tap timing across the clock's wrap, the joystick's
// directions, drop rows, barrier and demolition positions, the nearest-enemy sort, the map's ends,
// the hero's reach and the rocket's aim.
#include "battle/BattleTestSupport.h"

#include "battle/HRocker.h"

#include "zge/ParticleSystem.h"
#include "zge/SkeletonAnimation.h"

#include <algorithm>
#include <climits>

#include <lua.hpp>

using namespace battletest;

namespace {

// The tap rules remember the last press outside any object, so each test starts by clearing that
// memory and then sets the clock by hand.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { resetTouchTiming(); }
    // Without this, tests that run later would find the clock standing still at the last time set
    // here.
    void TearDown() override { zge::Clock::useReal(); }
    void at(int64_t ms) { zge::Clock::useVirtual(ms); }
};

} // namespace

TEST_F(ClockTest, SwitchPressesNeed400MsAndADetectedDoubleStartsAfresh)
{
    // 2^31 ms after the epoch the game's 32-bit clock is negative; the rule must not care.
    for (int64_t base : {int64_t(1000000), int64_t(2147483648LL), int64_t(2147483647LL - 200)}) {
        // The third base is 2147483447, so base + 399 lies beyond 2^31 - 1 and the difference has
        // to be right across the change of sign.
        resetTouchTiming();
        at(base);
        EXPECT_FALSE(isDoubleTouch()) << base;  // a first press is never a double
        at(base + 399);
        EXPECT_TRUE(isDoubleTouch()) << base;
        at(base + 400);
        EXPECT_FALSE(isDoubleTouch()) << base;  // after a double, the next press is a first one
        // Exactly 400 ms after the press at base + 400, so the limit itself no longer counts as a
        // double.
        at(base + 800);
        EXPECT_FALSE(isDoubleTouch()) << base;
    }
}

TEST_F(ClockTest, DoubleAttackTapsWithin600MsAndAThirdCountsAsFirst)
{
    at(2147483648LL - 300);  // the pair straddles the sign change of the 32-bit clock
    EXPECT_FALSE(isTouchDoubleAttack(600));
    // The two taps are 550 ms apart, 300 before the sign change and 250 after it.
    at(2147483648LL + 250);
    EXPECT_TRUE(isTouchDoubleAttack(600));
    // Only 10 ms later, yet no double: a detected pair is used up and this tap begins a new one.
    at(2147483648LL + 260);
    EXPECT_FALSE(isTouchDoubleAttack(600));
    at(2147483648LL + 900);
    EXPECT_FALSE(isTouchDoubleAttack(600));  // 640 ms later: too slow, a new first tap
    // The clock set back: the remembered tap lies "in the future" and is not a partner.
    at(2147483648LL);
    EXPECT_FALSE(isTouchDoubleAttack(600));
    EXPECT_TRUE(isTouchThreeAttack(5));
}

TEST(BattleRules, RectangleAndSlideTests)
{
    // The last four numbers are two corners, not a corner and a size. With a size of 50 the box
    // would reach down to 60, and y 50 would lie inside it.
    EXPECT_FALSE(pen_in_rect_1(10, 20, 10, 10, 50, 50));  // on the left edge
    EXPECT_TRUE(pen_in_rect_1(11, 20, 10, 10, 50, 50));
    EXPECT_FALSE(pen_in_rect_1(30, 50, 10, 10, 50, 50));  // on the bottom edge
    // A shift of exactly 5 on both axes is still no move; more than 5 on either axis alone is one,
    // in either direction.
    EXPECT_FALSE(is_move_in_rect(zge::Vec2(0, 0), zge::Vec2(5, -5)));
    EXPECT_TRUE(is_move_in_rect(zge::Vec2(0, 0), zge::Vec2(5.5f, 0)));
    EXPECT_TRUE(is_move_in_rect(zge::Vec2(0, 0), zge::Vec2(0, -6)));
}

TEST(BattleRules, JoystickReadsOnlyTheHorizontalOffset)
{
    HRocker* r = HRocker::HRockerWithCenter(zge::Vec2(200, 150), 100, zge::Sprite::create(), zge::Sprite::create(), false);
    ASSERT_NE(r, nullptr);
    r->retain();
    EXPECT_NE(r->getChildByTag(ROCKER_BACKGROUND_TAG), nullptr);
    // Touches measure y from the top of a 640 high screen and the joystick from the bottom, so a
    // height of 230 is passed as 410. Each touch is made with new, and the test releases it after
    // use.
    auto at = [](float x, float y) { return new zge::Touch(7, zge::Vec2(x, 640 - y)); };
    zge::Touch* t = at(200, 230);
    ASSERT_TRUE(r->Began(t));  // on the centre line, 80 above
    EXPECT_EQ(r->getPointType(), ROCKER_NEUTRAL);
    EXPECT_TRUE(r->isTouch(7));
    t->release();
    t = at(450, 150);
    r->Moved(t);  // far right: the knob stops on the circle
    EXPECT_EQ(r->getPointType(), ROCKER_RIGHT);
    // The centre at 200 plus the radius of 100, although the finger is at 450.
    EXPECT_FLOAT_EQ(r->getCurrentPoint().x, 300);
    EXPECT_FLOAT_EQ(r->getVelocity(), 100);
    t->release();
    // One point left of the centre is enough for left, however far below the finger is: there is
    // no dead zone.
    t = at(199, 20);
    r->Moved(t);
    EXPECT_EQ(r->getPointType(), ROCKER_LEFT);
    r->updatePos(0);  // the knob eases halfway towards its point
    // The 200 is the knob's resting place, so the move set only the target point and the knob
    // itself waits for updatePos().
    EXPECT_NEAR(r->getKnob()->getPositionX(), (200 + r->getCurrentPoint().x) / 2, 0.01);
    t->release();
    r->Ended();
    EXPECT_FALSE(r->isTouch(7));
    EXPECT_EQ(r->getPointType(), ROCKER_NEUTRAL);
    t = at(200, 251);  // 101 from the centre: not captured
    EXPECT_FALSE(r->Began(t));
    EXPECT_TRUE(r->isTouch(t));  // yet inside the lower-left 400 x 400 square
    t->release();
    t = at(401, 10);
    EXPECT_FALSE(r->isTouch(t));
    t->release();
    r->Inactive();
    t = at(200, 150);
    // Even a touch on the exact centre is refused once the joystick is inactive.
    EXPECT_FALSE(r->Began(t));
    t->release();
    r->release();
}

TEST(BattleRules, DropRowsAndBarrierAndDemolitionPlaces)
{
    // Each rate is the lowest roll that reaches its row, so the rows must be in rising order; row
    // 3 takes rolls from 90 up.
    const int rates[4] = {0, 40, 70, 90};
    for (int i = 0; i < 4; ++i)
        dropTable[i] = {rates[i], 100 + i};
    // A roll of 75 passes 70 but not 90 and gives item 102, while -1 reaches no row and gives 0.
    // With two rows, 40 just reaches the second and 39 does not. Row counts of 1 and 7 both give
    // the first row's item.
    struct Case {
        int roll, n, item;
    } cases[] = {{95, 4, 103}, {75, 4, 102}, {10, 4, 100}, {-1, 4, 0}, {40, 2, 101}, {39, 2, 100}, {99, 1, 100},
                 {99, 7, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(GameMap::getItemId(c.roll, c.n), c.item) << c.roll << " of " << c.n;

    // The first places lie half a step from the centre, at 400 + 150 and 400 - 150, and further
    // ones a whole step on. The right side is listed first, from the centre outwards, then the
    // left.
    EXPECT_EQ(GameMap::barrierPositions(400, 300, 2), (std::vector<int>{550, 850, 250, -50}));
    EXPECT_EQ(GameMap::barrierPositions(400, 301, 1), (std::vector<int>{550, 250}));  // s/2 is whole

    GameMap* map = GameMap::create();
    ASSERT_NE(map, nullptr);
    map->retain();
    // The places may come in any order, so they are sorted before comparing. Twenty rounds check
    // that no draw repeats a place or leaves one out.
    for (int round = 0; round < 20; ++round) {
        map->initExplosionPos();
        std::vector<int> xs(map->explosionPosX, map->explosionPosX + 5);
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, (std::vector<int>{200, 650, 1000, 1350, 1700}));
    }
    map->release();
}

TEST(BattleRules, NearestEnemySortFollowsTheFacing)
{
    std::vector<Person*> people;
    for (float x : {300.f, -20.f, 900.f, 120.f}) {
        Person* p = zge::createNode<Person>();
        p->retain();
        p->setPositionX(x);
        people.push_back(p);
    }
    // The call reorders the list it is given, so each kind of facing works on a copy and the
    // original order stays known.
    std::vector<Person*> list = people;
    // Facing right takes the smallest x and facing left the largest. The hero's own position is
    // not passed in, so nearness rests on the caller's choice of list.
    EXPECT_EQ(GameMap::getShortestDistanceEnemy(list, 1)->getPositionX(), -20.f);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1]->getPositionX(), list[i]->getPositionX());
    EXPECT_EQ(GameMap::getShortestDistanceEnemy(list, -1)->getPositionX(), 900.f);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_GE(list[i - 1]->getPositionX(), list[i]->getPositionX());
    std::vector<Person*> asIs = people;
    // A facing of 0 leaves the order alone and gives the first entry; an empty list gives null.
    EXPECT_EQ(GameMap::getShortestDistanceEnemy(asIs, 0), people[0]);
    std::vector<Person*> none;
    EXPECT_EQ(GameMap::getShortestDistanceEnemy(none, 1), nullptr);
    for (Person* p : people)
        p->release();
}

TEST_F(BattleTest, TheFrameThatReachesAnEndKeepsTheOffset)
{
    enter(0);
    GameMap* m = map();
    m->mapMove(-1000);
    EXPECT_EQ(m->getMapLayerPositionX(), -1000);
    EXPECT_EQ(m->getMapOffsetX(), -1000);
    m->mapMove(-100);  // reaches the end: clamped, the offset keeps its value
    // The map is 2042 wide and the screen 960, so the end is at -1082, and the -1100 asked for is
    // cut to that.
    EXPECT_EQ(m->getMapLayerPositionX(), 960 - 2042);
    EXPECT_EQ(m->getMapOffsetX(), -1000);
    m->mapMove(-5);
    EXPECT_EQ(m->getMapLayerPositionX(), 960 - 2042);
    EXPECT_EQ(m->getMapOffsetX(), -1000);
    m->mapMove(30);
    EXPECT_EQ(m->getMapLayerPositionX(), 960 - 2042 + 30);
    // Position and offset now differ by 82, the part of the clamped step that was never added to
    // the offset: -1052 against -970.
    EXPECT_EQ(m->getMapOffsetX(), -970);
    m->mapMove(5000);
    EXPECT_EQ(m->getMapLayerPositionX(), 0);
    EXPECT_EQ(m->getFrontLayer()->getPositionX(), 0);
    EXPECT_EQ(m->getMapOffsetX(), -970);
}

TEST_F(BattleTest, EndlessWorldObjectsMoveAtHalfTheScroll)
{
    // On this endless level mapMove() shifts the strips and the objects, while the layer position
    // and offset used on bounded maps stay 0.
    enter(7);
    GameMap* m = map();
    Person* enemy = zge::createNode<Person>();
    zge::Node* item = zge::Node::create();
    zge::Node* shot = zge::Node::create();
    for (zge::Node* n : {static_cast<zge::Node*>(enemy), item, shot}) {
        n->setPositionX(500);
        m->addChild(n);
    }
    m->enemyArray.pushBack(enemy);
    m->itemArray.pushBack(item);
    m->enemyBulletArray.pushBack(shot);
    const float front = m->strips()[0].a->getPositionX();
    const float far = m->strips().back().a->getPositionX();
    float bodies = 0;
    auto physics = std::make_unique<TestPhysics>();
    physics->onShift = [&](float dx) { bodies += dx; };
    gameScene->systems().physics = std::move(physics);  // the map reaches it through the scene's set
    m->mapMove(-600);
    // Half of -600. The physics bodies must move by the same amount as the nodes, which go from
    // 500 to 200, or the two would drift apart.
    EXPECT_EQ(bodies, -300);
    EXPECT_EQ(enemy->getPositionX(), 200);
    EXPECT_EQ(item->getPositionX(), 200);
    EXPECT_EQ(shot->getPositionX(), 200);
    EXPECT_FLOAT_EQ(m->strips()[0].a->getPositionX(), front - 600);
    // The farthest strip of scene 2 moves at a sixth.
    EXPECT_NEAR(m->strips().back().a->getPositionX(), far - 100, 0.01);
    EXPECT_EQ(m->getMapOffsetX(), 0);
    EXPECT_EQ(m->getMapLayerPositionX(), 0);
}

TEST_F(BattleTest, PistolReachIs450AheadAndTheRocketAimsAhead)
{
    enter(0);
    PLAYER* p = mqd_player;
    BoneSprite* weapon = p->getCurrentBoneSpriteWeapon();
    ASSERT_NE(weapon, nullptr);
    BoneSprite* enemy = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_pistol.json", "spineAnimate/lion.atlas", 80, 200);
    ASSERT_NE(enemy, nullptr);
    const float wx = weapon->getPositionX();
    // The reach takes in 450 itself but not 0, and it lies on the faced side only: -450 is a hit
    // facing left, while 10 ahead on the right is not.
    struct Case {
        float dx;
        float facing;
        bool hit;
    } cases[] = {{450, 1, true}, {451, 1, false}, {0, 1, false}, {-100, 1, false}, {-450, -1, true}, {10, -1, false}};
    for (const Case& c : cases) {
        enemy->setPositionX(wx + c.dx - 30);  // the enemy stands on the scrolled map: offset 30
        EXPECT_EQ(p->isAttackEnemySuccessful(0, enemy, c.facing, 30), c.hit) << c.dx << " facing " << c.facing;
    }
    EXPECT_FALSE(p->isAttackEnemySuccessful(6, enemy, 1, 0));  // the rocket's hits are its own

    weapon->setPositionX(100);
    // A fixed position and size make the expected aim independent of the skeleton's own
    // measurements.
    weapon->spineNode()->setContentSize(zge::Size(50, 40));
    std::vector<zge::Vec2> none;
    zge::Vec2 aim = p->getRPGBoomPositionShortDistance(none, 1, 0);
    // With no target points the rocket aims at its full reach, 100 + 450.
    EXPECT_EQ(aim.x, 550);
    EXPECT_EQ(aim.y, weapon->getPositionY() + 60);
    std::vector<zge::Vec2> points{{700, 10}, {300, 20}, {500, 30}};
    // Facing right picks the smallest x, 300, and takes off the map offset of 20. Facing left
    // picks the largest, 700.
    EXPECT_EQ(p->getRPGBoomPositionShortDistance(points, 1, 20).x, 280);
    EXPECT_EQ(p->getRPGBoomPositionShortDistance(points, -1, 0).x, 700);

    // Only barrier kinds block the hero.
    struct Kind : Person {
        int id = 999;
        int personZombieId() const override { return id; }
    };
    Kind* k = zge::createNode<Kind>();
    // The test keeps its own hold on the node, apart from the map's, until the release at the end.
    k->retain();
    k->setPosition(p->getPositionX(), p->getPositionY());
    k->setContentSize(zge::Size(60, 150));
    map()->addChild(k);
    EXPECT_FALSE(p->isCollisionWithZombieBarrier(k));
    // The node stays on the hero, so the boxes overlap both times and the change from 999 to 1000
    // alone decides the result.
    k->id = 1000;
    EXPECT_TRUE(p->isCollisionWithZombieBarrier(k));
    k->release();
}

TEST_F(BattleTest, WeaponSwitchKeepsPlaceAndFacingAndWalksWhenAMoveKeyIsHeld)
{
    enter(0);
    PLAYER* p = mqd_player;
    p->setPositionX(333);
    p->setDirect(-1);
    BoneSprite* oldBody = p->getCurrentPlayerSprite();
    // The last argument says that a move key is held, which is why the new figures start in "move"
    // and not in "standby".
    p->player_change_weapon(0, 2, map(), true);
    EXPECT_NE(p->getCurrentPlayerSprite(), oldBody);
    EXPECT_EQ(oldBody->getParent(), nullptr);
    EXPECT_EQ(p->getPositionX(), 333);
    EXPECT_EQ(p->getDirect(), -1);
    EXPECT_EQ(p->weaponId, 2);
    EXPECT_EQ(p->getAction(), "move");
    EXPECT_EQ(p->currentTableName(), "lion_no_sword");
    // The dead flag follows the action, so any code that sets another action on a dead hero brings
    // him back to life.
    p->setAction("dead");
    EXPECT_TRUE(p->getPlayerDead());
    p->setAction("standby");
    EXPECT_FALSE(p->getPlayerDead());
}

namespace {
class WideBattleTest : public BattleTest {
protected:
    zge::Size frameSize() const override { return zge::Size(1280, 720); }  // 16:9: 1138 x 640 points
};
} // namespace

TEST_F(WideBattleTest, OnAWideScreenTheAttackButtonMovesRightAndTheMapStopsAtItsEnd)
{
    enter(0);
    waitReady();
    const float W = director->getWinSize().width;
    ASSERT_GT(W, 1100);
    // The button moves right by the extra width scaled by 800 / 960. At a width of about 1138 that
    // is some 148 points.
    const float R = (W / 960 - 1) * 800;
    // The 499 + 65 is measured from the top and touches here from the bottom, which gives a y of
    // 76.
    const float y = 640 - (499 + 65);
    touch(5, 816 + R, y, zge::TouchPhase::Began);  // the left edge itself is outside
    EXPECT_FALSE(gameScene->attackKeyDown);
    touch(5, 816 + R, y, zge::TouchPhase::Ended);
    touch(5, 818 + R, y, zge::TouchPhase::Began);
    EXPECT_TRUE(gameScene->attackKeyDown);
    touch(5, 818 + R, y, zge::TouchPhase::Ended);
    key("Right", true);
    // 400 frames are over 6 s of walking, enough to reach the end of the map; the check would also
    // fail if the map went on past it.
    frames(400);
    EXPECT_FLOAT_EQ(map()->getMapLayerPositionX(), W - 2042);
    key("Right", false);
}

TEST_F(BattleTest, EndlessScenesCarryTheirAnimatedDecorationsOnBothCopies)
{
    // Skeletons are listed by action name and particle systems by position cut to whole numbers,
    // in child order; other children are left out.
    auto decorations = [](MapLayer* strip) {
        std::vector<std::string> kinds;
        for (zge::Node* n : strip->getChildren())
            if (auto* b = dynamic_cast<BoneSprite*>(n))
                kinds.push_back(b->GetActionName());
            else if (dynamic_cast<zge::ParticleSystem*>(n))
                kinds.push_back("particles@" + std::to_string(int(n->getPositionX())) + "," +
                                std::to_string(int(n->getPositionY())));
        return kinds;
    };
    enter(7);  // scene 2 (sceneId 1), endless
    for (const GameMap::StripPair& p : map()->strips()) {
        if (p.a->frameName() == "scene2_06.png") {
            EXPECT_EQ(decorations(p.a), (std::vector<std::string>{"scene2_ballon", "scene2_lamp"}));
            // The two copies of a strip follow each other on screen, so a decoration on just one
            // would come and go as the map scrolls.
            EXPECT_EQ(decorations(p.b), decorations(p.a));
        } else if (p.a->frameName() == "scene2_03.png") {
            EXPECT_EQ(decorations(p.a), (std::vector<std::string>{"particles@410,-110"}));
        } else if (p.a->frameName() == "scene2_01.png") {
            EXPECT_TRUE(decorations(p.a).empty());
        }
    }
    // The battle is left for the level selection, with two frames to take effect, before the next
    // level is entered.
    ui_change(MQD_UI_SELECT_GATE);
    frames(2);
    enter(8);  // the same scene on the bounded map: no decorations
    for (const GameMap::StripPair& p : map()->strips())
        EXPECT_TRUE(decorations(p.a).empty()) << p.a->frameName();
}

TEST_F(BattleTest, DropTablesAreCopiedRowByRowAndNoFurtherThanTenRows)
{
    enter(0);
    // Filling all rows with 77 first shows which rows the load has written and which it has left
    // alone.
    for (DropTableEntry& e : dropTable)
        e = {77, 77};
    ASSERT_EQ(GameMap::initItemDropLuaData(900), 5);
    const int rates[5] = {0, 35, 60, 75, 90};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dropTable[i].itemDropRate, rates[i]);
        EXPECT_EQ(dropTable[i].itemProFunc, i);
    }
    for (int i = 5; i < DROP_TABLE_SIZE; ++i)  // the rows of the previous box are cleared
        EXPECT_EQ(dropTable[i].itemDropRate, 0);
    // 80 lies between the rates 75 and 90, so it falls to row 3, whose item is also 3.
    EXPECT_EQ(GameMap::getItemId(80, 5), 3);

    // A table of twelve rows, as a broken script might give, fills only the ten rows there are.
    lua_State* L = LuaDataMgr::getInstance()->getL("lua/dropAttr.lua");
    // The table is defined in the same Lua state that the loader reads, under the name made of
    // "dropTable_" and the number passed below.
    ASSERT_EQ(luaL_dostring(L, "dropTable_990 = {} for i = 1, 12 do dropTable_990[i] = "
                               "{ itemDropRate = i * 5, itemProFunc = i } end"),
              0);
    EXPECT_EQ(GameMap::initItemDropLuaData(990), DROP_TABLE_SIZE);
    // Lua rows count from 1, so the last C++ row holds Lua row 10 and its item 10.
    EXPECT_EQ(dropTable[DROP_TABLE_SIZE - 1].itemProFunc, DROP_TABLE_SIZE);
}

TEST_F(BattleTest, TheSwordReachesWithItsOffsetOnTheFacedSideAndItemsAndHostagesTouchTheBody)
{
    equip(0, 2);  // lion and the sword
    enter(0);
    PLAYER* p = mqd_player;
    BoneSprite* weapon = p->getCurrentBoneSpriteWeapon();
    ASSERT_NE(weapon, nullptr);
    const float ww = weapon->bone_getContentSize().width;
    const float off = static_cast<float>(p->weaponOffsetX);
    // A sword without width would make the two facings' edges meaningless, so the test stops here.
    ASSERT_GT(ww, 0);
    EXPECT_EQ(p->weaponOffsetX, getPlayerWeaponOffsetX(0, 2, 1));
    BoneSprite* enemy = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_pistol.json", "spineAnimate/lion.atlas", 80, 200);
    ASSERT_NE(enemy, nullptr);
    // At the same height the boxes overlap vertically, and x alone decides the hit.
    enemy->setPositionY(weapon->getPositionY());
    const float wx = weapon->getPositionX();
    // The enemy's box starts at its x less half its width; the sword's spans [x + off, x + off + ww]
    // facing right and [x - off - ww, x - off] facing left.
    struct Case {
        float enemyLeft;
        float facing;
        bool hit;
    } cases[] = {{wx + off + ww - 1, 1, true}, {wx + off + ww + 1, 1, false}, {wx - off - ww - 80 - 1, -1, false},
                 {wx - off - ww - 80 + 1, -1, true},  {wx + off + ww - 1, -1, false}};
    for (const Case& c : cases) {
        // Half of the enemy's width of 80 turns the wanted left edge into the centre x that the
        // node is placed by.
        enemy->setPositionX(c.enemyLeft + 40);
        EXPECT_EQ(p->isAttackEnemySuccessful(2, enemy, c.facing, 0), c.hit) << c.enemyLeft << " facing " << c.facing;
    }

    // An item or a hostage counts when its box touches the body's (both from their lower-left corners).
    const zge::Size body = p->getCurrentPlayerSprite()->bone_getContentSize();
    zge::Node* item = zge::Node::create();
    map()->addChild(item);
    // One point of overlap counts as a touch, and one point of gap, set below, does not.
    item->setPosition(p->getPositionX() + body.width - 1, p->getPositionY());
    EXPECT_TRUE(p->isCollisonWithItem(item, zge::Size(30, 30)));
    item->setPositionX(p->getPositionX() + body.width + 1);
    EXPECT_FALSE(p->isCollisonWithItem(item, zge::Size(30, 30)));
    BoneSprite* hostage = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_pistol.json", "spineAnimate/lion.atlas", 80, 120);
    ASSERT_NE(hostage, nullptr);
    map()->addChild(hostage);
    // The hostage is placed by its lower-left corner, so 80 less one point to the left its right
    // edge just laps over the hero. There is no half width to add, unlike for the enemy above.
    hostage->setPosition(p->getPositionX() - 80 + 1, p->getPositionY());
    EXPECT_TRUE(p->isCollisonWithHostage(hostage));
    hostage->setPositionX(p->getPositionX() - 80 - 1);
    EXPECT_FALSE(p->isCollisonWithHostage(hostage));
}
