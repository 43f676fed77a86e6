// Every level, five minutes of game time with the hero standing at his start: the zombies that come
// are the kinds its tables name (or the ones those call up), the first bundle of each rule arrives,
// and nothing raises a configuration error, an error line or a message box.
#include "battle/BattleTestSupport.h"

#include "battle/Enemy.h"
#include "battle/EnemyGenerator.h"
#include "data/ELuna.h"
#include "data/EnemyData.h"

#include "zge/Log.h"
#include "zge/MessageBox.h"

#include <set>
#include <string>
#include <vector>

namespace {

class EveryLevel : public battletest::BattleTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        zge::setLogSink(nullptr);
        BattleTest::TearDown();
    }
};

/// Kinds of every bundle of the rule of `type`, and the kind of its first bundle.
std::set<int> tableKinds(EnemyGenerator& g, int type, int& first)
{
    std::set<int> kinds;
    _ENEMY_ATTR attr{};
    const int waves = g.getTotalWave(gateGeneralData.waveRuleName, gateGeneralData.waveTimeRuleName, type);
    for (int w = 1; w <= waves; ++w)
        for (int b = 1, n = g.getNextBundleMax(w, type); b <= n; ++b) {
            g.updateEnemyLuaData(&attr, w, b, type);
            kinds.insert(attr.enemyId);
            if (w == 1 && b == 1)
                first = attr.enemyId;
        }
    return kinds;
}

TEST_P(EveryLevel, FiveMinutesBringTheKindsOfItsTables)
{
    const int level = GetParam();
    std::vector<std::string> errors;
    zge::setLogSink([&](zge::LogLevel l, const std::string& line) {
        if (l == zge::LogLevel::Error)
            errors.push_back(line);
    });
    zge::clearMessageBoxHistory();
    std::set<int> seen;
    try {
        enter(level);
        waitReady();
        for (int f = 0; f < 5 * 60 * 60; ++f) {
            frames(1);
            for (size_t i = 0; i < map()->enemyArray.size(); ++i)
                seen.insert(map()->enemyArray[i]->personZombieId());
        }
    } catch (const ELuna::AssertFail& e) {
        FAIL() << "level " << level << ": " << e.what();
    }
    auto* g = dynamic_cast<EnemyGenerator*>(map()->getEnemyGenerator());
    ASSERT_NE(g, nullptr);
    std::set<int> named;
    std::vector<int> firsts;
    for (int type : {GENERATOR_WAVE, GENERATOR_TIME}) {
        if (!(type == GENERATOR_WAVE ? g->getIsWaveRuleOpen() : g->getIsTimeRuleOpen()))
            continue;
        int first = -1;
        std::set<int> kinds = tableKinds(*g, type, first);
        named.insert(kinds.begin(), kinds.end());
        firsts.push_back(first);
    }
    // Barriers, and the zombies that lady and armor zombies call.
    named.insert(1000);
    if (seen.count(ZOMBILE_ID_LADY))
        named.insert(ZOMBILE_ID_UP);
    if (seen.count(ZOMBILE_ID_ARMOR) || seen.count(ZOMBILE_ID_ARMOR_01))
        named.insert(ZOMBILE_ID_DOG);
    if (seen.count(ZOMBILE_ID_ARMOR_01))
        named.insert(ZOMBILE_ID_PRISONER);
    for (int kind : seen)
        EXPECT_TRUE(named.count(kind)) << "level " << level << " brought kind " << kind;
    for (int kind : firsts)
        EXPECT_TRUE(seen.count(kind)) << "level " << level << " never brought its first kind " << kind;
    EXPECT_TRUE(errors.empty()) << "level " << level << ": " << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(zge::messageBoxHistory().empty()) << "level " << level;
}

std::vector<int> allLevels()
{
    std::vector<int> levels;
    for (int i = 0; i < 30; ++i)
        levels.push_back(i);
    levels.push_back(999);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(allLevels()));

} // namespace
