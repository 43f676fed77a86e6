#ifndef ZOMBIE_TIMETOOLS_H
#define ZOMBIE_TIMETOOLS_H

#include <cstdint>

/// Wall clock in milliseconds as a 32-bit signed value. It wraps about every 49.7 days and changes
/// sign every 24.8 days, so compare instants only through elapsedMs().
int32_t millisecondNow();

/// `now - then` taken modulo 2^32: correct across the wrap for spans under 24.8 days.
inline int32_t elapsedMs(int32_t now, int32_t then)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

/// Whole days (86400 s) in `seconds`; 0 for a negative value.
int MobileQD_getDayFromSeconds(long seconds);

#endif
