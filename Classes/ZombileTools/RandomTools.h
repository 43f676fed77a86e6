#ifndef ZOMBIE_RANDOMTOOLS_H
#define ZOMBIE_RANDOMTOOLS_H

// The game's random numbers. Everything random in the game comes from one 48-bit generator of the
// lrand48 family, so a run started with the same seed (the harness's --seed N) repeats exactly; the
// counter-style Rand() keeps its own process-wide seed, which starts at 0.

#include <cstdint>

/// Seeds the shared generator the way srand48 does.
void QD_srand(long seed);
/// Next number of the shared generator, 0 .. 2^31 - 1 (lrand48).
long QD_lrand();
/// Seeds from the wall clock, as the battle map does for every battle, unless a seed is pinned; then
/// the pinned seed is used again so that every battle of a pinned run repeats.
void QD_srandFromTime();
/// Pins the seed for the whole run (harness --seed N) and seeds now.
void QD_pinRandomSeed(long seed);
/// Whether a seed is pinned, and which.
bool QD_isRandomSeedPinned(long* seed = nullptr);
/// Harness hooks: the script command `seed N` (pins N from that line on) and the state field
/// "random" with the pinned seed and Rand's seed.
void registerRandomHarnessHooks();
/// Back to unpinned, with the generator in its process-start state and Rand's seed at 0 (tests).
void QD_resetRandom();

/// a + (next number mod (b - a)), a value in [a, b); a when b <= a.
int RandomInt(int a, int b);
/// a + (b - a) x (next number & 0x7FFF) / 32767: from a to b, both ends included.
float RandomFloat(float a, float b);
/// A uniform number in [0, 1].
float RandomFloat();

/// The game's own counter-hash: a number in [0, b) from the process-wide seed, which it advances.
/// 0, with the seed untouched, when b <= 0; 0 when b is a multiple of 65536 (the modulus is b mod 65536).
int Rand(int a, int b);
/// Rand's process-wide seed (harness state and tests).
int32_t QD_getRandSeed();
void QD_setRandSeed(int32_t seed);

/// a + 1 when a + 1 <= b, else -1 (the next index of a bounded counter).
int readRecursive(int a, int b);

#endif
