/*
 * Energy is derived from clock spans, not from counted frames. The first-entry call must come
 * first: it turns the time away into points, places the interval start and unlocks saving. After
 * that the tick and the spending call change the shared globals and save each change, while the
 * remaining-time functions only read them.
 */
#include "saves/PhysicalForce.h"

#include "saves/GameData.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Log.h"

#include <algorithm>

namespace {
bool g_initialised = false;

int32_t clampEnergy(int64_t e) { return static_cast<int32_t>(std::clamp<int64_t>(e, 0, PHYSICAL_FORCE_MAX)); }

// In 64 bits: a span of -2^31 (a start saved far from now) must not overflow the subtraction.
int32_t remainingOfInterval(int32_t spent)
{
    // A negative span would give more than one interval, so it is capped: -5000 spent yields
    // 1200000, not 1205000.
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{PHYSICAL_FORCE_INTERVAL_MS} - spent, 0, PHYSICAL_FORCE_INTERVAL_MS));
}
} // namespace

void initPhysicalForceOnFirstEntry()
{
    int32_t now = millisecondNow();
    physicalForceStartTime = now;
    if (readPhysicalData()) {
        int32_t elapsed = elapsedMs(now, physicalForceLastExitTime);
        if (elapsed < 0) {
            zge::log(zge::LogLevel::Info, "energy: clock went back or a very long absence; energy refilled");
            physicalForce = PHYSICAL_FORCE_MAX;
        } else {
            physicalForce = clampEnergy(int64_t{physicalForce} + elapsed / PHYSICAL_FORCE_INTERVAL_MS);
            // 50 minutes away gives 2 points and starts the interval 10 minutes before now.
            // Unsigned subtraction lets the instant wrap without signed overflow.
            physicalForceStartTime = static_cast<int32_t>(static_cast<uint32_t>(now) -
                                                          static_cast<uint32_t>(elapsed % PHYSICAL_FORCE_INTERVAL_MS));
        }
    } else {
        physicalForce = PHYSICAL_FORCE_MAX;
    }
    physicalForceNowCountTime = now;
    // Must precede the save below, which refuses until this flag is set.
    setPhysicalDataLoaded(true);
    g_initialised = true;
    savePhysicalData();
}

bool isPhysicalForceInitialised() { return g_initialised; }

void physicalForceTick()
{
    int32_t now = millisecondNow();
    physicalForceNowCountTime = now;
    int32_t elapsed = elapsedMs(now, physicalForceStartTime);
    if (elapsed >= 0 && elapsed < PHYSICAL_FORCE_INTERVAL_MS)
        return;
    // A negative span is the clock set back or a wrapped absence: count it as a long one.
    physicalForce = elapsed < 0 ? PHYSICAL_FORCE_MAX : clampEnergy(int64_t{physicalForce} + 1);
    physicalForceStartTime = now;
    savePhysicalData();
}

// Overspending stops at 0 and the result reports only the save, so callers must check the balance
// first. The running interval is not restarted.
bool changePhysicalForce(int delta)
{
    physicalForce = clampEnergy(int64_t{physicalForce} + delta);
    return savePhysicalData();
}

int32_t physicalForceRemainingMs()
{
    // Uses the last tick's clock reading, so the value stands still between ticks.
    return remainingOfInterval(elapsedMs(physicalForceNowCountTime, physicalForceStartTime));
}

int32_t physicalForceNextPointMs()
{
    if (physicalForce >= PHYSICAL_FORCE_MAX)
        return 0;
    return remainingOfInterval(elapsedMs(millisecondNow(), physicalForceStartTime));
}

std::string physicalForceDisplayText()
{
    if (physicalForce >= PHYSICAL_FORCE_MAX)
        return "MAX";
    int32_t remaining = physicalForceRemainingMs();
    int minutes = remaining / 60000;
    // 65000 ms gives 1 and 5, shown as "1:05".
    int seconds = remaining % 60000 / 1000;
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void resetPhysicalForceClock()
{
    g_initialised = false;
    setPhysicalDataLoaded(false);
}
