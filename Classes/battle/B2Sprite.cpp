#include "battle/B2Sprite.h"

#include "zge/DumpWriter.h"
#include "zge/SpriteFrame.h"
#include "zge/Texture.h"

B2Sprite* B2Sprite::create(const std::string& imageFile)
{
    auto* s = zge::createNode<B2Sprite>();
    if (!s)
        return nullptr;
    // A missing picture gives an empty sprite (logged by the cache): its body still falls and expires.
    s->m_imageFile = imageFile;
    s->setSpriteFrame(zge::SpriteFrame::create(zge::TextureCache::instance().addImage(imageFile)));
    return s;
}

void B2Sprite::dumpFields(zge::DumpWriter& w) const
{
    zge::Sprite::dumpFields(w);
    w.field("shell", m_isShell);
}
