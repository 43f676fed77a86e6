/*
 * Fills convex polygons of three to eight points with a solid colour or an affinely mapped
 * picture, straight into 32-bit pixels in memory. A polygon is cut into rows, each row becomes a
 * span with 16.16 texel coordinates, and the span goes to a loop picked by blend, tint and
 * clamping, with SSE2 or AVX2 versions for the untinted alpha blend. Polygons can be drawn at
 * once, or collected in a queue that keeps their surfaces alive and later draws them in horizontal
 * bands on a shared set of threads. The bands share no rows, so threads filling one target write
 * without locks, and each band goes through the items in the order they were added.
 */
#include "render/SoftwareRaster.h"

#include <SDL.h>

#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attribute and __builtin_cpu_supports used below are GCC and Clang extensions, hence
// the compiler test as well as the processor test.
#define ZGE_RASTER_AVX2 1
#endif

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zge {
namespace raster {

namespace {

// x / 255 for x up to 255 * 255, exact, on two 8-bit lanes at once (bits 0-7 and 16-23).
inline uint32_t div255Lanes(uint32_t x)
{
    // The added 128 rounds to nearest: 127 gives 0 and 128 gives 1. A lane peaks at 65025 + 128 +
    // 254 = 65407, below 65536, so the low lane never carries into the high one.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// A factor of 255 returns the channel unchanged, so an all-white m is the identity; drawSpan
// relies on this to skip tinting.
inline uint32_t modulate(uint32_t s, uint32_t m)
{
    // Each channel has its own factor, so the lanes are done one by one.
    uint32_t rb = (div255(((s >> 16) & 0xFF) * ((m >> 16) & 0xFF)) << 16) | div255((s & 0xFF) * (m & 0xFF));
    uint32_t g = div255(((s >> 8) & 0xFF) * ((m >> 8) & 0xFF)) << 8;
    uint32_t a = div255((s >> 24) * (m >> 24)) << 24;
    return a | rb | g;
}

// The blends SDL's software renderer applies, so both renderers agree on what a picture looks like.
template <Blend B>
inline void put(uint32_t& d, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (B == Blend::Copy) {
        d = s;
    } else if (B == Blend::Alpha) {
        if (a == 0)
            return;
        if (a == 255) {
            d = s;
            return;
        }
        // The weights a and ia add up to 255, which keeps each sum within the 255 * 255 that
        // div255Lanes accepts. Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF has a =
        // 128 and ia = 127, and gives 0xFF80007F.
        const uint32_t ia = 255 - a;
        uint32_t rb = div255Lanes((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
        uint32_t g = div255(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia) << 8;
        uint32_t da = d >> 24;
        uint32_t oa = a + div255(da * ia);
        d = (oa << 24) | rb | g;
    } else if (B == Blend::Add) {
        if (a == 0)
            return;
        uint32_t srb = div255Lanes((s & 0x00FF00FFu) * a);
        uint32_t sg = div255(((s >> 8) & 0xFF) * a);
        // Red and blue are added apart because a packed sum could carry from one channel into the
        // next before the cap at 255. The target's alpha stays as it was.
        uint32_t r = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + (srb >> 16));
        uint32_t g = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + sg);
        uint32_t b = std::min<uint32_t>(255, (d & 0xFF) + (srb & 0xFF));
        d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    } else {
        // Here the source's alpha has no influence, and the target keeps its own.
        uint32_t r = div255(((d >> 16) & 0xFF) * ((s >> 16) & 0xFF));
        uint32_t g = div255(((d >> 8) & 0xFF) * ((s >> 8) & 0xFF));
        uint32_t b = div255((d & 0xFF) * (s & 0xFF));
        d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

#if defined(__SSE2__)
// Four pixels blended at once, the same arithmetic as put<Blend::Alpha>.
inline void blend4(uint32_t* d, __m128i s)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);
    // Runs of fully clear or fully opaque pixels are common in pictures; both shortcuts skip the
    // arithmetic, and the clear one does not even touch the target.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
        return;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        return;
    }
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // The source's own alpha weighs 255, so the result's alpha is a + da (1 - a).
    const __m128i src = _mm_or_si128(s, _mm_set1_epi32(int(0xFF000000u)));
    // Spreads each pixel's alpha over its four 16-bit channels: 0x00000080 becomes 0x00800080, and
    // the unpacking below doubles that to 64 bits.
    const __m128i a16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i alo = _mm_unpacklo_epi32(a16, a16), ahi = _mm_unpackhi_epi32(a16, a16);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    // The weighted sum plus rounding peaks at 65407, so it fits an unsigned 16-bit lane. The
    // shifts must be logical ones, since sums above 32767 would count as negative in an arithmetic
    // shift.
    auto mix = [&](__m128i sv, __m128i dv, __m128i a) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, _mm_sub_epi16(full, a)));
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = mix(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), alo);
    const __m128i hi = mix(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), ahi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
}
#endif

// std::floor and std::ceil are library calls without SSE4.1; the pixel loops' values are small.
inline int ceilInt(float x)
{
    // Keeps huge coordinates within what an int can hold, as converting a float out of range is
    // undefined.
    x = std::clamp(x, -1e9f, 1e9f);
    const int i = int(x);
    // The conversion cuts toward zero, so only a value above its cut needs one more: 2.3 becomes 2
    // and then 3, while -2.3 becomes -2 and stays.
    return i + (float(i) < x);
}

inline int64_t floorInt64(float x)
{
    x = std::clamp(x, -1e15f, 1e15f);
    const int64_t i = int64_t(x);
    // The mirror case of ceilInt: -0.5 is cut to 0, which is greater, so the result is -1. A plain
    // cut would put texel coordinates just left of the picture into its column 0.
    return i - (float(i) > x);
}

#if defined(ZGE_RASTER_AVX2)
// Eight pixels at once where the processor has AVX2 (checked when the program runs), texels fetched
// by one gather; the same arithmetic as put<Blend::Alpha>. Returns how many pixels it drew.
__attribute__((target("avx2"))) inline __m256i mix8(__m256i sv, __m256i dv, __m256i a)
{
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(sv, a),
                                 _mm256_mullo_epi16(dv, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline void blend8(uint32_t* d, __m256i s)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
        return;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
        return;
    }
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i src = _mm256_or_si256(s, _mm256_set1_epi32(int(0xFF000000u)));
    const __m256i a16 = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    const __m256i alo = _mm256_unpacklo_epi32(a16, a16), ahi = _mm256_unpackhi_epi32(a16, a16);
    // Unpacking and packing both work within each 128-bit half, so the pack undoes the unpack and
    // the eight pixels come out in their old order.
    const __m256i lo = mix8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), alo);
    const __m256i hi = mix8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), ahi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
}

// Handles whole groups of eight only. The returned count is a multiple of eight, and the caller
// must draw the rest from there.
__attribute__((target("avx2"))) int blendRowAvx2(uint32_t* d, int count, const uint32_t* from)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
        blend8(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    return i;
}

// Coordinates are cut to 32 bits here, so the caller must have checked wide32 first, and all
// texels of the span must lie inside the picture, as nothing is clamped.
__attribute__((target("avx2"))) int blendGatheredAvx2(uint32_t* d, int count, const uint32_t* pixels, int stride,
                                                      int64_t u, int64_t v, int64_t du, int64_t dv)
{
    const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k starts at u + k * du, so the eight lanes hold neighbouring target pixels and later
    // advance together by eight steps.
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)), _mm256_mullo_epi32(k, _mm256_set1_epi32(int32_t(du))));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)), _mm256_mullo_epi32(k, _mm256_set1_epi32(int32_t(dv))));
    const __m256i u8 = _mm256_set1_epi32(int32_t(8 * du)), v8 = _mm256_set1_epi32(int32_t(8 * dv));
    const __m256i st = _mm256_set1_epi32(stride);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // The arithmetic shift drops the 16 fraction bits; row * stride + column is then an index
        // in pixels, which the gather scales by 4 bytes.
        const __m256i idx =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, 16), st), _mm256_srai_epi32(us, 16));
        blend8(d + i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), idx, 4));
        us = _mm256_add_epi32(us, u8);
        vs = _mm256_add_epi32(vs, v8);
    }
    return i;
}

bool hasAvx2()
{
    // A local static, so the processor is asked once and later calls read the stored answer.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// A run of neighbouring pixels in one target row. The count is at least 1 when drawSpan receives
// it, because fillRows drops empty rows.
struct Span {
    uint32_t* dst;
    int count;
    int64_t u, v, du, dv; // 16.16 texel coordinates at the first pixel centre, and their steps
};

// The eight-lane loops keep texel coordinates in 32 bits: pictures and steps of a sane size.
inline bool wide32(const Source& src, const Span& s)
{
    // A step below 2^24 is under 256 texels per pixel, so eight steps stay below 2^27. The 32000
    // bound keeps a coordinate at or below 32000 * 65536 = 2097152000, just under 2^31, and the
    // last test does the same for the texel index.
    const int64_t limit = int64_t(1) << 24;
    return src.x1 < 32000 && src.y1 < 32000 && s.du < limit && s.du > -limit && s.dv < limit && s.dv > -limit &&
           int64_t(src.y1) * src.stride < (int64_t(1) << 30);
}

// The template flags are settled at compile time, so the pixel loops carry no tests for them. With
// Clamp false the caller guarantees that all texels read lie inside the source's part; drawSpan
// works that out.
template <Blend B, bool Tint, bool Clamp>
void texturedSpan(const Span& s, const Source& src, uint32_t color)
{
    int64_t u = s.u, v = s.v;
    // The upper limit is the last fixed-point value still inside: with x1 = 64 it is 4194303, and
    // shifting by 16 gives column 63.
    const int64_t ulo = int64_t(src.x0) << 16, uhi = (int64_t(src.x1) << 16) - 1;
    const int64_t vlo = int64_t(src.y0) << 16, vhi = (int64_t(src.y1) << 16) - 1;
    if (!Clamp && s.dv == 0) {
        // Upright pictures: one texture row per target row.
        const uint32_t* row = src.pixels + (v >> 16) * src.stride;
        int i = 0;
#if defined(__SSE2__)
        if (B == Blend::Alpha && !Tint) {
#if defined(ZGE_RASTER_AVX2)
            // A step of exactly one texel means the source pixels lie side by side, so a plain
            // load replaces the slower gather.
            if (s.du == 65536 && hasAvx2())
                i = blendRowAvx2(s.dst, s.count, row + (u >> 16));
            else if (hasAvx2() && wide32(src, s))
                i = blendGatheredAvx2(s.dst, s.count, src.pixels, src.stride, u, v, s.du, 0);
            // Brings u level with the pixels already drawn. If no AVX2 loop ran, i is 0 and u
            // stays put.
            u += int64_t(i) * s.du;
#endif
            if (s.du == 65536) {
                // Unscaled: a plain blit of the texture row (indexed from the span's start).
                const uint32_t* from = row + (s.u >> 16);
                for (; i + 4 <= s.count; i += 4)
                    blend4(s.dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
                for (; i < s.count; ++i)
                    put<B>(s.dst[i], from[i]);
                return;
            }
            // _mm_set_epi32 takes the highest lane first, so the texels are listed from the fourth
            // pixel back to the first.
            for (; i + 4 <= s.count; i += 4, u += 4 * s.du)
                blend4(s.dst + i, _mm_set_epi32(int(row[(u + 3 * s.du) >> 16]), int(row[(u + 2 * s.du) >> 16]),
                                                int(row[(u + s.du) >> 16]), int(row[u >> 16])));
        }
#endif
        // Finishes the up to three pixels left by the four-wide loop, or draws the whole span for
        // the other blends and for tinted pictures.
        for (; i < s.count; ++i, u += s.du) {
            uint32_t t = row[u >> 16];
            if (Tint)
                t = modulate(t, color);
            put<B>(s.dst[i], t);
        }
        return;
    }
    int i = 0;
#if defined(ZGE_RASTER_AVX2)
    if (B == Blend::Alpha && !Tint && !Clamp && hasAvx2() && wide32(src, s)) {
        i = blendGatheredAvx2(s.dst, s.count, src.pixels, src.stride, u, v, s.du, s.dv);
        // Both coordinates must follow i, or the loops below would repeat texels from the span's
        // start.
        u += int64_t(i) * s.du;
        v += int64_t(i) * s.dv;
    }
#endif
#if defined(__SSE2__)
    if (B == Blend::Alpha && !Tint && !Clamp) {
        const uint32_t* p = src.pixels;
        const int64_t st = src.stride;
        for (; i + 4 <= s.count; i += 4, u += 4 * s.du, v += 4 * s.dv)
            blend4(s.dst + i, _mm_set_epi32(int(p[((v + 3 * s.dv) >> 16) * st + ((u + 3 * s.du) >> 16)]),
                                            int(p[((v + 2 * s.dv) >> 16) * st + ((u + 2 * s.du) >> 16)]),
                                            int(p[((v + s.dv) >> 16) * st + ((u + s.du) >> 16)]),
                                            int(p[(v >> 16) * st + (u >> 16)])));
    }
#endif
    // Takes the leftovers of the wide loops, and whole spans when tinted, clamped or blended
    // another way.
    for (; i < s.count; ++i, u += s.du, v += s.dv) {
        int64_t cu = u, cv = v;
        // Holding the coordinates at the limits repeats the border texel instead of reading a
        // neighbouring part of the same picture.
        if (Clamp) {
            cu = std::clamp(cu, ulo, uhi);
            cv = std::clamp(cv, vlo, vhi);
        }
        uint32_t t = src.pixels[(cv >> 16) * src.stride + (cu >> 16)];
        if (Tint)
            t = modulate(t, color);
        put<B>(s.dst[i], t);
    }
}

template <Blend B>
void solidSpan(uint32_t* dst, int count, uint32_t color)
{
    // An opaque alpha blend stores the source as it is, so it can share the plain fill.
    if (B == Blend::Copy || (B == Blend::Alpha && (color >> 24) == 255)) {
        std::fill(dst, dst + count, color);
        return;
    }
    for (int i = 0; i < count; ++i)
        put<B>(dst[i], color);
}

// Decides which pixels of a span may be read without clamping and splits the span accordingly, so
// the fast loops serve as much of it as possible. A null source means a solid colour.
template <Blend B>
void drawSpan(const Span& s, const Source* src, uint32_t color)
{
    if (!src) {
        solidSpan<B>(s.dst, s.count, color);
        return;
    }
    const bool tint = color != 0xFFFFFFFFu;
    // Coordinates change linearly, so if the first and last pixel lie inside the part, those
    // between do too.
    const int64_t uEnd = s.u + s.du * (s.count - 1), vEnd = s.v + s.dv * (s.count - 1);
    if (std::min(s.u, uEnd) >= (int64_t(src->x0) << 16) && std::max(s.u, uEnd) < (int64_t(src->x1) << 16) &&
        std::min(s.v, vEnd) >= (int64_t(src->y0) << 16) && std::max(s.v, vEnd) < (int64_t(src->y1) << 16)) {
        tint ? texturedSpan<B, true, false>(s, *src, color) : texturedSpan<B, false, false>(s, *src, color);
        return;
    }
    // Rounding at the polygon's edges may step a texel or two outside the picture's part: only those
    // pixels at the ends of the span go through the clamping loop.
    int first = 0, last = s.count; // [first, last) reads only inside
    // Narrows [first, last) to the pixels whose coordinate on one axis lies within [lo, hi]. It
    // runs once for each axis, and the range left satisfies both.
    auto limit = [&](int64_t start, int64_t step, int64_t lo, int64_t hi) {
        if (step == 0) {
            // Without a step the whole span shares one coordinate: it is either all inside,
            // leaving the range alone, or all outside, which empties it.
            if (start < lo || start > hi)
                last = first;
            return;
        }
        // start + i * step within [lo, hi]
        int64_t a = step > 0 ? lo - start : hi - start, b = step > 0 ? hi - start : lo - start;
        // A falling coordinate is mirrored into a rising one, so that the divisions below work on
        // a positive step.
        if (step < 0) {
            a = -a;
            b = -b;
            step = -step;
        }
        // Rounded up, to the first pixel that has reached the limit. With start -100000, step
        // 65536 and lo 0, this is (100000 + 65535) / 65536 = 2: pixel 1 is still at -34464, pixel
        // 2 is at 31072.
        const int64_t from = a <= 0 ? 0 : (a + step - 1) / step;
        const int64_t to = b < 0 ? -1 : b / step;
        first = int(std::max<int64_t>(first, from));
        last = int(std::min<int64_t>(last, to + 1));
    };
    limit(s.u, s.du, int64_t(src->x0) << 16, (int64_t(src->x1) << 16) - 1);
    limit(s.v, s.dv, int64_t(src->y0) << 16, (int64_t(src->y1) << 16) - 1);
    // With no pixel inside, both ends go to 0 and the last branch below draws the whole span
    // clamped.
    if (first >= last) {
        first = 0;
        last = 0;
    }
    // A piece must shift its target pointer and both coordinates by the same number of pixels, or
    // the picture would jump at the seam.
    auto part = [&](int from, int to) {
        Span p = s;
        p.dst += from;
        p.count = to - from;
        p.u += s.du * from;
        p.v += s.dv * from;
        return p;
    };
    if (first > 0)
        tint ? texturedSpan<B, true, true>(part(0, first), *src, color)
             : texturedSpan<B, false, true>(part(0, first), *src, color);
    if (last > first)
        tint ? texturedSpan<B, true, false>(part(first, last), *src, color)
             : texturedSpan<B, false, false>(part(first, last), *src, color);
    if (last < s.count) {
        const int from = std::max(first, last);
        tint ? texturedSpan<B, true, true>(part(from, s.count), *src, color)
             : texturedSpan<B, false, true>(part(from, s.count), *src, color);
    }
}

// Draws rows yFirst to yEnd - 1, which fillPolygon has already cut to the target. Only the columns
// are cut here.
template <Blend B>
void fillRows(const Target& t, const Point* pts, int count, const Source* src, const Mapping& m, uint32_t color,
              int yFirst, int yEnd)
{
    struct Edge {
        float y0, y1, x0, slope;
    };
    const float toFixed = 65536.f;
    // The steps are the same for all rows, since the mapping is affine. A picture drawn at twice
    // its size has ux = 0.5, a step of 32768.
    const int64_t du = src ? int64_t(std::lround(m.ux * toFixed)) : 0,
                  dv = src ? int64_t(std::lround(m.vx * toFixed)) : 0;
    auto spanAt = [&](int y, int xs, int xe) {
        Span s;
        s.dst = t.pixels + size_t(y) * size_t(t.stride) + size_t(xs);
        s.count = xe - xs;
        s.u = s.v = 0;
        if (src) {
            // The mapping is taken at the pixel's centre and afresh for each row, so step rounding
            // adds up only along one row, never down the polygon.
            const float xc = float(xs) + 0.5f, yc = float(y) + 0.5f;
            s.u = floorInt64((m.ux * xc + m.uy * yc + m.u0) * toFixed);
            s.v = floorInt64((m.vx * xc + m.vy * yc + m.v0) * toFixed);
        }
        s.du = du;
        s.dv = dv;
        drawSpan<B>(s, src, color);
    };
    // Exact comparison is intended: both orders of the corners are accepted, and anything slightly
    // turned goes through the edge walk below.
    if (count == 4 &&
        ((pts[0].y == pts[1].y && pts[1].x == pts[2].x && pts[2].y == pts[3].y && pts[3].x == pts[0].x) ||
         (pts[0].x == pts[1].x && pts[1].y == pts[2].y && pts[2].x == pts[3].x && pts[3].y == pts[0].y))) {
        // An upright rectangle, most of what is drawn: every row spans the same pixels.
        const float l = std::min(pts[0].x, pts[2].x), r = std::max(pts[0].x, pts[2].x);
        // A pixel belongs to the rectangle when its centre lies in [l, r). From l = 10.5 to r =
        // 20.5 this covers columns 10 to 19, and a neighbour starting at 20.5 takes column 20, so
        // shared edges leave neither gap nor overlap.
        const int xs = std::max(t.x0, ceilInt(l - 0.5f)), xe = std::min(t.x1, ceilInt(r - 0.5f));
        if (xs < xe)
            for (int y = yFirst; y < yEnd; ++y)
                spanAt(y, xs, xe);
        return;
    }
    // Room for eight edges matches the limit of eight points that fillPolygon enforces.
    Edge edges[8];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Point a = pts[i], b = pts[(i + 1) % count];
        // A level edge crosses no row of centres in a useful way, and its slope would divide by
        // zero.
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        edges[n++] = Edge{a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    for (int y = yFirst; y < yEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            // The lower end is excluded, so a corner where one edge ends and the next begins is
            // counted for one of them only.
            if (yc < e.y0 || yc >= e.y1)
                continue;
            float x = e.x0 + (yc - e.y0) * e.slope;
            // Only the outermost crossings are kept, so the outline must be convex; a notch in it
            // would be filled over.
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        // If no edge crosses the row, xl is still plus infinity and xr minus infinity, and the
        // test fails.
        if (!(xl <= xr))
            continue;
        const int xs = std::max(t.x0, ceilInt(xl - 0.5f));
        const int xe = std::min(t.x1, ceilInt(xr - 0.5f));
        if (xs < xe)
            spanAt(y, xs, xe);
    }
}

} // namespace

// Finds the affine map from target to texture that takes three points to their texture points.
// Returns false, leaving out untouched, when the points lie almost on one line.
bool solveMapping(const Point p[3], const Point t[3], Mapping& out)
{
    // Target = p0 + a (p1 - p0) + b (p2 - p0); the texture point is the same mix of t.
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const float det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-6f)
        return false;
    // a = (e2y (x - p0x) - e2x (y - p0y)) / det, b = (-e1y (x - p0x) + e1x (y - p0y)) / det
    const float ax = e2y / det, ay = -e2x / det, bx = -e1y / det, by = e1x / det;
    const float a0 = -(ax * p[0].x + ay * p[0].y), b0 = -(bx * p[0].x + by * p[0].y);
    const float du1 = t[1].x - t[0].x, du2 = t[2].x - t[0].x, dv1 = t[1].y - t[0].y, dv2 = t[2].y - t[0].y;
    // Taking (0,0), (100,0), (0,50) to (0,0), (200,0), (0,50) gives det = 5000, ax = 0.01 and bx =
    // 0, so ux = 2: two texels per pixel.
    out.ux = du1 * ax + du2 * bx;
    out.uy = du1 * ay + du2 * by;
    out.u0 = t[0].x + du1 * a0 + du2 * b0;
    out.vx = dv1 * ax + dv2 * bx;
    out.vy = dv1 * ay + dv2 * by;
    out.v0 = t[0].y + dv1 * a0 + dv2 * b0;
    return true;
}

void fillPolygon(const Target& target, const Point* pts, int count, const Source* source, const Mapping& map,
                 uint32_t color, Blend blend)
{
    if (count < 3 || count > 8 || !target.pixels)
        return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    // Whatever lies wholly outside the window (or the scissor) costs only this test.
    if (!(maxX > float(target.x0) && minX < float(target.x1) && maxY > float(target.y0) && minY < float(target.y1)))
        return;
    // The first row whose centre is at or below the top edge: minY = 3.2 gives row 3, centre 3.5.
    // The end is found the same way and left out, so stacked polygons do not share a row.
    const int yFirst = std::max(target.y0, int(std::ceil(minY - 0.5f)));
    const int yEnd = std::min(target.y1, int(std::ceil(maxY - 0.5f)));
    if (yFirst >= yEnd)
        return;
    if (source && (source->x0 >= source->x1 || source->y0 >= source->y1))
        return;
    // The blend is chosen once per polygon, and from here on it is a template argument.
    switch (blend) {
    case Blend::Alpha: fillRows<Blend::Alpha>(target, pts, count, source, map, color, yFirst, yEnd); break;
    case Blend::Add: fillRows<Blend::Add>(target, pts, count, source, map, color, yFirst, yEnd); break;
    case Blend::Modulate: fillRows<Blend::Modulate>(target, pts, count, source, map, color, yFirst, yEnd); break;
    case Blend::Copy: fillRows<Blend::Copy>(target, pts, count, source, map, color, yFirst, yEnd); break;
    }
}

namespace {

// A few threads that fill bands of one picture at a time; the caller's thread takes a band too.
class BandWorkers {
public:
    static BandWorkers& instance()
    {
        static BandWorkers workers;
        return workers;
    }

    // Counts the caller too, as it works on bands itself.
    int threads() const { return int(m_threads.size()) + 1; }

    /// Calls job(band, bands) once for every band; the threads take bands as they come free, so a
    /// band full of pictures does not hold the others up. Only the threads that took a band are
    /// waited for: on a busy machine a thread that wakes late finds the bands done and the caller
    /// long gone, rather than the caller waiting for it to wake.
    void run(const std::function<void(int band, int bands)>& job, int bands)
    {
        if (m_threads.empty() || bands <= 1) {
            for (int b = 0; b < bands; ++b)
                job(b, bands);
            return;
        }
        {
            // The whole round is set up under the lock before its number changes, so a waking
            // thread sees either none of it or all of it. This state serves one round, so calls to
            // run must not overlap.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &job;
            m_bands = bands;
            m_next = 0;
            m_finished = 0;
            ++m_round;
        }
        m_wake.notify_all();
        work(job, bands);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_finished == bands; });
        // No thread starts on this round from here on; those inside only find no band left.
        m_job = nullptr;
        // A straggler still inside work could otherwise take a band number from the next round,
        // after m_next is reset, and call a job that no longer exists.
        m_done.wait(lock, [this] { return m_inside == 0; });
    }

private:
    BandWorkers()
    {
        // The count may be reported as 0 when unknown, which is treated as one processor. With 12
        // reported, the cap of 8 gives 7 extra threads.
        unsigned hw = std::thread::hardware_concurrency();
        // Beyond a handful of bands the picture's memory, not the arithmetic, is what limits.
        int extra = int(std::min(hw == 0 ? 1u : hw, 8u)) - 1;
        // The variable counts the caller as well: 4 means three extra threads, while 0 or a text
        // without a number means none.
        if (const char* env = SDL_getenv("ZGE_RENDER_THREADS"))
            extra = std::max(0, std::min(16, std::atoi(env) - 1));
        for (int i = 0; i < extra; ++i)
            m_threads.emplace_back([this] { loop(); });
    }
    ~BandWorkers()
    {
        {
            // Set under the lock, so that a thread between testing its condition and falling
            // asleep cannot miss the wake-up.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    void work(const std::function<void(int, int)>& job, int bands)
    {
        // Each fetch_add hands out a different number, so no band is drawn twice. The counter runs
        // past bands as threads find nothing left, and is reset by the next run.
        for (int b = m_next.fetch_add(1); b < bands; b = m_next.fetch_add(1)) {
            job(b, bands);
            if (m_finished.fetch_add(1) + 1 == bands) {
                // Only the thread finishing the last band gets here. Taking the lock keeps the
                // signal from falling between the caller's test and its sleep.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done.notify_all();
            }
        }
    }

    void loop()
    {
        // The last round this thread joined, so it does not enter the same round again while its
        // job is still set.
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int, int)>* job = nullptr;
            int bands = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || (m_round != seen && m_job); });
                if (m_stop)
                    return;
                seen = m_round;
                job = m_job;
                bands = m_bands;
                // Counted under the same lock that read m_job, so run cannot see zero while a
                // thread is about to start on the job.
                ++m_inside;
            }
            work(*job, bands);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_inside == 0)
                m_done.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    // Borrowed from the caller of run, and null when no round is open to newcomers.
    const std::function<void(int, int)>* m_job = nullptr;
    int m_inside = 0; // threads working on the current round
    int m_bands = 0;
    std::atomic<int> m_next{0};
    std::atomic<int> m_finished{0};
    uint64_t m_round = 0;
    bool m_stop = false;
};

} // namespace

Queue::~Queue() { release(); }

// Stores a polygon for run. The target's pixels are not copied and must stay valid until then;
// keep, if given, is a surface held alive by a reference of its own.
void Queue::add(const Target& target, const Point* pts, int count, const Source* source, const Mapping& map,
                uint32_t color, Blend blend, SDL_Surface* keep)
{
    if (count < 3 || count > 8)
        return;
    // What lies wholly outside the window (or the scissor) is dropped here, before it costs a band.
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    if (!(maxX > float(target.x0) && minX < float(target.x1) && maxY > float(target.y0) && minY < float(target.y1)))
        return;
    Item it;
    it.target = target;
    float area = 0;
    for (int i = 0; i < count; ++i) {
        it.pts[i] = pts[i];
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % count];
        // The shoelace sum is twice the signed area, and the sign depends on the corners' order,
        // hence the fabs below. A 100 by 50 rectangle sums to 10000 and counts as 5000 pixels.
        area += a.x * b.y - b.x * a.y;
    }
    it.count = count;
    it.textured = source != nullptr;
    it.source = source ? *source : Source{};
    it.map = map;
    it.color = color;
    it.blend = blend;
    it.keep = keep;
    // SDL_FreeSurface in release gives this reference back, so the owner may free the surface
    // before the queue is run.
    if (keep)
        ++keep->refcount;
    m_area += std::fabs(area) / 2;
    m_bottom = std::max(m_bottom, target.y1);
    m_items.push_back(it);
}

void Queue::run()
{
    if (m_items.empty())
        return;
    // A few small pictures are not worth waking the other threads for.
    const int bands = m_area < 60000 ? 1 : 4 * BandWorkers::instance().threads();
    const int height = m_bottom;
    const std::function<void(int, int)> job = [this, height](int band, int count) {
        // A band's bottom uses the same formula as the next one's top, so no row is missed or done
        // twice: 1080 rows in 32 bands start 0 to 33, then 33 to 67. The 64-bit product cannot
        // overflow.
        const int top = int(int64_t(height) * band / count), bottom = int(int64_t(height) * (band + 1) / count);
        for (const Item& it : m_items) {
            // Only the copy's row limits are narrowed. Texel coordinates still come from the full
            // polygon, so no seam shows between bands.
            Target t = it.target;
            t.y0 = std::max(t.y0, top);
            t.y1 = std::min(t.y1, bottom);
            if (t.y0 < t.y1)
                fillPolygon(t, it.pts, it.count, it.textured ? &it.source : nullptr, it.map, it.color, it.blend);
        }
    };
    if (bands == 1)
        job(0, 1);
    else
        BandWorkers::instance().run(job, bands);
    // Must come after the bands are done, as they read the items and the surfaces these hold.
    release();
}

// Drops the waiting polygons undrawn, but still gives their surfaces back.
void Queue::discard() { release(); }

void Queue::release()
{
    for (const Item& it : m_items)
        if (it.keep)
            SDL_FreeSurface(it.keep);
    m_items.clear();
    // The totals belong to the items just cleared; left standing, they would skew the next batch's
    // thread choice and band heights.
    m_area = 0;
    m_bottom = 0;
}

} // namespace raster
} // namespace zge
