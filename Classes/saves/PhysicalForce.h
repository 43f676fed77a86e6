#ifndef ZOMBIE_PHYSICALFORCE_H
#define ZOMBIE_PHYSICALFORCE_H

// The energy clock: up to PHYSICAL_FORCE_MAX points, one more every PHYSICAL_FORCE_INTERVAL_MS while
// a screen runs the tick, and the offline catch-up at the first cover entry of a process. The values
// live in the globals of GameData.h and are saved with savePhysicalData().
// Instants are millisecondNow() values; a negative difference between two of them (the clock set
// back, or more than 24.8 days away) counts as a long absence: energy full, interval restarted now.

#include <cstdint>
#include <string>

/// First cover entry of the process: the interval starts now; the stored energy (if any) gains the
/// points of the time away, the partial interval carries over; no file means full energy. Saves.
void initPhysicalForceOnFirstEntry();

/// Whether initPhysicalForceOnFirstEntry() has run in this process.
bool isPhysicalForceInitialised();

/// The per-frame tick of every full-screen screen: one point when an interval has run out (the tick
/// also runs at full energy, which only restarts the interval).
void physicalForceTick();

/// Adds `delta` points (negative to spend), kept within 0..PHYSICAL_FORCE_MAX, and saves.
bool changePhysicalForce(int delta);

/// Milliseconds until the next point as the display shows them, within 0..PHYSICAL_FORCE_INTERVAL_MS.
int32_t physicalForceRemainingMs();

/// Milliseconds from now until the next point, within 0..PHYSICAL_FORCE_INTERVAL_MS (0 at full energy).
int32_t physicalForceNextPointMs();

/// "MAX" at full energy, else the time to the next point as minutes, ':' and two-digit seconds.
std::string physicalForceDisplayText();

/// Back to the process-start state (tests).
void resetPhysicalForceClock();

#endif
