/*
 * Supplies wall time in milliseconds and steady time in seconds, from the system clocks or from
 * virtual counters that move only when told to.
 */
#include "zge/Clock.h"

#include <chrono>
#include <cmath>

namespace zge {

namespace {
bool g_virtual = false;
// Kept as double so that 1000/60 ms steps do not drift.
double g_virtualMs = 0.0;
double g_virtualSteady = 0.0;
} // namespace

int64_t Clock::nowMs()
{
    // A sum of 49.9999999 would otherwise be floored to 49 instead of 50.
    if (g_virtual)
        return static_cast<int64_t>(std::floor(g_virtualMs + 1e-6)); // absorb 1000/60 rounding
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::steadySeconds()
{
    if (g_virtual)
        return g_virtualSteady / 1000.0;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::useVirtual(int64_t wallMs)
{
    g_virtual = true;
    g_virtualMs = static_cast<double>(wallMs);
}

void Clock::useReal() { g_virtual = false; }

bool Clock::isVirtual() { return g_virtual; }

void Clock::advanceMs(double ms)
{
    g_virtualMs += ms;
    // Steady time must not run backwards, so a negative step changes wall time only.
    if (ms > 0)
        g_virtualSteady += ms;
}

void Clock::setMs(int64_t wallMs) { g_virtualMs = static_cast<double>(wallMs); }

} // namespace zge
