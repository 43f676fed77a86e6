#include "ZombileTools/RandomTools.h"

#include "zge/Clock.h"

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask48 = (1ULL << 48) - 1;
constexpr uint64_t kInitialState = 0x1234ABCD330EULL; // lrand48's state before any seeding

uint64_t g_state = kInitialState;
bool g_pinned = false;
long g_pinnedSeed = 0;
int32_t g_randSeed = 0;

} // namespace

void QD_srand(long seed)
{
    g_state = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330E) & kMask48;
}

long QD_lrand()
{
    g_state = (kMultiplier * g_state + kIncrement) & kMask48;
    return static_cast<long>(g_state >> 17);
}

void QD_srandFromTime()
{
    if (g_pinned)
        QD_srand(g_pinnedSeed);
    else
        QD_srand(static_cast<long>(zge::Clock::nowMs() / 1000));
}

void QD_pinRandomSeed(long seed)
{
    g_pinned = true;
    g_pinnedSeed = seed;
    QD_srand(seed);
    g_randSeed = 0;
}

bool QD_isRandomSeedPinned(long* seed)
{
    if (seed)
        *seed = g_pinnedSeed;
    return g_pinned;
}

void QD_resetRandom()
{
    g_pinned = false;
    g_pinnedSeed = 0;
    g_state = kInitialState;
    g_randSeed = 0;
}

int RandomInt(int a, int b)
{
    // b <= a would be a modulo by zero or by a negative span.
    if (b <= a)
        return a;
    const int64_t span = static_cast<int64_t>(b) - a;
    return static_cast<int>(a + QD_lrand() % span);
}

float RandomFloat(float a, float b)
{
    return a + (b - a) * (static_cast<float>(QD_lrand() & 0x7FFF) / 32767.f);
}

float RandomFloat() { return RandomFloat(0.f, 1.f); }

int Rand(int a, int b)
{
    if (b <= 0)
        return 0;
    // Unsigned arithmetic for the sums and the shift by 3 (8s and 17a overflow an int); the right
    // shifts stay arithmetic on the signed values, as the formula was written for them.
    const uint32_t s = static_cast<uint32_t>(g_randSeed);
    const uint32_t next = static_cast<uint32_t>(g_randSeed >> 3) + (s << 3) + static_cast<uint32_t>(a >> 4) +
                          17u * static_cast<uint32_t>(a) + static_cast<uint32_t>(a / b);
    g_randSeed = static_cast<int32_t>(next);
    const uint32_t modulus = static_cast<uint32_t>(b) % 65536u;
    if (modulus == 0)
        return 0;
    return static_cast<int>((next & 0x07FFFFFFu) % modulus);
}

int32_t QD_getRandSeed() { return g_randSeed; }
void QD_setRandSeed(int32_t seed) { g_randSeed = seed; }

int readRecursive(int a, int b)
{
    return static_cast<int64_t>(a) + 1 <= b ? a + 1 : -1;
}
