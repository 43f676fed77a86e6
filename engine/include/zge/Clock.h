#ifndef ZGE_CLOCK_H
#define ZGE_CLOCK_H

#include <cstdint>

namespace zge {

/// The one time source of the program. By default it reads the real wall clock; tests and the
/// headless harness switch it to a virtual clock that only moves when told to.
class Clock {
public:
    /// Wall-clock milliseconds since the epoch, in 64 bits (never wraps).
    static int64_t nowMs();
    /// Monotonic seconds for frame timing; in virtual mode it follows the virtual wall clock.
    static double steadySeconds();

    /// Switches to the virtual clock, set to `wallMs`.
    static void useVirtual(int64_t wallMs);
    /// Back to the real clock.
    static void useReal();
    static bool isVirtual();

    /// Virtual mode only: move the clock forward (or back, for a negative value).
    static void advanceMs(double ms);
    /// Virtual mode only: set the wall clock to an absolute value.
    static void setMs(int64_t wallMs);
};

} // namespace zge

#endif
