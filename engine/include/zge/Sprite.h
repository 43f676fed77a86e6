#ifndef ZGE_SPRITE_H
#define ZGE_SPRITE_H

#include "zge/Node.h"
#include "zge/BlendFunc.h"
#include "zge/SpriteFrame.h"

#include <memory>
#include <string>

namespace zge {

/// A picture node: a sprite frame (from the frame cache, an image file, or a rectangle of a texture)
/// drawn in its untrimmed content box, tinted by its colour, faded by its opacity, mirrored by its
/// flips. Anchor (0.5, 0.5) by default.
///
/// A missing frame or file never gives a null sprite: the sprite is empty (size 0, draws nothing),
/// keeps the name it was asked for (so dumps show it) and the miss is logged.
///
/// Stable interface: widgets (menu items, progress timers, UI images) build on it.
class Sprite : public Node {
public:
    /// An empty sprite.
    static Sprite* create();
    /// Sprite of a frame in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    /// Sprite of a whole picture file, through the texture cache.
    static Sprite* create(const std::string& imageFile);
    /// Sprite of a rectangle of a picture file, in pixels with the origin at the top left (digit strips).
    static Sprite* create(const std::string& imageFile, const Rect& rect);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect = Rect());
    /// Frame of that name when the cache has one, else the picture file of that name.
    static Sprite* createWithFrameOrFile(const std::string& name);

    bool init() override;
    const char* kindName() const override { return "Sprite"; }
    bool isColorCapable() const override { return true; }

    /// Shows another frame; the content size becomes the frame's untrimmed size.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    /// By cache name; an unknown name keeps the current picture (logged).
    void setSpriteFrame(const std::string& frameName);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return m_frame; }
    /// True when the sprite shows this frame object.
    bool isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const { return m_frame == frame; }
    /// Cuts another rectangle (texture pixels, top-left origin) out of the current texture.
    void setTextureRect(const Rect& rect);
    std::shared_ptr<Texture> getTexture() const { return m_frame ? m_frame->texture : nullptr; }

    /// The frame name or picture file this sprite was made from ("" for textures made in code).
    const std::string& getFrameName() const { return m_frameName; }
    const std::string& getImageFile() const { return m_imageFile; }

    /// Linear filtering on the sprite's texture (the game asks for it everywhere) or nearest.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& world) override;
    void dumpFields(DumpWriter& writer) const override;
    /// Matches the node name, the frame name and the picture file.
    bool matchesLookupKey(const std::string& key) const override;

protected:
    std::shared_ptr<SpriteFrame> m_frame;
    std::string m_frameName;
    std::string m_imageFile;
    BlendFunc m_blend = BlendFunc::alphaBlend();
};

} // namespace zge

#endif
