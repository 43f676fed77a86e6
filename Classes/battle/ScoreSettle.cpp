/*
 * Works out what a won level pays and enters it into the saved record in memory. The gold rule
 * depends on whether the level was passed before, so that is read first and the record is changed
 * afterwards. A caller that wants the result kept on disk must save it.
 */
#include "battle/ScoreSettle.h"

#include "data/TollGateData.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"

#include <algorithm>

ScoreSettleIndex scoreSettleIndex = {};

namespace {
// A material id; the table index is found by subtracting MATERIAL_ID_FIRST.
constexpr int kCopperMaterial = 8;
constexpr int kBonusSpecial = 3, kBonusLevel = 2, kBonusFirstDiamonds = 7;
} // namespace

int getGoldMoney(int levelKills, int levelMaxCombo) { return std::max(0, levelKills + 5 * levelMaxCombo - 50); }

int getShowGateGoldMoney(int levelKills, int levelMaxCombo)
{
    // For 100 kills and a combo of 10 this gives 500 + 50 - 250 = 300, where a first win gives 100
    // + 50 - 50 = 100. For 40 kills it gives 0 against 40.
    return std::max(0, 5 * levelKills + 5 * levelMaxCombo - 250);
}

int getStarLevel(int levelMaxCombo, float maxComboSetValue)
{
    // With a set value of 30, a combo of 30 earns 3 stars, 15 earns 2 and 14 earns 1.
    const float combo = static_cast<float>(levelMaxCombo);
    if (combo >= maxComboSetValue)
        return 3;
    if (combo >= maxComboSetValue * 0.5f)
        return 2;
    return 1;
}

bool settlementPassedBefore(int level, bool special)
{
    // The special mode's index (999) has no level record to look at.
    if (special || level < 0 || level >= GATE_COUNT)
        return false;
    return gameHistoryData.gateData[level].passed != 0;
}

SettlementPayment payLevelSettlement(int level, bool special, int levelKills, int levelMaxCombo)
{
    SettlementPayment pay;
    // Read before the record is touched, since the first-win branch sets `passed`.
    const bool passedBefore = settlementPassedBefore(level, special);
    pay.gold = passedBefore ? getShowGateGoldMoney(levelKills, levelMaxCombo) : getGoldMoney(levelKills, levelMaxCombo);
    pay.stars = getStarLevel(levelMaxCombo, gateGeneralData.maxComboSetValue);
    UmengInterface* analytics = UmengInterface::getInstance();
    // Without a level record only the gold is paid; the stars are returned but not added to the
    // total.
    if (special || level < 0 || level >= GATE_COUNT) {
        gameHistoryData.goldMoney += pay.gold;
        analytics->bonus(pay.gold, kBonusSpecial);
    } else {
        _gateHistoryData& gate = gameHistoryData.gateData[level];
        gate.lastGold = pay.gold;
        if (passedBefore) {
            // Only the improvement counts: a best of 1 followed by 3 adds 2 to the total.
            if (pay.stars > gate.bestStars) {
                gameHistoryData.totalStars += pay.stars - gate.bestStars;
                gate.bestStars = pay.stars;
            }
            gameHistoryData.goldMoney += pay.gold;
            analytics->bonus(pay.gold, kBonusLevel);
        } else {
            pay.firstWin = true;
            gate.firstClearDiamonds = gateGeneralData.rewardBlueDiamond;
            gate.bestStars = pay.stars;
            gate.passed = 1;
            gameHistoryData.goldMoney += pay.gold + gateGeneralData.rewardGoldMeney;
            gameHistoryData.blueDiamond += gateGeneralData.rewardBlueDiamond;
            gameHistoryData.totalStars += pay.stars;
            gameHistoryData.maxCombo = levelMaxCombo;
            if (level == 1)
                gameHistoryData.materialCount[kCopperMaterial - MATERIAL_ID_FIRST] += 2;
            analytics->bonus(pay.gold + gateGeneralData.rewardGoldMeney, kBonusLevel);
            analytics->bonus(gateGeneralData.rewardBlueDiamond, kBonusFirstDiamonds);
        }
    }
    // The first-win reward is left out here, as it is from pay.gold.
    gameHistoryData.earnedGold += pay.gold;
    return pay;
}
