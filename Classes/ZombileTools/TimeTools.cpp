#include "ZombileTools/TimeTools.h"

#include "zge/Clock.h"

int32_t millisecondNow()
{
    // Computed in 64 bits and wrapped, never overflowed.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(zge::Clock::nowMs())));
}

int MobileQD_getDayFromSeconds(long seconds)
{
    return seconds < 0 ? 0 : static_cast<int>(seconds / 86400);
}
