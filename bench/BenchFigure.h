// The one line every bench ends with, so that a figure and its goal can be read (and grepped) the
// same way everywhere:
//   figure NAME: median M UNIT (min m, N runs) goal <= G UNIT ok|over
// The verdict uses the median: these machines are shared, and the min only shows what a quiet
// moment gives.
#ifndef ZOMBIE_BENCH_FIGURE_H
#define ZOMBIE_BENCH_FIGURE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

/// Prints the figure line; returns whether the median meets the goal (at most `goal`, or at least
/// it when `higherIsBetter`).
inline bool printFigure(const char* name, const std::vector<double>& samples, const char* unit, double goal,
                        bool higherIsBetter = false)
{
    const double med = median(samples);
    const double best = higherIsBetter ? *std::max_element(samples.begin(), samples.end()) : minimum(samples);
    const bool ok = higherIsBetter ? med >= goal : med <= goal;
    std::printf("figure %s: median %.4g %s (%s %.4g, %zu runs) goal %s %.4g %s %s\n", name, med, unit,
                higherIsBetter ? "max" : "min", best, samples.size(), higherIsBetter ? ">=" : "<=", goal, unit,
                ok ? "ok" : "over");
    std::fflush(stdout);
    return ok;
}

/// Wall time of `fn` in seconds.
template <class F>
double secondsOf(F&& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// A ratio measured with its two sides taken in turn, round by round, so that a busy moment of the
/// machine weighs on both alike: each round times `perRound` calls of each side (the order swapped
/// every round) and gives one ratio a / b.
template <class A, class B>
std::vector<double> interleavedRatios(int rounds, int perRound, A&& a, B&& b)
{
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double ta = 0, tb = 0;
        for (int i = 0; i < perRound; ++i) {
            if ((r + i) % 2) {
                ta += secondsOf(a);
                tb += secondsOf(b);
            } else {
                tb += secondsOf(b);
                ta += secondsOf(a);
            }
        }
        if (tb > 0)
            ratios.push_back(ta / tb);
    }
    return ratios;
}

} // namespace bench

#endif
