/*
 * Builds sprites from a named frame, a frame object, an image file or a texture; all these routes
 * end in setSpriteFrame, which takes the content size from the frame's originalSize. Drawing
 * passes the frame to the renderer with the displayed colour and opacity. The frame and image
 * names are kept beside the frame for dumps and for lookup by key.
 */
#include "zge/Sprite.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Renderer.h"

namespace zge {

Sprite* Sprite::create() { return createNode<Sprite>(); }

bool Sprite::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    Sprite* s = create();
    // Stored before the lookup, so a sprite whose frame is missing still shows the requested name
    // in dumps and can be found by it.
    s->m_frameName = frameName;
    s->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
    return s;
}

Sprite* Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame)
{
    Sprite* s = create();
    if (frame)
        s->m_frameName = frame->name;
    s->setSpriteFrame(std::move(frame));
    return s;
}

Sprite* Sprite::create(const std::string& imageFile) { return create(imageFile, Rect()); }

Sprite* Sprite::create(const std::string& imageFile, const Rect& rect)
{
    Sprite* s = create();
    s->m_imageFile = imageFile;
    auto tex = TextureCache::instance().addImage(imageFile);
    s->setSpriteFrame(SpriteFrame::create(tex, rect));
    return s;
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect)
{
    Sprite* s = create();
    if (texture)
        s->m_imageFile = texture->file();
    s->setSpriteFrame(SpriteFrame::create(std::move(texture), rect));
    return s;
}

Sprite* Sprite::createWithFrameOrFile(const std::string& name)
{
    // Uses the silent lookup, because a miss is normal here and just means the name is tried as an
    // image file.
    if (auto f = SpriteFrameCache::instance().findSpriteFrame(name))
        return createWithSpriteFrame(f);
    return create(name);
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame)
{
    m_frame = std::move(frame);
    // A nameless frame, such as one from SpriteFrame::create, leaves the earlier m_frameName in
    // place.
    if (m_frame && !m_frame->name.empty())
        m_frameName = m_frame->name;
    setContentSize(m_frame ? m_frame->originalSize : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    auto f = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    // An unknown name keeps the current frame, whereas passing a null frame to the other overload
    // clears it and resets the content size.
    if (f)
        setSpriteFrame(f);
}

void Sprite::setTextureRect(const Rect& rect)
{
    if (!m_frame || !m_frame->texture)
        return;
    auto f = SpriteFrame::create(m_frame->texture, rect);
    m_frame = f;
    setContentSize(f->originalSize);
}

void Sprite::setAntiAliasTexParameters()
{
    if (auto t = getTexture())
        if (!t->antiAlias())
            t->setAntiAlias(true);
}

void Sprite::setAliasTexParameters()
{
    if (auto t = getTexture())
        if (t->antiAlias())
            t->setAntiAlias(false);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& world)
{
    if (!m_frame || !m_frame->texture)
        return;
    const Color3B& c = getDisplayedColor();
    renderer->drawFrame(*m_frame, world, Color4B(c, getDisplayedOpacity()), m_blend, isFlipX(), isFlipY());
}

void Sprite::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    if (!m_frameName.empty())
        w.field("frame", m_frameName);
    if (!m_imageFile.empty())
        w.field("image", m_imageFile);
}

bool Sprite::matchesLookupKey(const std::string& key) const
{
    if (Node::matchesLookupKey(key))
        return true;
    return !key.empty() && (key == m_frameName || key == m_imageFile);
}

} // namespace zge
