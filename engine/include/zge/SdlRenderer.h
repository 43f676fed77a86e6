#ifndef ZGE_SDLRENDERER_H
#define ZGE_SDLRENDERER_H

#include "zge/Renderer.h"

#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Texture;

namespace zge {

namespace raster {
class Queue;
}

/// The renderer of every backend: SDL2's software renderer drawing into an off-screen picture. It needs
/// no display; the desktop window shows its picture (see Window), so a screenshot is exactly what the
/// player sees. Clipping and layers are off-screen SDL target textures combined on the CPU.
class SdlRenderer : public Renderer {
public:
    /// An off-screen picture of pixelW x pixelH showing `view` points (the design-space window size).
    SdlRenderer(int pixelW, int pixelH, const Size& view);
    /// Draws into `target` (render textures), one point per pixel. The picture must outlive the renderer.
    explicit SdlRenderer(Image& target);
    /// Draws with a window's renderer (on the graphics card where there is one) into a target texture
    /// of pixelW x pixelH, `canvas()`, which the window then shows. The renderer must outlive this one.
    SdlRenderer(SDL_Renderer* shared, int pixelW, int pixelH, const Size& view);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool valid() const { return m_renderer != nullptr; }
    /// New pixel size and view; the picture is cleared.
    void resize(int pixelW, int pixelH, const Size& view);
    int pixelWidth() const { return m_pixelW; }
    int pixelHeight() const { return m_pixelH; }
    /// The picture drawn into (after `flush()`).
    /// What has been drawn; on a window's renderer it is read back from the card first.
    const Image& picture();
    /// The target texture of a window's renderer (null for the software renderer).
    SDL_Texture* canvas() const { return m_canvas; }
    /// True when our own pixel loops draw (a picture in memory), false on a window's renderer.
    bool isSoftware() const { return m_canvas == nullptr; }
    /// Finishes pending drawing so that `picture()` is up to date.
    void flush();
    /// Forgets every uploaded texture (a lost context); they are uploaded again when next drawn.
    void dropUploadedTextures();

    Size viewSize() const override { return m_view; }
    void clear(const Color4B& color) override;
    void drawTexture(const Texture& texture, const Rect& src, bool rotated, const Rect& dst, const AffineTransform& t,
                     const Color4B& color, const BlendFunc& blend, bool flipX = false, bool flipY = false) override;
    void fillRect(const Rect& dst, const AffineTransform& t, const Color4B& color,
                  const BlendFunc& blend = BlendFunc::alphaBlend()) override;
    void drawTriangles(const Texture* texture, const RenderVertex* vertices, size_t count, const AffineTransform& t,
                       const BlendFunc& blend = BlendFunc::alphaBlend()) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void beginStencil() override;
    void beginClippedContent() override;
    void endClipping(float alphaThreshold, bool inverted) override;
    Image snapshot() override;
    size_t drawCalls() const override { return m_drawCalls; }

private:
    struct Upload {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        uint64_t lastUsed = 0;
    };
    struct Layer {
        SDL_Texture* target = nullptr;
        bool stencil = false;
    };

    struct Tinted {
        std::weak_ptr<const Texture> owner;
        Image image;
        uint64_t generation = 0;
        uint64_t lastUsed = 0;
    };

    void create(SDL_Surface* surface);
    // Our own pixel loops draw straight into the picture when no layer is open.
    bool drawsDirectly() const { return m_direct && m_layers.empty(); }
    void beforeDirect();
    void beforeSdl();
    const Image* tintedImage(const Texture& texture, uint32_t rgb);
    bool directTexture(const Texture& texture, const Rect& src, bool rotated, const Rect& dst, const AffineTransform& t,
                       const Color4B& color, const BlendFunc& blend, bool flipX, bool flipY);
    bool directTriangles(const Texture* texture, const RenderVertex* vertices, size_t count, const AffineTransform& t,
                         const BlendFunc& blend);
    static constexpr uint32_t kNoTint = 0xFFFFFF;
    static constexpr size_t kMaxTintedPixels = 1024 * 1024;
    SDL_Texture* upload(const Texture& texture, uint32_t tint);
    void pruneUploads();
    void applyTarget();
    Vec2 toPixels(const Vec2& world) const;
    SDL_Texture* acquireLayer();
    static bool splitTurnedQuads(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out);
    void readLayer(SDL_Texture* target, Image& into);
    bool drawFlippedCopy(SDL_Texture* tex, const Rect& src, const Rect& dst, const AffineTransform& t, const Color4B& color,
                         bool flipX, bool flipY);

    Image m_own;
    Image* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    int m_pixelW = 0, m_pixelH = 0;
    Size m_view;
    float m_sx = 1, m_sy = 1;
    std::map<std::pair<const Texture*, uint32_t>, Upload> m_uploads; // by texture and baked-in tint
    std::vector<Layer> m_layers;
    std::vector<SDL_Texture*> m_spareLayers;
    SDL_Texture* m_composite = nullptr;
    Image m_contentPixels, m_stencilPixels;
    std::vector<Rect> m_scissors; // in pixels, already intersected
    size_t m_drawCalls = 0;
    uint64_t m_frame = 0; // counts clears of the whole picture
    size_t m_callsSincePrune = 0;
    std::map<std::pair<const Texture*, uint32_t>, Tinted> m_tinted;
    bool m_direct = false;
    bool m_shared = false;
    SDL_Texture* m_canvas = nullptr;
    bool m_sdlPending = false;
    std::unique_ptr<raster::Queue> m_queue;
};

/// What the renderer-initialisation entry does after a lost drawing context: every cached texture is
/// read from its file again and the director's renderer forgets its uploads. Returns the number of
/// textures reloaded.
int recoverLostContext();

/// Turns colours that were blended over transparent black back into straight alpha, so a picture drawn
/// off-screen composites like the nodes it was drawn from.
void unpremultiply(Image& image);

} // namespace zge

#endif
