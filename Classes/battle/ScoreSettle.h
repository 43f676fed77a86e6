#ifndef ZOMBIE_SCORESETTLE_H
#define ZOMBIE_SCORESETTLE_H

// What a won level is worth: the level's statistics, the gold and star rules, and the payment of a
// settlement into the saved record.

#include <cstdint>

/// The statistics of the level being played (20 bytes); zeroed when a battle scene is made.
struct ScoreSettleIndex {
    int32_t levelKills;      // enemies removed after their death
    int32_t levelMaxCombo;   // the largest combo of this level
    int32_t levelSpawnCount; // enemies the generator brought
    int32_t reserved[2];
};
static_assert(sizeof(ScoreSettleIndex) == 20, "level statistics layout");
extern ScoreSettleIndex scoreSettleIndex;

/// Gold of a first win: max(0, kills + 5 x combo - 50).
int getGoldMoney(int levelKills, int levelMaxCombo);
/// Gold of a repeated win: max(0, 5 x kills + 5 x combo - 250).
int getShowGateGoldMoney(int levelKills, int levelMaxCombo);
/// 3 stars at the level's combo, 2 at half of it, else 1: a won level never earns 0.
int getStarLevel(int levelMaxCombo, float maxComboSetValue);

/// What one settlement paid.
struct SettlementPayment {
    int gold = 0; // G, the gold of the kills and the combo (without the first-win reward)
    int stars = 1;
    bool firstWin = false; // the level was not passed before (never in the special mode)
};

/// The level record of `level` as it stands before the settlement: passed or not. The special mode,
/// and any index without a level record, counts as not passed.
bool settlementPassedBefore(int level, bool special);

/// Pays this level's statistics into gameHistoryData (gold, diamonds, stars, the level record, the
/// first win's rewards, earned gold) as a settlement does, and reports the analytics bonuses. It does
/// not save.
SettlementPayment payLevelSettlement(int level, bool special, int levelKills, int levelMaxCombo);

#endif
