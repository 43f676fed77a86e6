// The bot's decisions from what it sees: keep distance, face and shoot, change weapons, follow the
// task. Battles are built as the `state` document shows them.
#include "devtools/AutoplayPolicy.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

using namespace autoplay;

namespace {

// A quiet battle: the hero at heroX faces right with full life and one loaded weapon in slot 0.
// Tests change single fields afterwards, so the decision can be traced to what differs from this
// base.
BattleView view(double heroX, std::initializer_list<SeenEnemy> enemies)
{
    BattleView v;
    v.heroX = heroX;
    v.facing = 1;
    v.life = v.maxLife = 1200;
    v.slots = {{0, true}, {0, false}, {0, false}, {0, false}};
    v.enemies = enemies;
    return v;
}

SeenEnemy zombie(double x) { return SeenEnemy{0, x, 100, false, false}; }

} // namespace

TEST(AutoplayPolicy, KeepsItsDistanceWhereThereIsRoomAndShootsOtherwise)
{
    struct Case {
        const char* what;
        BattleView v;
        Action::Kind kind;
        // -1 is left, 1 is right, and 0 on an attack means shoot without turning. For
        // Action::Switch in later tests the same field holds a slot index.
        int direction;
    };
    BattleView facingAway = view(400, {zombie(700)});
    facingAway.facing = -1;
    // From x 400 a zombie at 520 is 120 away and makes him retreat, while one at 700 is 300 away
    // and gets shot. With zombies at 800 and 200 the gaps are 400 and 200, so he turns left. At x
    // 100 the gap to 220 is again 120, but there is too little room behind him to walk.
    const Case cases[] = {
        {"a zombie about to strike, room behind: back off", view(400, {zombie(520)}), Action::Walk, -1},
        {"one in gun range: shoot where he faces", view(400, {zombie(700)}), Action::Attack, 0},
        {"facing away: turn first", facingAway, Action::Attack, 1},
        {"the nearest of two sides", view(400, {zombie(800), zombie(200)}), Action::Attack, -1},
        {"the wall behind: stand and shoot", view(100, {zombie(220)}), Action::Attack, 0},
        {"zombies on both sides close: shoot", view(400, {zombie(520), zombie(280)}), Action::Attack, 0},
    };
    for (const Case& c : cases) {
        // A fresh memory for each case, since decide remembers moves that failed and would carry
        // them into the next one.
        Memory m;
        const Action a = decide(c.v, m);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.direction, c.direction) << c.what;
    }
}

TEST(AutoplayPolicy, ABackingOffThatGoesNowhereIsNotTriedAgain)
{
    Memory m;
    // The same view is passed each time, so heroX stays 400 and the second call can tell that the
    // walk had no effect.
    const BattleView v = view(400, {zombie(520)});
    ASSERT_EQ(decide(v, m).kind, Action::Walk);
    // The hero did not move (a wall, a stun): he fights instead.
    EXPECT_EQ(decide(v, m).kind, Action::Attack);
    EXPECT_EQ(decide(v, m).kind, Action::Attack);
}

TEST(AutoplayPolicy, AnEmptyGunTakesASpareThenGoldButNotOverAndOver)
{
    BattleView v = view(400, {zombie(700)});
    v.magazineEmpty = true;
    // Weapon 2 is the sword and sits in slot 1, weapon 1 is a gun in slot 2. Both are loaded, so
    // taking the first loaded spare would give 1 instead of 2.
    v.slots = {{0, true}, {2, true}, {1, true}, {0, false}};
    Memory m;
    Action a = decide(v, m);
    EXPECT_EQ(a.kind, Action::Switch);
    EXPECT_EQ(a.direction, 2) << "a loaded gun before the sword";
    EXPECT_GT(a.frames, 24) << "longer than the switch's double-press lock";
    // The game refused it (the weapon did not change): no second press for a while.
    a = decide(v, m);
    EXPECT_EQ(a.kind, Action::Reload);
    // The view still shows an empty magazine and the old weapon, so both presses look refused. For
    // 40 more decisions the memory has to hold them back.
    for (int i = 0; i < 40; ++i) {
        const Action next = decide(v, m);
        EXPECT_NE(next.kind, Action::Reload) << "a refused reload pressed again at step " << i;
        EXPECT_NE(next.kind, Action::Switch) << "a refused switch pressed again at step " << i;
    }

    // With no other loaded slot there is nothing to switch to, so the reload comes at once.
    BattleView alone = view(400, {zombie(700)});
    alone.magazineEmpty = true;
    Memory fresh;
    EXPECT_EQ(decide(alone, fresh).kind, Action::Reload);
}

TEST(AutoplayPolicy, ACrowdAtArmsLengthGetsTheSwordAndAThinnedOneTheGun)
{
    BattleView crowd = view(400, {zombie(500), zombie(520), zombie(540)});
    crowd.slots = {{0, true}, {2, true}, {0, false}, {0, false}};
    Memory m;
    Action a = decide(crowd, m);
    ASSERT_EQ(a.kind, Action::Switch);
    EXPECT_EQ(a.direction, 1);

    BattleView later = view(400, {zombie(800)});
    later.weaponId = 2;
    later.slots = {{2, true}, {0, true}, {0, false}, {0, false}};
    // New memory, so the switch asked for above doesn't count as a refused one here.
    Memory after;
    a = decide(later, after);
    EXPECT_EQ(a.kind, Action::Switch);
    EXPECT_EQ(a.direction, 1);
}

TEST(AutoplayPolicy, TheTaskSetsTheWayWhenNothingThreatens)
{
    struct Case {
        const char* what;
        int type;
        int parameter0;
        double hostageX;
        int direction;
    };
    const Case cases[] = {
        {"distance to the right", 10, 12000, 0, 1},
        {"distance to the left", 10, -16000, 0, -1},
        {"a hostage behind", 11, 3, 150, -1},
    };
    for (const Case& c : cases) {
        BattleView v = view(480, {});
        v.taskType = c.type;
        v.taskParameter0 = c.parameter0;
        // The hostage exists just for task 11, where 150 lies left of the hero at 480. For task 10
        // the sign of parameter0 gives the way.
        v.hasHostage = c.type == 11;
        v.hostageX = c.hostageX;
        Memory m;
        const Action a = decide(v, m);
        EXPECT_EQ(a.kind, Action::Walk) << c.what;
        EXPECT_EQ(a.direction, c.direction) << c.what;
    }
}

TEST(AutoplayPolicy, ADemolitionChargeInHandSearchesTheMapBothWays)
{
    BattleView v = view(480, {});
    v.taskType = 9;
    v.hasNpc = true;
    v.bombCharges = 1;
    Memory m;
    EXPECT_EQ(decide(v, m).direction, 1);
    // The map stops scrolling at its end: the search turns round.
    int direction = 1;
    // Neither the hero nor the map moves between calls, which is how the end of the map looks to
    // the bot. The loop stops at the first turn and allows up to 20 decisions, so the exact
    // patience of the search isn't pinned.
    for (int i = 0; i < 20 && direction == 1; ++i)
        direction = decide(v, m).direction;
    EXPECT_EQ(direction, -1);

    BattleView bomb = view(480, {});
    bomb.taskType = 9;
    bomb.items = {{21, 200, true}};
    Memory m2;
    EXPECT_EQ(decide(bomb, m2).direction, -1) << "a bomb on the ground is picked up";
}

TEST(AutoplayPolicy, ReadsWhatTheBattleStateShows)
{
    rapidjson::Document d;
    d.Parse(R"({"heroX": 300, "heroFacing": -1, "heroLife": 900, "heroMaxLife": 1200, "weaponId": 1,
                "heroDying": false, "readyDone": true, "mapLayerX": -40,
                "hud": {"reloadButton": true, "skillCharged": true, "gold": 12, "slotCursor": 0, "notice": "",
                        "slots": [{"weaponId": 1, "loaded": true}, {"weaponId": 2, "loaded": true}]},
                "enemies": [{"kind": 0, "x": 500, "life": 50, "isAttack": true, "isDead": false, "appearing": false, "box": false},
                            {"kind": 0, "x": 320, "life": 0, "isDead": true, "appearing": false, "box": false},
                            {"kind": 3, "x": 330, "life": 90, "isDead": false, "appearing": true, "box": false},
                            {"kind": 901, "x": 700, "life": 1, "isDead": false, "appearing": false, "box": true}],
                "items": [{"type": 21, "x": 250, "landed": true}],
                "task": {"type": 9, "parameter0": 3},
                "npc": {"x": 420, "settingBomb": true, "charges": 2},
                "hostage": {"x": 90, "allRescued": true}})");
    ASSERT_FALSE(d.HasParseError());
    BattleView v;
    ASSERT_TRUE(readBattleView(d, v));
    EXPECT_EQ(v.heroX, 300);
    EXPECT_EQ(v.facing, -1);
    EXPECT_EQ(v.life, 900);
    EXPECT_EQ(v.weaponId, 1);
    // The JSON has no field for an empty magazine; the visible reload button stands for it.
    EXPECT_TRUE(v.magazineEmpty);
    EXPECT_TRUE(v.skillCharged);
    ASSERT_EQ(v.slots.size(), 2u);
    EXPECT_EQ(v.slots[1].weaponId, 2);
    // The dead and the ones still coming out of the ground are not there to shoot.
    ASSERT_EQ(v.enemies.size(), 2u);
    EXPECT_TRUE(v.enemies[0].attacking);
    // Index 1 is the fourth enemy of the JSON, because the second and third were dropped. Boxes
    // stay in the list.
    EXPECT_TRUE(v.enemies[1].box);
    ASSERT_EQ(v.items.size(), 1u);
    EXPECT_EQ(v.taskType, 9);
    EXPECT_TRUE(v.npcSettingBomb);
    EXPECT_EQ(v.bombCharges, 2);
    EXPECT_FALSE(v.hasHostage) << "all rescued: nobody to walk to";

    rapidjson::Document empty;
    empty.Parse("[]");
    EXPECT_FALSE(readBattleView(empty, v));
}
