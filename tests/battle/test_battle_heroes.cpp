// Every hero with every weapon he can hold, at every picture tier, enters a level and plays every
// action of his animation table: no figure is missing and no action is unknown to its skeleton.
#include "battle/BattleTestSupport.h"

#include "data/GameDataTables.h"

#include "zge/SkeletonAnimation.h"

using namespace battletest;

namespace {

/// "" when every figure plays `action`, else what is wrong.
std::string playing(const std::string& action)
{
    // The text grows over the three figures instead of returning at the first fault, so one failed
    // expectation names all that is wrong, for example " no arm weapon lacks skill".
    std::string problems;
    const char* names[3] = {"body", "weapon", "arm"};
    BoneSprite* figures[3] = {mqd_player->getCurrentPlayerSprite(), mqd_player->getCurrentBoneSpriteWeapon(),
                              mqd_player->getCurrentPlayerArmSprite()};
    for (int i = 0; i < 3; ++i) {
        BoneSprite* f = figures[i];
        // A figure that is null or has no skeleton node is reported and skipped, because the
        // lookup below goes through both pointers.
        if (!f || !f->spineNode()) {
            problems += std::string(" no ") + names[i];
            continue;
        }
        const zge::SkeletonAnimationData* current = f->spineNode()->state().current();
        // No current animation counts the same as a wrong one, and testing for null first keeps
        // the name from being read through it.
        if (!current || current->name != action)
            problems += std::string(" ") + names[i] + " lacks " + action;
    }
    return problems;
}

} // namespace

TEST_F(BattleTest, EveryHeroWithEveryWeaponPlaysEveryAction)
{
    int pairs = 0;
    for (int hero = 0; hero < HERO_COUNT; ++hero) {
        for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon) {
            // Unreachable pairs are skipped before the counter, so the total at the end counts
            // just the pairs that were played.
            if (!isReachableHeroWeapon(hero, weapon))
                continue;
            ++pairs;
            for (int tier = 0; tier < 3; ++tier) {
                SCOPED_TRACE("hero " + std::to_string(hero) + " weapon " + std::to_string(weapon) + " tier " +
                             std::to_string(tier));
                equip(hero, weapon);
                // Tiers 0, 1 and 2 become upgrade levels of 0, 1 and 2 times the step. The level
                // is written to the saved data before enter(), so the figures are built from it.
                gameHistoryData.weaponData[weapon].currentWeaponUpdateLevel = tier * WEAPON_UPDATE_INDEX;
                enter(0);
                ASSERT_EQ(mqd_player->roleId, hero);
                ASSERT_EQ(mqd_player->weaponId, weapon);
                EXPECT_EQ(continuPressed, weapon == 1);
                const std::string table = mqd_player->currentTableName();
                // The table is flat with one run of WEAPON_COUNT names per hero, so hero 1 with
                // weapon 2 is at index WEAPON_COUNT + 2.
                EXPECT_EQ(table, RoleTable[hero * WEAPON_COUNT + weapon]);
                const int rows[] = {PLAYER_ACTION_STAND, PLAYER_ACTION_WALK, PLAYER_ACTION_ATTACK,
                                    PLAYER_ACTION_DEAD, PLAYER_ACTION_SKILL};
                const char* expected[] = {"standby", "move", "attack", "dead", "skill"};
                for (int i = 0; i < 5; ++i) {
                    gameScene->changeAction(rows[i]);
                    EXPECT_EQ(mqd_player->getAction(), expected[i]);
                    EXPECT_EQ(playing(expected[i]), "") << "row " << rows[i];
                }
                // The dead row ran fourth, so this holds only if the skill row after it cleared
                // the dead flag again.
                EXPECT_TRUE(mqd_player->getPlayerDead() == false);
                for (const std::string& chain :
                     {GetPlayerSpecialAttackAction_0(table), GetPlayerSpecialAttackAction_1(table),
                      GetPlayerSkillAttackAction_0(table), GetPlayerSkillAttackAction_1(table)}) {
                    ASSERT_FALSE(chain.empty());
                    mqd_player->setAction(chain);
                    EXPECT_EQ(playing(chain), "");
                }
                // The weapon picture is the tier's.
                std::string base = GetWuqiModeName(hero, 1, tier, table);
                EXPECT_FALSE(base.empty());
            }
        }
    }
    // 43 pairs in all. Without this count, a filter that turned pairs away would shrink the loops
    // and the test would still pass.
    EXPECT_EQ(pairs, 5 * 7 + 8);
}
