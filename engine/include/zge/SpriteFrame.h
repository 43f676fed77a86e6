#ifndef ZGE_SPRITEFRAME_H
#define ZGE_SPRITEFRAME_H

#include "zge/Texture.h"
#include "zge/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zge {

/// A named part of a texture. `rect` is in texture pixels with its origin at the top-left and holds the
/// picture's unrotated size; a rotated frame is stored turned 90° clockwise in the atlas, so it covers
/// rect.height x rect.width there. `offset` moves the trimmed picture's centre from the centre of the
/// untrimmed `originalSize` box (y up). Sprites take `originalSize` as their content size.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::string name;

    /// A frame covering `rect` of `texture` (the whole texture when rect is empty), untrimmed.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, const Rect& rect = Rect(), bool rotated = false,
                                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    /// Where the trimmed picture sits inside the original box, in points, y up.
    Rect trimmedBox() const;
};

/// Frames by name, filled from property-list atlases. Sprites hold their frames, so removing a plist's
/// frames from the cache never breaks sprites already built from them.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Adds every frame of an atlas plist. The texture is `textureFile` when given, else the plist's
    /// metadata textureFileName (beside the plist), else the plist's name with ".png". Adding a plist
    /// that is already loaded does nothing. False, with a log line, when the plist cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = "");
    /// Removes the frames that plist added (those not replaced since by another plist).
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isPlistLoaded(const std::string& plist) const { return m_plists.count(plist) != 0; }

    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    /// The frame or null (logged: a missing frame is a content fault worth seeing).
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    /// Same without the log line, for "frame first, then file" lookups.
    std::shared_ptr<SpriteFrame> findSpriteFrame(const std::string& name) const;
    void removeAll();
    size_t count() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, std::shared_ptr<SpriteFrame>> m_frames;
    std::map<std::string, std::vector<std::string>> m_plists;
    std::map<std::string, std::string> m_owner; // frame name -> plist that added it
};

} // namespace zge

#endif
