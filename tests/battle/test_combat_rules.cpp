// The fight's arithmetic on its own: what a hit takes off a zombie, what a blow or a blast takes off
// the hero, the ranged weapons' hit areas, the skill kinds and the life bars' fill.
#include "battle/Bullet.h"
#include "battle/CombatRules.h"
#include "data/HeroWeaponData.h"
#include "data/PlayerRecord.h"

#include <gtest/gtest.h>

#include <cmath>

// Calls the combat formulas directly, with no scene, hero or frames, and compares them with worked
// numbers. The damage cases run from tables, and the others are single calls picked at the edges:
// a value below the floor, a facing of zero, a maximum of nothing. The random roll is passed in as
// an argument, so lucky strikes come out the same on each run. The skill kind is the exception to
// plain arguments: it is read from the shared player record, which its test changes and puts back.
TEST(CombatRules, DirectHitDamageBySkillKind)
{
    struct Case {
        const char* what;
        int attack;
        float item;
        bool skill;
        int type;
        // The skill's first parameter, read according to the kind: an amount added to the attack
        // (1), a fixed damage (2 and 4), or the chance of a lucky strike (0).
        float p0;
        // The damage of a lucky strike. It replaces the attack and is not added to it: 30 with 999
        // gives 999.
        int p1;
        // Lucky when it is no greater than the chance: 0.25 against 0.25 strikes, 0.26 does not.
        float roll;
        int damage;
        bool lucky;
    } cases[] = {
        {"attack 30 and the power item 5.5", 30, 5.5f, false, 0, 0, 0, 1, 35, false},
        {"the skill adds its parameter", 30, 5.5f, true, 1, 4.9f, 0, 1, 40, false},
        {"the stick's skill hits for its fixed value", 30, 5.5f, true, 2, 77.8f, 0, 1, 77, false},
        {"skill kinds 3 and 4 likewise", 500, 0, true, 4, 12, 0, 1, 12, false},
        {"a lucky strike", 30, 0, true, 0, 0.25f, 999, 0.25f, 999, true},
        {"an unlucky one is plain", 30, 0, true, 0, 0.25f, 999, 0.26f, 30, false},
        {"other kinds are plain", 30, 0, true, 5, 50, 50, 0, 30, false},
        {"defence above attack heals", -20, 0, false, 0, 0, 0, 1, -20, false},
    };
    for (const Case& c : cases) {
        // The fraction is cut once, after all the parts are added: 30 + 5.5 + 4.9 = 40.4 gives 40,
        // where cutting part by part would give 39. A negative attack passes through unchanged,
        // and so raises the zombie's life.
        const DirectHit hit = directHitDamage(c.attack, c.item, c.skill, c.type, c.p0, c.p1, c.roll);
        EXPECT_EQ(hit.damage, c.damage) << c.what;
        EXPECT_EQ(hit.lucky, c.lucky) << c.what;
    }
    // Rockets, grenades and the laser do the base value: no item, no skill.
    EXPECT_EQ(baseAttackValue(20, 5, 15, 10), 30);
    // The first three values are added and the last is taken off: 0 + 0 + 5 - 30 = -25. There is
    // no floor here, unlike the blows on the hero.
    EXPECT_EQ(baseAttackValue(0, 0, 5, 30), -25);
}

TEST(CombatRules, TheHeroLosesAtLeastTenToABlowAndFiveToABlast)
{
    // 100 - 30.5 = 69.5, cut to 69. The floor applies to any smaller result, not just to negative
    // ones: 20 - 15 = 5 still becomes 10.
    EXPECT_EQ(heroBlowDamage(100, 30.5f), 69);
    EXPECT_EQ(heroBlowDamage(20, 15), 10); // below his defence: still 10
    EXPECT_EQ(heroBlowDamage(5, 50), 10);
    EXPECT_EQ(heroBlastDamage(100, 30.5f), 69);
    EXPECT_EQ(heroBlastDamage(30, 30), 5);
    EXPECT_EQ(heroBlastDamage(5, 50), 5);
    // Both conditions are needed: kind 5 with the flag off gives no shield, nor does kind 4 with
    // it on.
    EXPECT_TRUE(heroShielded(5, true));
    EXPECT_FALSE(heroShielded(5, false));
    EXPECT_FALSE(heroShielded(4, true));
}

TEST(CombatRules, TheHerosLifeStopsAtZero)
{
    struct Case {
        int life, damage, after;
    } cases[] = {
        {100, 30, 70},  {100, 100, 0}, {36, 48, 0}, // the killing blow takes what is left
        {0, 10, 0},     {-12, 48, 0},               // a fallen hero goes no lower
        {100, -5, 100},                             // no damage heals
    };
    for (const Case& c : cases)
        EXPECT_EQ(heroLifeAfterHit(c.life, c.damage), c.after) << c.life << " - " << c.damage;
}

TEST(CombatRules, GrenadeAndLaserAreasForBothFacings)
{
    EXPECT_EQ(grenadeExplosionX(1000, 1), 1230);
    // The two sides are not mirror images: 230 is added facing right, but 380 is taken off facing
    // left.
    EXPECT_EQ(grenadeExplosionX(1000, -1), 620);
    EXPECT_EQ(grenadeExplosionX(1000, 0), 0);
    const zge::Rect right = laserHitRect(zge::Vec2(500, 195), 1, 960);
    EXPECT_EQ(right.origin.x, 560);
    EXPECT_EQ(right.size.width, 960);
    EXPECT_EQ(right.size.height, 100);
    // Facing left the near edge lies 120 from the start, at 500 - 120 = 380, and the width of 960
    // runs on from there to -580. Facing right the gap is just 60.
    const zge::Rect left = laserHitRect(zge::Vec2(500, 195), -1, 960);
    EXPECT_EQ(left.origin.x, -580); // from -580 to 380
    EXPECT_EQ(left.origin.x + left.size.width, 380);
    EXPECT_EQ(left.origin.y, 195);
    EXPECT_EQ(laserHitRect(zge::Vec2(500, 195), 0, 960).size.width, 0);
}

TEST(CombatRules, SkillKindOfEachSpecialWeapon)
{
    // Indexed by weapon number. The kind equals the number except for 2 and 4, which change
    // places; the -1 below falls to kind 8.
    const int expected[] = {0, 1, 4, 3, 2, 5, 6, 7, 8};
    PlayerRecord& r = currentPlayerRecord();
    // The record is shared with other code, so the old weapon is kept and restored at the end. The
    // checks are EXPECT and not ASSERT, which would leave the test early and skip the restoring.
    const int saved = r.playerSpecialWeaponID;
    for (int w = 0; w <= 8; ++w) {
        r.playerSpecialWeaponID = w;
        EXPECT_EQ(obtainCurrentSkillType(), expected[w]) << "weapon " << w;
    }
    r.playerSpecialWeaponID = -1;
    EXPECT_EQ(obtainCurrentSkillType(), 8);
    r.playerSpecialWeaponID = saved;
}

TEST(CombatRules, LifeBarsNeverDivideByNothing)
{
    EXPECT_FLOAT_EQ(lifeRatio(50, 200), 0.25f);
    EXPECT_FLOAT_EQ(lifeRatio(50, 0), 0);
    EXPECT_FLOAT_EQ(lifeRatio(50, -10), 0);
    EXPECT_FLOAT_EQ(lifeRatio(-5, 100), 0);
    EXPECT_FLOAT_EQ(lifeRatio(300, 100), 1);
    // NaN needs a case of its own: comparisons with it are false, so a plain clamp to 0 and 1
    // could let it through to the bar.
    EXPECT_FLOAT_EQ(lifeRatio(NAN, 100), 0);
}

TEST(CombatRules, GrenadeExplosionTakesTheUpgradeStage)
{
    // The second argument sets the stage: 0 and 9 give the plain file, 10 and 19 the lv2 one, and
    // 20 the lv3 one.
    EXPECT_EQ(grenadeExplosionSkeleton(0, 9), "spineAnimate/lion_generade_boom.json");
    EXPECT_EQ(grenadeExplosionSkeleton(2, 10), "spineAnimate/rambo_generade_boom_lv2.json");
    EXPECT_EQ(grenadeExplosionSkeleton(4, 20), "spineAnimate/cammy_generade_boom_lv3.json");
    EXPECT_EQ(grenadeExplosionSkeleton(5, 19), "spineAnimate/tyant_generade_boom_lv2.json");
    EXPECT_EQ(grenadeExplosionSkeleton(1, 0), "spineAnimate/lion_generade_boom.json"); // no grenade of her own
}
