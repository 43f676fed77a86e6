#include "render/SoftwareRaster.h"

#include <SDL.h>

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
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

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
        uint32_t r = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + (srb >> 16));
        uint32_t g = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + sg);
        uint32_t b = std::min<uint32_t>(255, (d & 0xFF) + (srb & 0xFF));
        d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    } else {
        uint32_t r = div255(((d >> 16) & 0xFF) * ((s >> 16) & 0xFF));
        uint32_t g = div255(((d >> 8) & 0xFF) * ((s >> 8) & 0xFF));
        uint32_t b = div255((d & 0xFF) * (s & 0xFF));
        d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

struct Span {
    uint32_t* dst;
    int count;
    int64_t u, v, du, dv; // 16.16 texel coordinates at the first pixel centre, and their steps
};

template <Blend B, bool Tint, bool Clamp>
void texturedSpan(const Span& s, const Source& src, uint32_t color)
{
    int64_t u = s.u, v = s.v;
    const int64_t ulo = int64_t(src.x0) << 16, uhi = (int64_t(src.x1) << 16) - 1;
    const int64_t vlo = int64_t(src.y0) << 16, vhi = (int64_t(src.y1) << 16) - 1;
    if (!Clamp && s.dv == 0) {
        // Upright pictures: one texture row per target row.
        const uint32_t* row = src.pixels + (v >> 16) * src.stride;
        for (int i = 0; i < s.count; ++i, u += s.du) {
            uint32_t t = row[u >> 16];
            if (Tint)
                t = modulate(t, color);
            put<B>(s.dst[i], t);
        }
        return;
    }
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
        int64_t cu = u, cv = v;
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
    if (B == Blend::Copy || (B == Blend::Alpha && (color >> 24) == 255)) {
        std::fill(dst, dst + count, color);
        return;
    }
    for (int i = 0; i < count; ++i)
        put<B>(dst[i], color);
}

template <Blend B>
void drawSpan(const Span& s, const Source* src, uint32_t color)
{
    if (!src) {
        solidSpan<B>(s.dst, s.count, color);
        return;
    }
    // Rounding at the polygon's edges may step a texel outside the picture's part; clamp only then.
    const int64_t uEnd = s.u + s.du * (s.count - 1), vEnd = s.v + s.dv * (s.count - 1);
    const bool inside =
        std::min(s.u, uEnd) >= (int64_t(src->x0) << 16) && std::max(s.u, uEnd) < (int64_t(src->x1) << 16) &&
        std::min(s.v, vEnd) >= (int64_t(src->y0) << 16) && std::max(s.v, vEnd) < (int64_t(src->y1) << 16);
    const bool tint = color != 0xFFFFFFFFu;
    if (inside)
        tint ? texturedSpan<B, true, false>(s, *src, color) : texturedSpan<B, false, false>(s, *src, color);
    else
        tint ? texturedSpan<B, true, true>(s, *src, color) : texturedSpan<B, false, true>(s, *src, color);
}

template <Blend B>
void fillRows(const Target& t, const Point* pts, int count, const Source* src, const Mapping& m, uint32_t color,
              int yFirst, int yEnd)
{
    struct Edge {
        float y0, y1, x0, slope;
    };
    Edge edges[8];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Point a = pts[i], b = pts[(i + 1) % count];
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        edges[n++] = Edge{a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    const float toFixed = 65536.f;
    for (int y = yFirst; y < yEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            if (yc < e.y0 || yc >= e.y1)
                continue;
            float x = e.x0 + (yc - e.y0) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl <= xr))
            continue;
        const int xs = std::max(t.x0, int(std::ceil(xl - 0.5f)));
        const int xe = std::min(t.x1, int(std::ceil(xr - 0.5f)));
        if (xs >= xe)
            continue;
        Span s;
        s.dst = t.pixels + size_t(y) * size_t(t.stride) + size_t(xs);
        s.count = xe - xs;
        if (src) {
            const float xc = float(xs) + 0.5f;
            s.u = int64_t(std::floor((m.ux * xc + m.uy * yc + m.u0) * toFixed));
            s.v = int64_t(std::floor((m.vx * xc + m.vy * yc + m.v0) * toFixed));
            s.du = int64_t(std::lround(m.ux * toFixed));
            s.dv = int64_t(std::lround(m.vx * toFixed));
        } else {
            s.u = s.v = s.du = s.dv = 0;
        }
        drawSpan<B>(s, src, color);
    }
}

} // namespace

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
    const int yFirst = std::max(target.y0, int(std::ceil(minY - 0.5f)));
    const int yEnd = std::min(target.y1, int(std::ceil(maxY - 0.5f)));
    if (yFirst >= yEnd)
        return;
    if (source && (source->x0 >= source->x1 || source->y0 >= source->y1))
        return;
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

    int bands() const { return int(m_threads.size()) + 1; }

    void run(const std::function<void(int band, int bands)>& job)
    {
        const int n = bands();
        if (n == 1) {
            job(0, 1);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &job;
            m_pending = n - 1;
            ++m_round;
        }
        m_wake.notify_all();
        job(0, n);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
        m_job = nullptr;
    }

private:
    BandWorkers()
    {
        unsigned hw = std::thread::hardware_concurrency();
        // Beyond a handful of bands the picture's memory, not the arithmetic, is what limits.
        int extra = int(std::min(hw == 0 ? 1u : hw, 6u)) - 1;
        if (const char* env = SDL_getenv("ZGE_RENDER_THREADS"))
            extra = std::max(0, std::min(16, std::atoi(env) - 1));
        for (int i = 0; i < extra; ++i)
            m_threads.emplace_back([this, i] { loop(i + 1); });
    }
    ~BandWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    void loop(int band)
    {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int, int)>* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
                if (m_stop)
                    return;
                seen = m_round;
                job = m_job;
            }
            (*job)(band, bands());
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int, int)>* m_job = nullptr;
    int m_pending = 0;
    uint64_t m_round = 0;
    bool m_stop = false;
};

} // namespace

Queue::~Queue() { release(); }

void Queue::add(const Target& target, const Point* pts, int count, const Source* source, const Mapping& map,
                uint32_t color, Blend blend, SDL_Surface* keep)
{
    if (count < 3 || count > 8)
        return;
    Item it;
    it.target = target;
    float area = 0;
    for (int i = 0; i < count; ++i) {
        it.pts[i] = pts[i];
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    it.count = count;
    it.textured = source != nullptr;
    it.source = source ? *source : Source{};
    it.map = map;
    it.color = color;
    it.blend = blend;
    it.keep = keep;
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
    const int bands = m_area < 60000 ? 1 : BandWorkers::instance().bands();
    const int height = m_bottom;
    const std::function<void(int, int)> job = [this, height](int band, int count) {
        const int top = int(int64_t(height) * band / count), bottom = int(int64_t(height) * (band + 1) / count);
        for (const Item& it : m_items) {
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
        BandWorkers::instance().run(job);
    release();
}

void Queue::discard() { release(); }

void Queue::release()
{
    for (const Item& it : m_items)
        if (it.keep)
            SDL_FreeSurface(it.keep);
    m_items.clear();
    m_area = 0;
    m_bottom = 0;
}

} // namespace raster
} // namespace zge
