/*
 * Reads property-list atlases into named frames that share one texture, and caches them by frame
 * name. Loading settles the format and the texture, then passes each entry through readFrame
 * before filing it. Three maps have to agree: m_frames holds the frames, m_owner tells which atlas
 * last supplied a name, and m_plists lists the names each loaded atlas brought in. Removing an
 * atlas walks its list and takes out just the frames it still owns.
 */
#include "zge/SpriteFrame.h"

#include "zge/Log.h"
#include "zge/PropertyList.h"

#include <cmath>

namespace zge {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated, const Vec2& offset,
                                                 const Size& originalSize)
{
    auto f = std::make_shared<SpriteFrame>();
    f->rect = rect;
    // A rectangle without area stands for the whole texture. The texture's size has to be read
    // here, before the pointer is moved into the frame.
    if ((rect.size.width <= 0 || rect.size.height <= 0) && texture)
        f->rect = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    f->texture = std::move(texture);
    f->rotated = rotated;
    f->offset = offset;
    f->originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : f->rect.size;
    return f;
}

// Places the trimmed rectangle within the untrimmed picture: centred, then shifted by the offset.
// With an original size of 100 x 80, a rectangle of 60 x 40 and an offset of (5, -3), the box
// starts at (25, 17).
Rect SpriteFrame::trimmedBox() const
{
    float x = (originalSize.width - rect.size.width) / 2 + offset.x;
    float y = (originalSize.height - rect.size.height) / 2 + offset.y;
    return Rect(x, y, rect.size.width, rect.size.height);
}

SpriteFrameCache& SpriteFrameCache::instance()
{
    static SpriteFrameCache c;
    return c;
}

namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/hero.plist" gives "ui/",
// and a bare file name gives an empty string.
std::string dirOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext)
{
    auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/hero" becomes "v1.2/hero.png", not
    // "v1.png".
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

constexpr float kMaxFrameValue = 65536.f;
// Frames per atlas; the game's largest holds a few hundred.
constexpr size_t kMaxFramesPerAtlas = 100000;

// One frame entry; format 0-2 use frame/offset/rotated/sourceSize, format 3 uses textureRect etc.
bool readFrame(const PlistValue& d, int format, SpriteFrame& f)
{
    std::optional<Rect> rect;
    std::optional<Vec2> offset;
    std::optional<Size> source;
    if (format == 3) {
        rect = parsePlistRect(d["textureRect"].asString());
        offset = parsePlistPoint(d["spriteOffset"].asString());
        source = parsePlistSize(d["spriteSourceSize"].asString());
        f.rotated = d["textureRotated"].asBool();
    } else if (format == 0) {
        rect = Rect(float(d.number("x")), float(d.number("y")), float(d.number("width")), float(d.number("height")));
        offset = Vec2(float(d.number("offsetX")), float(d.number("offsetY")));
        source = Size(float(d.number("originalWidth")), float(d.number("originalHeight")));
    } else {
        rect = parsePlistRect(d["frame"].asString());
        offset = parsePlistPoint(d["offset"].asString());
        source = parsePlistSize(d["sourceSize"].asString());
        f.rotated = d["rotated"].asBool();
    }
    // Only the rectangle is essential. An unusable offset or source size is replaced further down
    // instead of rejecting the frame.
    if (!rect || rect->size.width <= 0 || rect->size.height <= 0)
        return false;
    // Pages are at most 8192 wide: values beyond this are damage, and would overflow where the
    // renderer turns them into whole pixels.
    auto sane = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxFrameValue; };
    // A NaN size gets past the test above, since comparing NaN with zero is false, and is stopped
    // here.
    if (!sane(rect->origin.x) || !sane(rect->origin.y) || !sane(rect->size.width) || !sane(rect->size.height))
        return false;
    f.rect = *rect;
    f.offset = offset.value_or(Vec2());
    if (!sane(f.offset.x) || !sane(f.offset.y))
        f.offset = Vec2();
    Size s = source.value_or(rect->size);
    if (s.width <= 0 || s.height <= 0 || !sane(s.width) || !sane(s.height))
        s = rect->size;
    f.originalSize = s;
    return true;
}

} // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    // An atlas already loaded is not read again, even when a different textureFile is given.
    if (m_plists.count(plist))
        return true;
    auto root = loadPlistResource(plist);
    if (!root || !root->isDict()) {
        logError("SpriteFrameCache: cannot load atlas \"%s\"", plist.c_str());
        return false;
    }
    const PlistValue& meta = (*root)["metadata"];
    double formatNumber = meta.number("format", 2);
    int format = 2;
    // The range is checked before the conversion because casting an out-of-range double to int is
    // undefined. NaN fails both comparisons and also ends up as format 2.
    if (formatNumber >= 0 && formatNumber <= 3)
        format = int(formatNumber);
    else
        logError("SpriteFrameCache: \"%s\" has format %g; read as format 2", plist.c_str(), formatNumber);
    std::string tex = textureFile;
    // The caller's texture name wins, then the one in the metadata, taken relative to the plist's
    // folder, then the plist's own path with a .png extension.
    if (tex.empty()) {
        const std::string& named = meta["textureFileName"].asString();
        tex = named.empty() ? withExtension(plist, ".png") : dirOf(plist) + named;
    }
    // An existing image file is not decoded at this point; addImage just leaves the texture
    // pending.
    auto texture = TextureCache::instance().addImage(tex);
    std::vector<std::string> names;
    int bad = 0;
    for (const auto& kv : (*root)["frames"].entries()) {
        if (names.size() == kMaxFramesPerAtlas) {
            logError("SpriteFrameCache: \"%s\" has more than %zu frames; the rest are dropped", plist.c_str(),
                     kMaxFramesPerAtlas);
            break;
        }
        auto f = std::make_shared<SpriteFrame>();
        if (!readFrame(kv.second, format, *f)) {
            ++bad;
            continue;
        }
        f->texture = texture;
        f->name = kv.first;
        // A name already in the cache now points to the new frame, while sprites holding the old
        // one keep it through their shared pointer.
        m_frames[kv.first] = f;
        m_owner[kv.first] = plist;
        names.push_back(kv.first);
    }
    if (bad)
        logError("SpriteFrameCache: %d malformed frames skipped in \"%s\"", bad, plist.c_str());
    // Recorded even if every entry was malformed, so a repeated call returns early instead of
    // logging the same errors again.
    m_plists[plist] = std::move(names);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = m_plists.find(plist);
    if (it == m_plists.end())
        return;
    for (const auto& name : it->second) {
        // A later plist may have replaced the frame under the same name; that one stays.
        auto owner = m_owner.find(name);
        // If atlases A and B both supply "hero" and B was loaded last, the owner is B, and
        // removing A leaves "hero" alone.
        if (owner != m_owner.end() && owner->second == plist) {
            m_frames.erase(name);
            m_owner.erase(owner);
        }
    }
    m_plists.erase(it);
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name)
{
    if (!frame)
        return;
    frame->name = name;
    m_frames[name] = std::move(frame);
    // Without an owner, the frame survives the removal of an atlas that used the same name.
    m_owner.erase(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    m_frames.erase(name);
    m_owner.erase(name);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto f = findSpriteFrame(name);
    if (!f)
        logError("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return f;
}

void SpriteFrameCache::removeAll()
{
    m_frames.clear();
    // Forgetting the atlas names too lets addSpriteFramesWithFile load them afresh.
    m_plists.clear();
    m_owner.clear();
}

} // namespace zge
