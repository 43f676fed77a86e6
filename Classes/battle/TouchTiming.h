#ifndef ZOMBIE_TOUCHTIMING_H
#define ZOMBIE_TOUCHTIMING_H

// Tap timing of the battle's buttons and the small hit tests of its touch handlers. Every stored press
// keeps a separate "there was a press" flag: the clock is a wrapping 32-bit value, so no instant can
// stand for "never".

#include "zge/Types.h"

/// left < x < right and top < y < bottom (strict).
bool pen_in_rect_1(int x, int y, int left, int top, int right, int bottom);
/// The points differ by more than 5 in x or in y.
bool is_move_in_rect(const zge::Vec2& a, const zge::Vec2& b);

/// A switch press: false (and remembered) when it is the first or at least 400 ms after the last
/// remembered one; true, forgetting it, when it comes sooner.
bool isDoubleTouch();
/// An attack tap: true (forgetting the first) when it comes less than `ms` after a remembered tap;
/// otherwise it is remembered and the answer is false.
bool isTouchDoubleAttack(int ms);
/// Stores `value` on its first call only; always true.
bool isTouchThreeAttack(int value);

/// Back to the process-start state (tests).
void resetTouchTiming();

#endif
