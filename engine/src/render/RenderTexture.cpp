/*
 * Lets nodes be drawn into a texture that is itself shown as a node. begin() puts a renderer over
 * the texture's own image, visitNode() draws through it, and end() finishes the pixels and drops
 * it. A non-null m_renderer means drawing is in progress, and the three methods check it to catch
 * calls in the wrong order.
 */
#include "zge/RenderTexture.h"

#include "zge/Log.h"
#include "zge/Director.h"
#include "zge/SdlRenderer.h"

namespace zge {

RenderTexture* RenderTexture::create(int width, int height)
{
    RenderTexture* rt = createNode<RenderTexture>();
    rt->m_texture = Texture::fromImage(Image::create(width, height));
    // The size is read back from the texture, so one unit of this node equals one pixel of the
    // image.
    rt->setContentSize(Size(float(rt->m_texture->pixelsWide()), float(rt->m_texture->pixelsHigh())));
    return rt;
}

bool RenderTexture::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin()
{
    if (m_renderer) {
        logError("RenderTexture: begin() while already drawing");
        return;
    }
    // The window's renderer may still hold a draw of these very pixels for later.
    if (auto* shown = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer()))
        shown->flush();
    m_renderer = std::make_unique<SdlRenderer>(m_texture->mutableImage());
}

void RenderTexture::beginWithClear(const Color4B& color)
{
    begin();
    if (m_renderer)
        m_renderer->clear(color);
}

void RenderTexture::visitNode(Node* node)
{
    if (!m_renderer) {
        logError("RenderTexture: visitNode() outside begin()/end()");
        return;
    }
    // Starting from identity leaves out the transforms of the node's parents.
    if (node)
        node->visit(m_renderer.get(), AffineTransform::identity());
}

Renderer* RenderTexture::renderer() { return m_renderer.get(); }

void RenderTexture::end()
{
    if (!m_renderer)
        return;
    // The flush has to come before the reset, because the renderer's destructor discards polygons
    // still in its queue.
    m_renderer->flush();
    m_renderer.reset();
    // Drawn over transparent black; straighten the colours so the picture composites like its nodes.
    unpremultiply(m_texture->mutableImage());
    // Marked last, when the colours are final, so that users of the texture pick up the finished
    // pixels.
    m_texture->markChanged();
}

bool RenderTexture::saveToFile(const std::string& path) const { return m_texture->image().savePng(path); }

void RenderTexture::draw(Renderer* renderer, const AffineTransform& world)
{
    const Size& s = getContentSize();
    const Color3B& c = getDisplayedColor();
    renderer->drawTexture(*m_texture, Rect(0, 0, float(m_texture->pixelsWide()), float(m_texture->pixelsHigh())), false,
                          Rect(0, 0, s.width, s.height), world, Color4B(c, getDisplayedOpacity()), m_blend, isFlipX(), isFlipY());
}

} // namespace zge
