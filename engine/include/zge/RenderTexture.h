#ifndef ZGE_RENDERTEXTURE_H
#define ZGE_RENDERTEXTURE_H

#include "zge/Node.h"
#include "zge/BlendFunc.h"
#include "zge/Texture.h"

#include <memory>
#include <string>

namespace zge {

class SdlRenderer;

/// A node that shows a picture drawn from other nodes (the label outline is twelve draws of a label).
/// Drawing happens at once, between `begin()` and `end()`, into a picture of w x h pixels with one point
/// per pixel and the origin at its bottom left; it needs no window. The node itself shows that picture
/// in its content box (w x h), centred on its position (anchor 0.5, 0.5).
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);

    bool init() override;
    const char* kindName() const override { return "RenderTexture"; }
    bool isColorCapable() const override { return true; }

    /// Starts drawing into the picture, keeping what is there.
    void begin();
    /// Starts drawing after clearing to a colour.
    void beginWithClear(const Color4B& color);
    /// Draws a node's subtree as it would be drawn under a parent at the picture's origin (its own
    /// position, scale, rotation, colour and visibility apply). Only between begin() and end().
    void visitNode(Node* node);
    /// Finishes drawing; the picture shows from the next frame on.
    void end();
    bool isDrawing() const { return m_renderer != nullptr; }
    /// The renderer while drawing, else null.
    Renderer* renderer();

    std::shared_ptr<Texture> getTexture() const { return m_texture; }
    /// Writes the picture as a PNG file (any path).
    bool saveToFile(const std::string& path) const;

    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& world) override;

    ~RenderTexture() override;

private:
    std::shared_ptr<Texture> m_texture;
    std::unique_ptr<SdlRenderer> m_renderer;
    BlendFunc m_blend = BlendFunc::alphaBlend();
};

} // namespace zge

#endif
