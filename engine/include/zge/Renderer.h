#ifndef ZGE_RENDERER_H
#define ZGE_RENDERER_H

#include "zge/Image.h"
#include "zge/BlendFunc.h"
#include "zge/Types.h"

#include <cstddef>

namespace zge {

class Texture;
struct SpriteFrame;

/// One corner of a triangle for `Renderer::drawTriangles`: position in node-local points (y up), texture
/// coordinate in texture pixels (origin top-left), colour multiplied into the texture.
struct RenderVertex {
    Vec2 pos;
    Vec2 uv;
    Color4B color;
};

/// What nodes draw through. Everything is in points of the design space: the drawing area is
/// `viewSize()` (the window size W x H in points), origin at the bottom left, y up; each call takes the
/// node-to-world transform the node was visited with. Colours multiply into textures (tint), and the
/// alpha of a colour is the opacity (0-255). Calls draw immediately, in the order they are made, so the
/// tree order of the visit is the drawing order.
///
/// Stable interface: widgets (menus, progress timers, scroll views) draw with these calls only.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the drawing area in points.
    virtual Size viewSize() const = 0;

    /// Fills the whole current target (or layer) with a colour, ignoring scissors.
    virtual void clear(const Color4B& color) = 0;

    /// Draws the part `src` of a texture (texture pixels, origin top-left, the picture's unrotated size)
    /// stretched over the local box `dst`, transformed by `t`. `rotated` says the part is stored turned
    /// 90° clockwise in the texture (atlas frames). The flips mirror the picture inside `dst`.
    virtual void drawTexture(const Texture& texture, const Rect& src, bool rotated, const Rect& dst, const AffineTransform& t,
                             const Color4B& color, const BlendFunc& blend, bool flipX = false, bool flipY = false) = 0;

    /// A filled rectangle (colour layers, shades).
    virtual void fillRect(const Rect& dst, const AffineTransform& t, const Color4B& color,
                          const BlendFunc& blend = BlendFunc::alphaBlend()) = 0;

    /// Triangles (three vertices each), textured when `texture` is not null, else solid per-vertex
    /// colour. Radial progress timers draw with it.
    virtual void drawTriangles(const Texture* texture, const RenderVertex* vertices, size_t count, const AffineTransform& t,
                               const BlendFunc& blend = BlendFunc::alphaBlend()) = 0;

    /// Limits drawing to a rectangle in world points (scroll views). Nested scissors intersect;
    /// every push needs its pop.
    virtual void pushScissor(const Rect& worldRect) = 0;
    virtual void popScissor() = 0;

    /// Stencil clipping, in three steps: `beginStencil()`, draw the stencil, `beginClippedContent()`,
    /// draw the content, `endClipping(threshold, inverted)`. Content shows where the stencil's alpha is
    /// above `threshold` (0-1), or, inverted, everywhere else. Clippings nest.
    virtual void beginStencil() = 0;
    virtual void beginClippedContent() = 0;
    virtual void endClipping(float alphaThreshold, bool inverted) = 0;

    /// What has been drawn so far, at the target's pixel size.
    virtual Image snapshot() = 0;

    /// Draw calls since the renderer was made (benchmarks).
    virtual size_t drawCalls() const = 0;

    /// Draws a sprite frame into its untrimmed box (0, 0, originalSize), mirrored inside that box by
    /// the flips.
    void drawFrame(const SpriteFrame& frame, const AffineTransform& t, const Color4B& color, const BlendFunc& blend,
                   bool flipX = false, bool flipY = false);
};

} // namespace zge

#endif
