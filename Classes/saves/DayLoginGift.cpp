/*
 * Decides which login gift is due and books its claim, both on the shared dayLoginGiftKeep. Call
 * decideTodayLoginGiftDay first: it loads the record, and claimDayLoginGift does not check whether
 * a gift is due before it pays, marks the day and saves.
 */
#include "saves/DayLoginGift.h"

#include "saves/GameData.h"
#include "data/MetaGameData.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Log.h"

#include <cstring>

int decideTodayLoginGiftDay()
{
    if (!readDayLoginGiftData()) {
        std::memset(&dayLoginGiftKeep, 0, sizeof dayLoginGiftKeep);
        return 1;
    }
    // A signed 32-bit count of milliseconds covers about 24.8 days.
    int32_t elapsed = elapsedMs(millisecondNow(), dayLoginGiftKeep.lastClaimTime);
    // A negative span would hide the gift for weeks: treat it as a broken streak.
    int days = elapsed < 0 ? 2 : MobileQD_getDayFromSeconds(elapsed / 1000);
    if (days == 0)
        return 0;
    if (days >= 2) {
        std::memset(&dayLoginGiftKeep, 0, sizeof dayLoginGiftKeep);
        return 1;
    }
    // Once day 7 has been claimed it is offered again, whatever the earlier flags say.
    if (dayLoginGiftKeep.claimed[DAY_LOGIN_GIFT_DAYS - 1] != 0)
        return DAY_LOGIN_GIFT_DAYS;
    // Offers the first unclaimed day: with days 1 and 2 claimed, day 3.
    for (int d = 1; d <= DAY_LOGIN_GIFT_DAYS; ++d) {
        if (dayLoginGiftKeep.claimed[d - 1] == 0)
            return d;
    }
    return DAY_LOGIN_GIFT_DAYS;
}

bool claimDayLoginGift(int day, int type, int id, int amount)
{
    if (day < 1 || day > DAY_LOGIN_GIFT_DAYS) {
        zge::logError("gift: no day %d in the 7-day cycle", day);
        return false;
    }
    // The target is found before anything changes, so an unknown reward leaves the day unclaimed.
    int32_t* target = nullptr;
    if (type == 0 && id == 0)
        target = &gameHistoryData.goldMoney;
    else if (type == 0 && id == 1)
        target = &gameHistoryData.blueDiamond;
    else if (type == 1 && id >= 0 && id <= 2)
        target = gameHistoryMaterial(8 - id);  // copper 8, silver 7, gold material 6
    if (!target) {
        zge::logError("gift: unknown reward type %d id %d for day %d; nothing granted", type, id, day);
        return false;
    }
    // Added in 64 bits and capped: 2147483000 plus 1000 is stored as 2147483647.
    int64_t sum = int64_t{*target} + amount;
    *target = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    dayLoginGiftKeep.lastClaimTime = millisecondNow();
    dayLoginGiftKeep.claimed[day - 1] = 1;
    // Both saves run before the results are joined, so a failed first save does not skip the
    // second.
    bool giftSaved = saveDayLoginGiftData();
    bool mainSaved = saveGameData();
    return giftSaved && mainSaved;
}

bool claimDayLoginGift(int day)
{
    if (day < 1 || day > DAY_LOGIN_GIFT_COUNT) {
        zge::logError("gift: no day %d in the 7-day cycle", day);
        return false;
    }
    const DayLoginGift& reward = dayLoginGift[day - 1];
    return claimDayLoginGift(day, reward.rewardType, reward.rewardItemId, reward.rewardNum);
}
