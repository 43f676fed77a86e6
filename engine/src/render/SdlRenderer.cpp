/*
 * Draws textures, rectangles and triangles into an image or onto a canvas texture of a shared SDL
 * renderer. Work takes one of two routes, a polygon queue of our own or SDL, and both may hold it
 * back; beforeDirect() and beforeSdl() settle the other route first so that draws land in call
 * order. Stencil and clipped content go to layer textures, which endClipping() merges pixel by
 * pixel. Uploaded and tinted copies are cached per texture and colour, and are renewed when the
 * texture's generation changes. World y points up and pixel y down; toPixels() converts.
 */
#include "zge/SdlRenderer.h"

#include "zge/Director.h"
#include "zge/Log.h"
#include "zge/SpriteFrame.h"
#include "zge/Texture.h"
#include "render/SoftwareRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zge {

namespace {

SDL_BlendMode toSdl(const BlendFunc& b)
{
    // The software renderer only has the fixed SDL modes; map the factor pairs the game's files use.
    if ((b.src == 770 || b.src == 1) && b.dst == 1)
        return SDL_BLENDMODE_ADD;
    if ((b.src == 774 && b.dst == 0) || (b.src == 0 && b.dst == 768))
        return SDL_BLENDMODE_MOD;
    if (b.src == 1 && b.dst == 0)
        return SDL_BLENDMODE_NONE;
    // A factor pair not listed above lands here, so an unfamiliar blend is drawn as plain alpha
    // instead of failing.
    return SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Going through toSdl() makes both routes choose the same mode for the same factors.
raster::Blend toRaster(const BlendFunc& b)
{
    switch (toSdl(b)) {
    case SDL_BLENDMODE_ADD: return raster::Blend::Add;
    case SDL_BLENDMODE_MOD: return raster::Blend::Modulate;
    case SDL_BLENDMODE_NONE: return raster::Blend::Copy;
    default: return raster::Blend::Alpha;
    }
}

// Matches the ARGB8888 pixel layout: r 255, g 128, b 0, a 255 packs to 0xFFFF8000.
uint32_t argb(const Color4B& c) { return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

Image tintedCopy(const Image& image, uint32_t rgb)
{
    Image tinted = image.clone();
    const uint32_t tr = (rgb >> 16) & 0xFF, tg = (rgb >> 8) & 0xFF, tb = rgb & 0xFF;
    for (int y = 0; y < tinted.height(); ++y) {
        uint32_t* row = tinted.row(y);
        for (int x = 0; x < tinted.width(); ++x) {
            uint32_t p = row[x];
            // Alpha is kept and each colour channel is scaled with the fraction cut off: 200 under
            // a tint of 128 gives 25600 / 255 = 100.
            row[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * tr / 255) << 16) |
                     ((((p >> 8) & 0xFF) * tg / 255) << 8) | ((p & 0xFF) * tb / 255);
        }
    }
    return tinted;
}

raster::Source sourceOf(const Image& image, int x0, int y0, int x1, int y1)
{
    raster::Source s;
    s.pixels = image.row(0);
    // Pitch counts bytes, stride counts four-byte pixels. The pixel pointer stays at the picture's
    // corner, so x0 to y1 are coordinates in the whole picture, not in the part.
    s.stride = image.pitch() / 4;
    // Parts reaching outside the picture are cut to it: columns -3 to 40 of a 32 pixel wide image
    // become 0 to 32, with the end excluded.
    s.x0 = std::max(0, x0);
    s.y0 = std::max(0, y0);
    s.x1 = std::min(image.width(), x1);
    s.y1 = std::min(image.height(), y1);
    return s;
}

} // namespace

void Renderer::drawFrame(const SpriteFrame& frame, const AffineTransform& t, const Color4B& color, const BlendFunc& blend, bool flipX,
                         bool flipY)
{
    if (!frame.texture)
        return;
    Rect box = frame.trimmedBox();
    // A mirrored frame mirrors its trimmed part inside the untrimmed box too.
    if (flipX)
        box.origin.x = frame.originalSize.width - box.origin.x - box.size.width;
    // In an untrimmed height of 100, a part 30 high at y 10 moves to 100 - 10 - 30 = 60. The flips
    // are still passed on, as the texels inside the box must be mirrored as well.
    if (flipY)
        box.origin.y = frame.originalSize.height - box.origin.y - box.size.height;
    drawTexture(*frame.texture, frame.rect, frame.rotated, box, t, color, blend, flipX, flipY);
}

void installNodeDrawing(); // NodeDrawing.cpp

SdlRenderer::SdlRenderer(int pixelW, int pixelH, const Size& view) : m_queue(std::make_unique<raster::Queue>())
{
    installNodeDrawing();
    resize(pixelW, pixelH, view);
}

// Draws into the caller's image without owning it, so the image must outlive this renderer. The
// view equals the pixel size, which makes one unit one pixel.
SdlRenderer::SdlRenderer(Image& target) : m_target(&target), m_queue(std::make_unique<raster::Queue>())
{
    installNodeDrawing();
    m_pixelW = target.width();
    m_pixelH = target.height();
    m_view = Size(float(m_pixelW), float(m_pixelH));
    create(target.surface());
}

SdlRenderer::SdlRenderer(SDL_Renderer* shared, int pixelW, int pixelH, const Size& view)
    : m_queue(std::make_unique<raster::Queue>())
{
    installNodeDrawing();
    // A shared renderer belongs to the caller and is never destroyed here, so each texture made on
    // it has to be freed one by one.
    m_shared = true;
    m_renderer = shared;
    m_pixelW = std::max(1, pixelW);
    m_pixelH = std::max(1, pixelH);
    m_view = view;
    // Pixels per view unit: 1280 pixels over a view 640 wide give 2. An empty view falls back to 1
    // instead of dividing by zero.
    m_sx = m_view.width > 0 ? float(m_pixelW) / m_view.width : 1.f;
    m_sy = m_view.height > 0 ? float(m_pixelH) / m_view.height : 1.f;
    m_canvas = shared
                   ? SDL_CreateTexture(shared, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_pixelW, m_pixelH)
                   : nullptr;
    if (!m_canvas) {
        logError("SdlRenderer: cannot make a picture on the window's renderer: %s", SDL_GetError());
        // Drawing methods return early on a null renderer, so a failed canvas means nothing is
        // drawn rather than drawing on the window.
        m_renderer = nullptr;
        return;
    }
    // Copying the canvas to the window should replace what is there, whatever alpha the canvas
    // holds.
    SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
    applyTarget();
}

SdlRenderer::~SdlRenderer()
{
    // Queued polygons would write to pixels that are about to go, so they are thrown away unrun.
    m_queue->discard();
    dropUploadedTextures();
    for (auto& l : m_layers)
        SDL_DestroyTexture(l.target);
    // Without sharing, SDL_DestroyRenderer below frees the spare layers and the composite along
    // with the renderer. With sharing that call is not made, so they are freed by hand.
    for (SDL_Texture* t : m_spareLayers)
        if (m_shared)
            SDL_DestroyTexture(t);
    if (m_shared) {
        if (m_composite)
            SDL_DestroyTexture(m_composite);
        if (m_canvas)
            SDL_DestroyTexture(m_canvas);
    } else if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
    }
}

const Image& SdlRenderer::picture()
{
    // Without a canvas the pixels already lie in memory, either in our own image or in the
    // caller's. This does not run the queue; call flush() first for a complete picture.
    if (!m_canvas)
        return m_own.valid() ? m_own : *m_target;
    if (!m_own.valid() || m_own.width() != m_pixelW || m_own.height() != m_pixelH)
        m_own = Image::create(m_pixelW, m_pixelH);
    // The render target is put back afterwards, so reading the picture in the middle of a layer
    // does not redirect later draws.
    SDL_Texture* was = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, m_canvas);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_own.surface()->pixels, m_own.pitch()) !=
        0)
        logError("SdlRenderer: cannot read the picture back: %s", SDL_GetError());
    SDL_SetRenderTarget(m_renderer, was);
    return m_own;
}

void SdlRenderer::create(SDL_Surface* surface)
{
    // Uploads go first: destroying the renderer frees its textures, and the cache would be left
    // with dangling pointers.
    if (m_renderer) {
        dropUploadedTextures();
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    // Layer textures belong to the renderer that made them.
    m_spareLayers.clear();
    m_composite = nullptr;
    if (!surface) {
        logError("SdlRenderer: no picture to draw into");
        return;
    }
    m_renderer = SDL_CreateSoftwareRenderer(surface);
    if (!m_renderer) {
        logError("SdlRenderer: cannot create the software renderer: %s", SDL_GetError());
        return;
    }
    // Reached only with a working renderer over plain memory, where our own polygons can write to
    // the same pixels as SDL. A new renderer holds no commands yet, hence the cleared pending
    // flag.
    m_direct = true;
    m_sdlPending = false;
    m_sx = m_view.width > 0 ? float(m_pixelW) / m_view.width : 1.f;
    m_sy = m_view.height > 0 ? float(m_pixelH) / m_view.height : 1.f;
}

// Starts over with an empty picture: queued polygons, open layers and scissors are all dropped, so
// it must not be called between a begin and its end.
void SdlRenderer::resize(int pixelW, int pixelH, const Size& view)
{
    m_queue->discard();
    m_pixelW = std::max(1, pixelW);
    m_pixelH = std::max(1, pixelH);
    m_view = view;
    // The shared renderer lives on, and so do the uploads made with it. Just the textures that
    // have the old picture size are replaced.
    if (m_shared) {
        for (auto& l : m_layers)
            SDL_DestroyTexture(l.target);
        for (SDL_Texture* t : m_spareLayers)
            SDL_DestroyTexture(t);
        if (m_composite)
            SDL_DestroyTexture(m_composite);
        m_layers.clear();
        m_spareLayers.clear();
        m_composite = nullptr;
        m_scissors.clear();
        if (m_canvas)
            SDL_DestroyTexture(m_canvas);
        m_sx = m_view.width > 0 ? float(m_pixelW) / m_view.width : 1.f;
        m_sy = m_view.height > 0 ? float(m_pixelH) / m_view.height : 1.f;
        m_canvas =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_pixelW, m_pixelH);
        if (m_canvas)
            SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
        applyTarget();
        return;
    }
    if (m_renderer) {
        // The old renderer draws into the old picture; it goes first.
        dropUploadedTextures();
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    // From here on the renderer draws into an image of its own, even if it was built around a
    // caller's image.
    m_own = Image::create(m_pixelW, m_pixelH);
    m_target = nullptr;
    m_layers.clear();
    m_scissors.clear();
    create(m_own.surface());
}

void SdlRenderer::flush()
{
    // SDL goes first. beforeSdl() empties the queue ahead of SDL's drawing, so whatever is queued
    // now is newer and belongs on top.
    if (m_renderer)
        SDL_RenderFlush(m_renderer);
    m_queue->run();
    m_sdlPending = false;
}

// Frees the SDL copies alone. The images in m_tinted are ordinary memory, independent of the
// renderer, and stay usable.
void SdlRenderer::dropUploadedTextures()
{
    for (auto& kv : m_uploads)
        if (kv.second.texture)
            SDL_DestroyTexture(kv.second.texture);
    m_uploads.clear();
}

void SdlRenderer::pruneUploads()
{
    // An entry last used in frame 100 survives through frame 220 and goes in frame 221, or sooner
    // if its texture has died.
    for (auto it = m_tinted.begin(); it != m_tinted.end();) {
        if (it->second.owner.expired() || it->second.lastUsed + 120 < m_frame)
            it = m_tinted.erase(it);
        else
            ++it;
    }
    for (auto it = m_uploads.begin(); it != m_uploads.end();) {
        // Tinted copies that went out of use (a colour that changed) go after a couple of seconds.
        bool stale = it->first.second != kNoTint && it->second.lastUsed + 120 < m_frame;
        // Untinted uploads have no age limit; they stay for as long as their texture lives.
        if (it->second.owner.expired() || stale) {
            SDL_DestroyTexture(it->second.texture);
            it = m_uploads.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the cached SDL copy or makes a new one. The cache owns the result, so callers must not
// destroy it, and null means there is nothing to draw with.
SDL_Texture* SdlRenderer::upload(const Texture& texture, uint32_t tint)
{
    if (!m_renderer || !texture.valid())
        return nullptr;
    auto key = std::make_pair(&texture, tint);
    auto it = m_uploads.find(key);
    if (it != m_uploads.end()) {
        auto owner = it->second.owner.lock();
        // The key holds a bare address, which a new texture may get after an old one dies. Locking
        // the weak owner tells the two apart, and the generation catches changed pixels in the
        // same texture.
        if (owner.get() == &texture && it->second.generation == texture.generation()) {
            it->second.lastUsed = m_frame;
            return it->second.texture;
        }
        // A stale copy is removed before the new one is made, so a failed upload leaves no
        // outdated entry behind.
        SDL_DestroyTexture(it->second.texture);
        m_uploads.erase(it);
    }
    SDL_Texture* t = nullptr;
    if (tint == kNoTint) {
        t = SDL_CreateTextureFromSurface(m_renderer, texture.image().surface());
    } else {
        // Tinted once here, so each draw is a plain blit instead of SDL's slower modulating one.
        Image tinted = tintedCopy(texture.image(), tint);
        t = SDL_CreateTextureFromSurface(m_renderer, tinted.surface());
    }
    if (!t) {
        logError("SdlRenderer: texture upload failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, texture.antiAlias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Upload u;
    // A weak pointer, so being cached does not keep a texture alive.
    u.owner = texture.weak_from_this();
    u.texture = t;
    u.generation = texture.generation();
    u.lastUsed = m_frame;
    m_uploads[key] = u;
    return t;
}

// With a view 320 high and a scale of 2, y 20 lands at (320 - 20) * 2 = 600 pixels from the top.
Vec2 SdlRenderer::toPixels(const Vec2& w) const { return Vec2(w.x * m_sx, (m_view.height - w.y) * m_sy); }

// Brings SDL's target and clip in line with the tops of the layer and scissor stacks. It has to
// follow each change to either stack.
void SdlRenderer::applyTarget()
{
    if (!m_renderer)
        return;
    // Without layers the target is the canvas; that is null when not shared, which for SDL means
    // the renderer's own surface.
    SDL_SetRenderTarget(m_renderer, m_layers.empty() ? m_canvas : m_layers.back().target);
    if (m_scissors.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    } else {
        const Rect& r = m_scissors.back();
        SDL_Rect c{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)), int(std::lround(r.size.height))};
        if (c.w <= 0 || c.h <= 0) {
            // Nothing may be drawn; SDL treats an empty clip as "no clip", so use a one-pixel one off-target.
            c = SDL_Rect{-2, -2, 1, 1};
        }
        SDL_RenderSetClipRect(m_renderer, &c);
    }
}

void SdlRenderer::clear(const Color4B& color)
{
    if (!m_renderer)
        return;
    // At the outermost level a clear also starts a frame: it advances the counter that cache ages
    // are measured by and prunes the caches. Clearing a layer must do neither.
    if (m_layers.empty()) {
        ++m_frame;
        pruneUploads();
        // The window shows the canvas between frames through a target of its own.
        if (m_canvas)
            applyTarget();
    }
    // Everything drawn so far is painted over.
    if (m_layers.empty())
        m_queue->discard();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_renderer);
    // SDL may hold the clear back. If it were not marked pending, it could run after a direct draw
    // and wipe those pixels.
    m_sdlPending = true;
}

// Tries the cheapest way first: our own polygons, then a plain scaled copy, then a mirrored copy,
// and textured triangles for what is left.
void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, bool rotated, const Rect& dst, const AffineTransform& t,
                              const Color4B& color, const BlendFunc& blend, bool flipX, bool flipY)
{
    if (color.a == 0 || dst.size.width == 0 || dst.size.height == 0)
        return;
    if (drawsDirectly() && directTexture(texture, src, rotated, dst, t, color, blend, flipX, flipY))
        return;
    beforeSdl();
    // Upright means no rotation or skew in the transform and no quarter turn in the atlas.
    // Mirroring and negative scale still count as upright.
    const bool upright = !rotated && t.b == 0 && t.c == 0;
    const uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    // Big atlases are not copied per tint; they keep SDL's colour modulation.
    const bool bake = upright && rgb != kNoTint && size_t(texture.pixelsWide()) * size_t(texture.pixelsHigh()) <= kMaxTintedPixels;
    SDL_Texture* tex = upload(texture, bake ? rgb : kNoTint);
    if (!tex)
        return;
    ++m_drawCalls;
    SDL_SetTextureBlendMode(tex, toSdl(blend));
    // A baked copy already contains the colour, so just the alpha is left to apply; using the full
    // colour would tint twice.
    const Color4B mod = bake ? Color4B(255, 255, 255, color.a) : color;
    if (upright && !flipX && !flipY && t.a > 0 && t.d > 0) {
        // Axis-aligned and unmirrored, the common case: a plain scaled blit is much cheaper than triangles.
        Vec2 tl = toPixels(t.apply(Vec2(dst.origin.x, dst.origin.y + dst.size.height)));
        Vec2 br = toPixels(t.apply(Vec2(dst.origin.x + dst.size.width, dst.origin.y)));
        SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
                   int(std::lround(src.size.height))};
        SDL_FRect d{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(tex, mod.a);
        SDL_RenderCopyF(m_renderer, tex, &s, &d);
        return;
    }
    if (upright && drawFlippedCopy(tex, src, dst, t, mod, flipX, flipY))
        return;
    // The colour travels in the vertices here. An earlier draw may have left its own modulation on
    // this cached texture, which would multiply in again.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const float tw = float(texture.pixelsWide()), th = float(texture.pixelsHigh());
    const Vec2 local[4] = {Vec2(dst.origin.x, dst.origin.y), Vec2(dst.origin.x + dst.size.width, dst.origin.y),
                           Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height),
                           Vec2(dst.origin.x, dst.origin.y + dst.size.height)};
    // Picture coordinates of each corner: u to the right, v downwards.
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float u = flipX ? 1 - us[i] : us[i];
        float w = flipY ? 1 - vs[i] : vs[i];
        float px, py;
        if (rotated) {
            // The frame lies on its side in the atlas, so it takes up height by width texels. For
            // a 30 by 8 frame at (10,20), the picture's top left reads from (18,20), its top right
            // from (18,50) and its bottom left from (10,20).
            px = src.origin.x + (1 - w) * src.size.height;
            py = src.origin.y + u * src.size.width;
        } else {
            px = src.origin.x + u * src.size.width;
            py = src.origin.y + w * src.size.height;
        }
        Vec2 p = toPixels(t.apply(local[i]));
        v[i].position = SDL_FPoint{p.x, p.y};
        v[i].color = sdlColor(color);
        // SDL wants texture coordinates from 0 to 1, hence the division by the size of the whole
        // texture.
        v[i].tex_coord = SDL_FPoint{px / tw, py / th};
    }
    if (rotated || t.a == 0 || t.d == 0) {
        // SDL's software path turns two triangles that form a screen-aligned rectangle into a plain
        // blit and loses a quarter-turned texture mapping on the way; a fan around the centre keeps it.
        SDL_Vertex fan[5];
        for (int i = 0; i < 4; ++i)
            fan[i] = v[i];
        // The centre starts as a copy of a corner to take over its colour, then gets the midpoint
        // of the diagonal for position and texel.
        fan[4] = v[0];
        fan[4].position = SDL_FPoint{(v[0].position.x + v[2].position.x) / 2, (v[0].position.y + v[2].position.y) / 2};
        fan[4].tex_coord = SDL_FPoint{(v[0].tex_coord.x + v[2].tex_coord.x) / 2, (v[0].tex_coord.y + v[2].tex_coord.y) / 2};
        static const int fanIdx[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(m_renderer, tex, fan, 5, fanIdx, 12);
        return;
    }
    static const int idx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

// True means the draw is settled, including the case where nothing is visible; false sends the
// caller on to triangles.
bool SdlRenderer::drawFlippedCopy(SDL_Texture* tex, const Rect& src, const Rect& dst, const AffineTransform& t, const Color4B& color,
                                  bool flipX, bool flipY)
{
    // Mirrored but upright pictures fit SDL's flipped copy, about three times cheaper in the software
    // renderer than textured triangles. Real rotations stay with triangles: SDL's rotated copy goes
    // through temporary surfaces and costs more.
    if (t.b != 0 || t.c != 0)
        return false;
    if (t.a == 0 || t.d == 0)
        return true; // a zero scale draws nothing
    Vec2 p0 = toPixels(t.apply(dst.origin));
    Vec2 p1 = toPixels(t.apply(Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height)));
    // Negative scale can swap the two corners, so the smaller coordinate and the absolute
    // difference make a proper rectangle again.
    SDL_FRect d2{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
               int(std::lround(src.size.height))};
    int flip = SDL_FLIP_NONE;
    // A requested flip and a negative scale cancel out: flipX with t.a = -1 shows the picture
    // unmirrored.
    if (flipX != (t.a < 0))
        flip |= SDL_FLIP_HORIZONTAL;
    if (flipY != (t.d < 0))
        flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_RenderCopyExF(m_renderer, tex, &s, &d2, 0.0, nullptr, SDL_RendererFlip(flip));
    return true;
}

void SdlRenderer::fillRect(const Rect& dst, const AffineTransform& t, const Color4B& color, const BlendFunc& blend)
{
    // A fully transparent fill still counts in copy mode, where it overwrites the pixels with
    // transparency.
    if (!m_renderer || (color.a == 0 && toSdl(blend) != SDL_BLENDMODE_NONE))
        return;
    ++m_drawCalls;
    if (drawsDirectly()) {
        RenderVertex v[6];
        const Vec2 c[4] = {dst.origin, Vec2(dst.origin.x + dst.size.width, dst.origin.y),
                           Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height),
                           Vec2(dst.origin.x, dst.origin.y + dst.size.height)};
        // This order starts the second triangle with corners 0 and 2, the pattern
        // directTriangles() recognises and queues as one quad instead of two triangles.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            v[i] = RenderVertex{c[idx[i]], Vec2(), color};
        if (directTriangles(nullptr, v, 6, t, blend))
            return;
    }
    beforeSdl();
    if (t.b == 0 && t.c == 0) {
        Vec2 a = toPixels(t.apply(dst.origin));
        Vec2 b = toPixels(t.apply(Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height)));
        SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_SetRenderDrawBlendMode(m_renderer, toSdl(blend));
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &r);
        return;
    }
    RenderVertex v[6];
    const Vec2 c[4] = {dst.origin, Vec2(dst.origin.x + dst.size.width, dst.origin.y),
                       Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height), Vec2(dst.origin.x, dst.origin.y + dst.size.height)};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        v[i] = RenderVertex{c[idx[i]], Vec2(), color};
    // drawTriangles() counts the call itself, so the count made above is taken back.
    --m_drawCalls;
    drawTriangles(nullptr, v, 6, t, blend);
}

void SdlRenderer::drawTriangles(const Texture* texture, const RenderVertex* vertices, size_t count, const AffineTransform& t,
                                const BlendFunc& blend)
{
    if (!m_renderer || count < 3)
        return;
    // The direct route may decline, and it does so before queueing anything, so the same vertices
    // can then go to SDL without being drawn twice.
    if (drawsDirectly() && directTriangles(texture, vertices, count, t, blend)) {
        ++m_drawCalls;
        return;
    }
    beforeSdl();
    SDL_Texture* tex = texture ? upload(*texture, kNoTint) : nullptr;
    if (texture && !tex)
        return;
    ++m_drawCalls;
    float tw = texture ? float(texture->pixelsWide()) : 1.f, th = texture ? float(texture->pixelsHigh()) : 1.f;
    // Vertices that do not fill a triangle are dropped: 8 become 6.
    std::vector<SDL_Vertex> v(count - count % 3);
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 p = toPixels(t.apply(vertices[i].pos));
        v[i].position = SDL_FPoint{p.x, p.y};
        v[i].color = sdlColor(vertices[i].color);
        // Callers give uv in texels, and SDL needs fractions of the texture.
        v[i].tex_coord = SDL_FPoint{vertices[i].uv.x / tw, vertices[i].uv.y / th};
    }
    if (tex) {
        SDL_SetTextureBlendMode(tex, toSdl(blend));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        // Untextured geometry takes its blend mode from the renderer's draw state, not from a
        // texture.
        SDL_SetRenderDrawBlendMode(m_renderer, toSdl(blend));
    }
    if (tex) {
        std::vector<SDL_Vertex> safe;
        if (splitTurnedQuads(v, safe)) {
            SDL_RenderGeometry(m_renderer, tex, safe.data(), int(safe.size()), nullptr, 0);
            return;
        }
    }
    SDL_RenderGeometry(m_renderer, tex, v.data(), int(v.size()), nullptr, 0);
}

namespace {

// True when six vertices (two triangles) cover an upright rectangle on screen with a texture mapping
// turned against it, the one case SDL's software path draws wrongly (it blits such pairs as rectangles).
bool isTurnedQuad(const SDL_Vertex* p, SDL_Vertex corners[4])
{
    float xs[2], ys[2];
    int nx = 0, ny = 0;
    for (int i = 0; i < 6; ++i) {
        float x = p[i].position.x, y = p[i].position.y;
        // Gathers the distinct x and y values, compared exactly. An upright rectangle has two of
        // each, so a third value rules it out at once.
        if (!(nx > 0 && xs[0] == x) && !(nx > 1 && xs[1] == x)) {
            if (nx == 2)
                return false;
            xs[nx++] = x;
        }
        if (!(ny > 0 && ys[0] == y) && !(ny > 1 && ys[1] == y)) {
            if (ny == 2)
                return false;
            ys[ny++] = y;
        }
    }
    if (nx != 2 || ny != 2)
        return false;
    // corners: [x index][y index] -> 0 (x0,y0) 1 (x1,y0) 2 (x1,y1) 3 (x0,y1)
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 6; ++i) {
        int xi = p[i].position.x == xs[0] ? 0 : 1, yi = p[i].position.y == ys[0] ? 0 : 1;
        // Numbers the corners round the rectangle: (0,0) is 0, (1,0) is 1, (1,1) is 2 and (0,1) is
        // 3. Neighbouring numbers therefore share an edge, which the fan in splitTurnedQuads()
        // relies on.
        int k = yi == 0 ? xi : 3 - xi;
        if (seen[k] && (corners[k].tex_coord.x != p[i].tex_coord.x || corners[k].tex_coord.y != p[i].tex_coord.y))
            return false; // not one consistent quad
        corners[k] = p[i];
        seen[k] = true;
    }
    // Two triangles over the same three corners pass the tests so far but leave one corner unseen.
    if (!(seen[0] && seen[1] && seen[2] && seen[3]))
        return false;
    // Along a vertical edge only v may change, along a horizontal one only u; otherwise it is turned.
    return corners[0].tex_coord.x != corners[3].tex_coord.x || corners[0].tex_coord.y != corners[1].tex_coord.y;
}

} // namespace

bool SdlRenderer::splitTurnedQuads(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out)
{
    bool any = false;
    SDL_Vertex c[4];
    // Moves by one triangle at a time, since a quad may begin after a single loose triangle. The
    // scan ends at the first hit; with none, out stays untouched and the caller draws its own
    // list.
    for (size_t i = 0; i + 6 <= in.size() && !any; i += 3)
        any = isTurnedQuad(&in[i], c);
    if (!any)
        return false;
    // The worst case is a list of turned quads alone, where each 6 vertices become 12.
    out.reserve(in.size() * 2);
    for (size_t i = 0; i < in.size();) {
        if (i + 6 <= in.size() && isTurnedQuad(&in[i], c)) {
            // A fan around the centre: no two of its triangles form an upright rectangle.
            SDL_Vertex mid = c[0];
            mid.position = SDL_FPoint{(c[0].position.x + c[2].position.x) / 2, (c[0].position.y + c[2].position.y) / 2};
            mid.tex_coord = SDL_FPoint{(c[0].tex_coord.x + c[2].tex_coord.x) / 2, (c[0].tex_coord.y + c[2].tex_coord.y) / 2};
            // Four triangles of centre, corner and next corner; the modulo closes the ring from
            // corner 3 back to 0.
            for (int k = 0; k < 4; ++k) {
                out.push_back(mid);
                out.push_back(c[k]);
                out.push_back(c[(k + 1) % 4]);
            }
            i += 6;
        } else {
            out.insert(out.end(), in.begin() + long(i), in.begin() + long(std::min(i + 3, in.size())));
            i += 3;
        }
    }
    return true;
}

void SdlRenderer::beforeDirect()
{
    // SDL may still hold queued commands that must land before our own pixels do.
    if (m_sdlPending) {
        // Draws that follow write straight into the picture's memory, so commands SDL runs later
        // would cover them.
        SDL_RenderFlush(m_renderer);
        m_sdlPending = false;
    }
}

void SdlRenderer::beforeSdl()
{
    // Our own polygons wait for the picture to be needed; SDL's drawing comes after them.
    m_queue->run();
    // Set ahead of time, because the caller is about to issue SDL commands.
    m_sdlPending = true;
}

// The in-memory counterpart of upload(), with the same test for owner and generation. The returned
// pointer belongs to the cache and is good only while that entry exists, so use it at once.
const Image* SdlRenderer::tintedImage(const Texture& texture, uint32_t rgb)
{
    auto key = std::make_pair(&texture, rgb);
    auto it = m_tinted.find(key);
    if (it != m_tinted.end()) {
        if (it->second.owner.lock().get() == &texture && it->second.generation == texture.generation()) {
            it->second.lastUsed = m_frame;
            return &it->second.image;
        }
        m_tinted.erase(it);
    }
    Tinted t;
    t.owner = texture.weak_from_this();
    t.generation = texture.generation();
    t.lastUsed = m_frame;
    t.image = tintedCopy(texture.image(), rgb);
    return &m_tinted.emplace(key, std::move(t)).first->second.image;
}

namespace {

raster::Target targetOf(Image& picture, const std::vector<Rect>& scissors)
{
    raster::Target t;
    t.pixels = picture.row(0);
    t.stride = picture.pitch() / 4;
    t.x1 = picture.width();
    t.y1 = picture.height();
    if (!scissors.empty()) {
        // The top scissor is enough, as pushScissor() has already cut it to those below. The
        // limits are whole pixels, with x1 and y1 excluded.
        const Rect& r = scissors.back();
        t.x0 = std::max(0, int(std::lround(r.origin.x)));
        t.y0 = std::max(0, int(std::lround(r.origin.y)));
        t.x1 = std::min(t.x1, int(std::lround(r.origin.x + r.size.width)));
        t.y1 = std::min(t.y1, int(std::lround(r.origin.y + r.size.height)));
    }
    return t;
}

} // namespace

bool SdlRenderer::directTexture(const Texture& texture, const Rect& src, bool rotated, const Rect& dst,
                                const AffineTransform& t, const Color4B& color, const BlendFunc& blend, bool flipX,
                                bool flipY)
{
    // True here means "nothing left to do", which keeps the caller from trying the SDL route with
    // a texture that has no pixels.
    if (!texture.valid())
        return true;
    ++m_drawCalls;
    const Vec2 local[4] = {Vec2(dst.origin.x, dst.origin.y), Vec2(dst.origin.x + dst.size.width, dst.origin.y),
                           Vec2(dst.origin.x + dst.size.width, dst.origin.y + dst.size.height),
                           Vec2(dst.origin.x, dst.origin.y + dst.size.height)};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    raster::Point pts[4], tex[4];
    for (int i = 0; i < 4; ++i) {
        const float u = flipX ? 1 - us[i] : us[i];
        const float w = flipY ? 1 - vs[i] : vs[i];
        // Same corner order and quarter turn as in drawTexture(), but in texels, without dividing
        // by the texture size.
        if (rotated)
            tex[i] = raster::Point{src.origin.x + (1 - w) * src.size.height, src.origin.y + u * src.size.width};
        else
            tex[i] = raster::Point{src.origin.x + u * src.size.width, src.origin.y + w * src.size.height};
        const Vec2 p = toPixels(t.apply(local[i]));
        pts[i] = raster::Point{p.x, p.y};
    }
    // Three corners fix the mapping. The fourth follows from them, because a transformed rectangle
    // is always a parallelogram.
    const raster::Point p3[3] = {pts[0], pts[1], pts[3]}, t3[3] = {tex[0], tex[1], tex[3]};
    raster::Mapping map;
    if (!raster::solveMapping(p3, t3, map))
        return true; // squashed flat: nothing to see
    const uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    const Image* pixels = &texture.image();
    uint32_t mod = argb(color);
    if (rgb != kNoTint && size_t(texture.pixelsWide()) * size_t(texture.pixelsHigh()) <= kMaxTintedPixels) {
        // Tinted once, so each draw copies texels instead of multiplying them.
        pixels = tintedImage(texture, rgb);
        mod = (uint32_t(color.a) << 24) | kNoTint;
    }
    // A rotated frame swaps its sides in the atlas: 30 by 8 takes up 8 columns and 30 rows.
    const float sw = rotated ? src.size.height : src.size.width, sh = rotated ? src.size.width : src.size.height;
    const raster::Source source = sourceOf(*pixels, int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                                           int(std::lround(src.origin.x + sw)), int(std::lround(src.origin.y + sh)));
    // Comes after the early exits, so SDL is not flushed for a draw that shows nothing.
    beforeDirect();
    Image& canvas = m_own.valid() ? m_own : *m_target;
    m_queue->add(targetOf(canvas, m_scissors), pts, 4, &source, map, mod, toRaster(blend), pixels->surface());
    return true;
}

bool SdlRenderer::directTriangles(const Texture* texture, const RenderVertex* vertices, size_t count,
                                  const AffineTransform& t, const BlendFunc& blend)
{
    if (texture && !texture->valid())
        return true;
    // One colour per triangle is what skeletons, timers and shades use; shaded corners go to SDL.
    const size_t usable = count - count % 3;
    // All triangles are checked before the first is queued. Returning false halfway would make the
    // caller draw the earlier ones a second time.
    for (size_t i = 0; i < usable; i += 3)
        if (!(vertices[i].color == vertices[i + 1].color && vertices[i].color == vertices[i + 2].color))
            return false;
    const bool copies = toSdl(blend) == SDL_BLENDMODE_NONE;
    beforeDirect();
    Image& canvas = m_own.valid() ? m_own : *m_target;
    const raster::Target target = targetOf(canvas, m_scissors);
    const raster::Blend mode = toRaster(blend);
    // The draw lambda below reads this by reference, so it must be set before each call.
    uint32_t color = 0;
    auto pixel = [&](const Vec2& p) {
        const Vec2 q = toPixels(t.apply(p));
        return raster::Point{q.x, q.y};
    };
    auto texel = [](const Vec2& uv) { return raster::Point{uv.x, uv.y}; };
    auto draw = [&](const raster::Point* pts, int n, const raster::Point* uvs) {
        raster::Mapping map{};
        if (!texture) {
            m_queue->add(target, pts, n, nullptr, map, color, mode, nullptr);
            return;
        }
        // Triangles without a usable mapping, such as ones squashed to a line, are skipped.
        if (!raster::solveMapping(pts, uvs, map))
            return;
        // The box around the texture coordinates limits which part of the picture this polygon
        // reads.
        float u0 = uvs[0].x, u1 = uvs[0].x, v0 = uvs[0].y, v1 = uvs[0].y;
        for (int i = 1; i < n; ++i) {
            u0 = std::min(u0, uvs[i].x);
            u1 = std::max(u1, uvs[i].x);
            v0 = std::min(v0, uvs[i].y);
            v1 = std::max(v1, uvs[i].y);
        }
        const raster::Source source = sourceOf(texture->image(), int(std::lround(u0)), int(std::lround(v0)),
                                               int(std::lround(u1)), int(std::lround(v1)));
        m_queue->add(target, pts, n, &source, map, color, mode, texture->image().surface());
    };
    for (size_t i = 0; i < usable;) {
        const RenderVertex* v = vertices + i;
        // Invisible triangles are skipped, except in copy mode, where transparency overwrites what
        // is there.
        if (v[0].color.a == 0 && !copies) {
            i += 3;
            continue;
        }
        color = argb(v[0].color);
        raster::Point p[4] = {pixel(v[0].pos), pixel(v[1].pos), pixel(v[2].pos)};
        raster::Point uv[4] = {texel(v[0].uv), texel(v[1].uv), texel(v[2].uv)};
        if (i + 6 <= usable && v[3].color == v[0].color && v[3].pos == v[0].pos && v[4].pos == v[2].pos &&
            v[3].uv == v[0].uv && v[4].uv == v[2].uv) {
            // Two triangles of one flat picture (a skeleton's attachment, a rectangle): when both the
            // corners and the texture coordinates form parallelograms, one mapping serves the whole quad.
            p[3] = pixel(v[5].pos);
            uv[3] = texel(v[5].uv);
            const float eps = 0.01f;
            // In a parallelogram opposite corners have equal sums. For (0,0), (10,0), (12,5),
            // (2,5) both are (12,5). The tolerance absorbs rounding in the transform.
            auto para = [eps](const raster::Point* q) {
                return std::fabs(q[0].x + q[2].x - q[1].x - q[3].x) < eps &&
                       std::fabs(q[0].y + q[2].y - q[1].y - q[3].y) < eps;
            };
            if (para(p) && para(uv)) {
                draw(p, 4, uv);
                i += 6;
                continue;
            }
        }
        // Also reached when the pair turned out not to be a parallelogram: just the first triangle
        // is drawn, and the next round takes the second by itself.
        draw(p, 3, uv);
        i += 3;
    }
    return true;
}

void SdlRenderer::pushScissor(const Rect& world)
{
    Vec2 a = toPixels(world.origin);
    Vec2 b = toPixels(Vec2(world.origin.x + world.size.width, world.origin.y + world.size.height));
    Rect r(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!m_scissors.empty()) {
        const Rect& o = m_scissors.back();
        float x0 = std::max(r.origin.x, o.origin.x), y0 = std::max(r.origin.y, o.origin.y);
        float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
        // Scissors that do not overlap give size zero: an outer range of 0 to 100 and an inner one
        // of 120 to 150 yield x0 = 120 and width 0. applyTarget() then lets nothing through.
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    m_scissors.push_back(r);
    // Polygons already queued are unaffected, as targetOf() gave each the limits in force when it
    // was added.
    applyTarget();
}

void SdlRenderer::popScissor()
{
    if (m_scissors.empty()) {
        logError("SdlRenderer: popScissor without pushScissor");
        return;
    }
    m_scissors.pop_back();
    applyTarget();
}

// Clipping runs in a fixed order: beginStencil(), draw the shape, beginClippedContent(), draw the
// content, endClipping(). Pairs may nest, since the checks look at the top of the stack alone.
void SdlRenderer::beginStencil()
{
    if (!m_renderer)
        return;
    beforeSdl();
    Layer l;
    l.stencil = true;
    l.target = acquireLayer();
    // Pushed before the clear, so that clear() sees an open layer and does not start a new frame
    // or discard the queue.
    m_layers.push_back(l);
    applyTarget();
    clear(Color4B(0, 0, 0, 0));
}

void SdlRenderer::beginClippedContent()
{
    if (!m_renderer)
        return;
    if (m_layers.empty() || !m_layers.back().stencil) {
        logError("SdlRenderer: beginClippedContent without beginStencil");
        return;
    }
    Layer l;
    l.target = acquireLayer();
    // The content sits right above its stencil; endClipping() depends on finding the two in that
    // order.
    m_layers.push_back(l);
    applyTarget();
    clear(Color4B(0, 0, 0, 0));
}

// A reused layer still shows its last picture, so callers have to clear it. Spares fit the current
// size because resize() drops the old ones.
SDL_Texture* SdlRenderer::acquireLayer()
{
    // Layers are reused from frame to frame: a clipping node draws every frame.
    if (!m_spareLayers.empty()) {
        SDL_Texture* t = m_spareLayers.back();
        m_spareLayers.pop_back();
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_pixelW, m_pixelH);
    if (!t)
        logError("SdlRenderer: cannot create a layer: %s", SDL_GetError());
    return t;
}

void SdlRenderer::readLayer(SDL_Texture* target, Image& into)
{
    if (!into.valid() || into.width() != m_pixelW || into.height() != m_pixelH)
        into = Image::create(m_pixelW, m_pixelH);
    if (!target || !into.valid())
        return;
    // Target and clip are left changed here; endClipping() calls applyTarget() after its reads to
    // restore them.
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, into.surface()->pixels, into.pitch()) != 0)
        logError("SdlRenderer: cannot read a layer back: %s", SDL_GetError());
}

void SdlRenderer::endClipping(float alphaThreshold, bool inverted)
{
    if (!m_renderer)
        return;
    if (m_layers.size() < 2 || m_layers.back().stencil || !m_layers[m_layers.size() - 2].stencil) {
        logError("SdlRenderer: endClipping without beginStencil / beginClippedContent");
        return;
    }
    Layer content = m_layers.back();
    m_layers.pop_back();
    Layer stencil = m_layers.back();
    m_layers.pop_back();
    readLayer(content.target, m_contentPixels);
    readLayer(stencil.target, m_stencilPixels);
    // Both pictures are in memory now, so the layers can serve the next clipping node.
    m_spareLayers.push_back(content.target);
    m_spareLayers.push_back(stencil.target);
    Image& c = m_contentPixels;
    const Image& st = m_stencilPixels;
    // A threshold of 1 or more would let nothing through; treat it as "any drawn stencil pixel".
    int limit = alphaThreshold >= 1 ? 0 : int(std::floor(std::max(0.f, alphaThreshold) * 255.f));
    for (int y = 0; y < c.height(); ++y) {
        uint32_t* cr = c.row(y);
        const uint32_t* sr = st.row(y);
        for (int x = 0; x < c.width(); ++x) {
            // A threshold of 0.5 gives the limit 127, so stencil alpha 128 is inside and 127 is
            // not. With a limit of 0, the faintest drawn pixel counts.
            bool inside = int(sr[x] >> 24) > limit;
            // Normally this erases content outside the stencil; inverted, it erases what is
            // inside.
            if (inside == inverted)
                cr[x] = 0;
        }
    }
    // Drawing over transparent black has already multiplied the colours by alpha. The blend below
    // multiplies once more, which would darken soft edges without this step.
    unpremultiply(c);
    // With both layers popped, this selects the surrounding layer or the base picture together
    // with its scissor, so the result lands there.
    applyTarget();
    if (!m_composite)
        m_composite = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_pixelW, m_pixelH);
    if (!m_composite) {
        logError("SdlRenderer: cannot upload a clipped layer: %s", SDL_GetError());
        return;
    }
    SDL_UpdateTexture(m_composite, nullptr, c.surface()->pixels, c.pitch());
    SDL_SetTextureBlendMode(m_composite, SDL_BLENDMODE_BLEND);
    ++m_drawCalls;
    SDL_RenderCopy(m_renderer, m_composite, nullptr, nullptr);
    m_sdlPending = true;
}

Image SdlRenderer::snapshot()
{
    flush();
    // A copy, so later drawing does not alter an image already handed out.
    return picture().clone();
}

int recoverLostContext()
{
    // The old SDL copies go before the textures are reloaded, which makes the next draw upload
    // afresh.
    if (auto* r = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer()))
        r->dropUploadedTextures();
    return TextureCache::instance().reloadAllTextures();
}

void unpremultiply(Image& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uint32_t* r = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            uint32_t p = r[x];
            uint32_t a = p >> 24;
            // Alpha 0 has no colour to recover and would divide by zero; alpha 255 needs no
            // change.
            if (a == 0 || a == 255)
                continue;
            auto ch = [&](int shift) {
                // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128
                // = 128.
                uint32_t v = ((p >> shift) & 0xFF) * 255u + a / 2;
                v /= a;
                // A channel larger than its alpha would overflow into the next one: 120 at alpha
                // 100 works out to 306 and is held at 255.
                return std::min<uint32_t>(v, 255u) << shift;
            };
            r[x] = (a << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

} // namespace zge
