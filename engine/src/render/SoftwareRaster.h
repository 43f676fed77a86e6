// The software renderer's own pixel loops: convex polygons filled with a colour or with a texture
// through an affine mapping, nearest texel, straight into an ARGB8888 picture. SDL's software
// renderer does the same through scaled blits and generic triangles, several times slower.
#ifndef ZGE_SOFTWARERASTER_H
#define ZGE_SOFTWARERASTER_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace zge {
namespace raster {

enum class Blend { Alpha, Add, Modulate, Copy };

struct Target {
    uint32_t* pixels = nullptr;
    int stride = 0; // in pixels
    // Drawing stays inside [x0, x1) x [y0, y1).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Source {
    const uint32_t* pixels = nullptr;
    int stride = 0; // in pixels
    // Texels outside [x0, x1) x [y0, y1) are never read: edge rounding clamps to it.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Point {
    float x, y;
};

/// Maps a target pixel centre to texture coordinates: u = ux * x + uy * y + u0, likewise v.
struct Mapping {
    float ux, uy, u0, vx, vy, v0;
};

/// The mapping that sends three target points to three texture points; false when they are in line.
bool solveMapping(const Point p[3], const Point t[3], Mapping& out);

/// Fills the convex polygon `pts` (target pixels, up to 8 corners, either winding). With a source,
/// texels are multiplied by `color` (0xAARRGGBB, 0xFFFFFFFF leaves them alone); without one the
/// polygon is `color`. Pixels whose centres lie inside are drawn, so polygons sharing an edge never
/// draw a pixel twice.
void fillPolygon(const Target& target, const Point* pts, int count, const Source* source, const Mapping& map,
                 uint32_t color, Blend blend);

/// Polygons recorded during a frame and drawn when the picture is needed, the picture cut into
/// horizontal bands filled side by side on worker threads. Every pixel is still drawn by one thread
/// in the order the polygons came, so the result is the same as drawing them one by one.
class Queue {
public:
    Queue() = default;
    ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    /// `keep` is the surface the source's texels live in; it stays alive until the polygon is drawn.
    void add(const Target& target, const Point* pts, int count, const Source* source, const Mapping& map,
             uint32_t color, Blend blend, SDL_Surface* keep);
    bool empty() const { return m_items.empty(); }
    /// Draws everything recorded, then forgets it.
    void run();
    /// Forgets everything recorded without drawing it (the picture is about to be cleared or dropped).
    void discard();

private:
    struct Item {
        Target target;
        Point pts[8];
        int count;
        bool textured;
        Source source;
        Mapping map;
        uint32_t color;
        Blend blend;
        SDL_Surface* keep;
    };
    void release();
    std::vector<Item> m_items;
    double m_area = 0;
    int m_bottom = 0;
};

} // namespace raster
} // namespace zge

#endif
