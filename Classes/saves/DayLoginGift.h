#ifndef ZOMBIE_DAYLOGINGIFT_H
#define ZOMBIE_DAYLOGINGIFT_H

// The daily login gift's day rule and its claim, on the record dayLoginGiftKeep (GameData.h).
// The reward table itself (type, id, amount per day) belongs to the data readers.

#include <cstdint>

/// Reads the gift file and decides today's gift: 0 when none is due (less than a day since the last
/// claim), else the day 1..7 to offer. A broken streak (two days or more, or a negative span: the clock
/// set back or a very long absence) or a missing file clears the record in memory and offers day 1.
int decideTodayLoginGiftDay();

/// Grants day `day`'s reward (type 0: id 0 gold, 1 diamonds; type 1: id 0 copper, 1 silver, 2 gold
/// material), records the claim now and saves the gift file and the main file. False when `day` is
/// not 1..7, the reward kind is unknown (nothing granted) or a save failed.
bool claimDayLoginGift(int day, int type, int id, int amount);
/// The same with the reward of `day` in the reward table (dayLoginGift, filled by initDayLoginGiftStruct).
bool claimDayLoginGift(int day);

#endif
