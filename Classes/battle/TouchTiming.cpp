/*
 * Answers tap questions for the battle's buttons from remembered presses in file-level state, each
 * a flag with a millisecond stamp. A completed pair clears its press, so a third quick tap starts
 * a new pair. Switch presses and attack taps are stored apart, so one cannot complete the other.
 */
#include "battle/TouchTiming.h"

#include "ZombileTools/TimeTools.h"

namespace {

struct Press {
    bool has = false;
    int32_t at = 0;
};

Press g_switchPress;
Press g_attackTap;
bool g_threeStored = false;
int g_threeValue = 0;

/// Milliseconds since a remembered press; a negative span (the clock set back) counts as long ago.
bool within(const Press& p, int32_t now, int ms)
{
    if (!p.has)
        return false;
    int32_t e = elapsedMs(now, p.at);
    return e >= 0 && e < ms;
}

} // namespace

bool pen_in_rect_1(int x, int y, int left, int top, int right, int bottom)
{
    return left < x && x < right && top < y && y < bottom;
}

bool is_move_in_rect(const zge::Vec2& a, const zge::Vec2& b)
{
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx > 5 || dx < -5 || dy > 5 || dy < -5;
}

bool isDoubleTouch()
{
    const int32_t now = millisecondNow();
    // Presses at 0, 300 and 500 ms answer false, true, false: the second clears the store, so the
    // third counts as a first press again.
    if (!within(g_switchPress, now, 400)) {
        g_switchPress = {true, now};
        return false;
    }
    g_switchPress = Press();
    return true;
}

bool isTouchDoubleAttack(int ms)
{
    const int32_t now = millisecondNow();
    if (within(g_attackTap, now, ms)) {
        g_attackTap = Press();
        return true;
    }
    g_attackTap = {true, now};
    return false;
}

bool isTouchThreeAttack(int value)
{
    if (!g_threeStored) {
        g_threeStored = true;
        g_threeValue = value;
    }
    return true;
}

void resetTouchTiming()
{
    g_switchPress = Press();
    g_attackTap = Press();
    g_threeStored = false;
    g_threeValue = 0;
}
