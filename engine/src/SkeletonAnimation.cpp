/*
 * Shows a skeleton animation as a scene node. Creation from files goes through a cache of parsed
 * data keyed by both paths and the scale. update() only moves the track time; refreshPose() works
 * out the pose when a draw, a dump or another caller of quads() asks for it, and remembers its
 * animation and time so that the same moment isn't posed twice. draw() passes over figures well
 * outside the window and batches the remaining quads by page and blend mode.
 */
#include "zge/SkeletonAnimation.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/Texture.h"

#include <algorithm>
#include <unordered_map>

#include <sys/stat.h>

namespace zge {

namespace {

// Every rocket, explosion and zombie of a kind reads the same two files: parsing them again each time
// was a third of a crowded battle frame. A file that changed on disk since is read afresh.
struct FileStamp {
    long long seconds = 0, nanoseconds = 0, size = 0;
    bool operator==(const FileStamp& o) const
    {
        return seconds == o.seconds && nanoseconds == o.nanoseconds && size == o.size;
    }
};

// Returns false for an empty path or a failed stat(); createWithFile() then neither reads nor
// fills the cache.
bool stampOf(const std::string& full, FileStamp& out)
{
    struct stat st {};
    if (full.empty() || ::stat(full.c_str(), &st) != 0)
        return false;
    out = {static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec),
           static_cast<long long>(st.st_size)};
    return true;
}

struct CachedSkeleton {
    FileStamp skeleton, atlas;
    std::shared_ptr<const SkeletonData> data; // figures made from it share it
};

// Entries stay for the life of the program. A changed file replaces its entry on the next load,
// while figures already made hold the old data through their shared_ptr.
std::unordered_map<std::string, CachedSkeleton>& skeletonCache()
{
    static std::unordered_map<std::string, CachedSkeleton> cache;
    return cache;
}

} // namespace

// owned may be null, as from createWithData(); the caller must then keep data alive as long as the
// node.
SkeletonAnimation::SkeletonAnimation(const SkeletonData* data, std::shared_ptr<const SkeletonData> owned)
    : m_owned(std::move(owned)), m_data(data), m_skeleton(data), m_state(data)
{
    scheduleUpdate();
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                     float scale)
{
    // An unsafe name is refused (and logged) by the read below, as before.
    auto pathOf = [](const std::string& name) {
        return FileUtils::isSafeRelativeName(name) ? FileUtils::instance().fullPathForFilename(name) : std::string();
    };
    const std::string skeletonPath = pathOf(skeletonFile), atlasPath = pathOf(atlasFile);
    FileStamp skeletonStamp, atlasStamp;
    // Stamps are taken before the files are read, so a file rewritten in between no longer matches
    // and is parsed again next time.
    const bool stamped = stampOf(skeletonPath, skeletonStamp) && stampOf(atlasPath, atlasStamp);
    // Scale is part of the key because the reader is given it before parsing, so data for 1 and
    // for 0.5 must not be shared.
    const std::string key = skeletonPath + '\n' + atlasPath + '\n' + std::to_string(scale);
    if (stamped) {
        auto it = skeletonCache().find(key);
        if (it != skeletonCache().end() && it->second.skeleton == skeletonStamp && it->second.atlas == atlasStamp) {
            auto* node = new SkeletonAnimation(it->second.data.get(), it->second.data);
            node->autorelease();
            return node;
        }
    }
    std::string error;
    auto atlas = SkeletonAtlas::createFromFile(atlasFile, &error);
    if (!atlas) {
        logError("%s: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    SkeletonJson json(atlas);
    json.setScale(scale);
    auto data = json.readSkeletonDataFile(skeletonFile);
    if (!data) {
        logError("%s: %s", skeletonFile.c_str(), json.error().c_str());
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> shared = std::move(data);
    if (stamped)
        skeletonCache()[key] = {skeletonStamp, atlasStamp, shared};
    auto* node = new SkeletonAnimation(shared.get(), shared);
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(const SkeletonData* data)
{
    if (!data)
        return nullptr;
    auto* node = new SkeletonAnimation(data, nullptr);
    node->autorelease();
    return node;
}

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    if (trackIndex != 0) {
        logError("SkeletonAnimation: only track 0 is supported (asked for %d)", trackIndex);
        return false;
    }
    if (!m_state.setAnimation(name, loop))
        return false;
    invalidatePose();
    return true;
}

// A finished animation that doesn't loop stays at its duration, so its time equals the stored one
// and it isn't posed again.
void SkeletonAnimation::refreshPose() const
{
    const SkeletonAnimationData* anim = m_state.current();
    const float time = m_state.animationTime();
    if (m_poseValid && anim == m_posedAnimation && time == m_posedTime)
        return;
    m_state.apply(m_skeleton);
    m_skeleton.updateWorldTransform();
    m_poseValid = true;
    m_posedAnimation = anim;
    m_posedTime = time;
}

void SkeletonAnimation::update(float dt) { m_state.update(dt); }

std::vector<SkeletonQuad> SkeletonAnimation::quads() const
{
    refreshPose();
    std::vector<SkeletonQuad> out;
    m_skeleton.collectQuads(out);
    return out;
}

namespace {
Rect boundsOf(const std::vector<SkeletonQuad>& pictures)
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Until the first corner is seen the zeros are placeholders; folding them in would stretch the
    // box to the origin. No pictures at all gives an empty box at 0, 0.
    bool any = false;
    for (const SkeletonQuad& q : pictures)
        for (int k = 0; k < 4; ++k) {
            const float x = q.vertices[k * 2], y = q.vertices[k * 2 + 1];
            x0 = any ? std::min(x0, x) : x;
            x1 = any ? std::max(x1, x) : x;
            y0 = any ? std::min(y0, y) : y;
            y1 = any ? std::max(y1, y) : y;
            any = true;
        }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
} // namespace

Rect SkeletonAnimation::poseBounds() const { return boundsOf(quads()); }

namespace {
uint8_t channel(float v)
{
    // Clamps to the range 0 to 1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<uint8_t>(v <= 0.f ? 0 : v >= 1.f ? 255 : v * 255.f + 0.5f);
}
} // namespace

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& world)
{
    if (m_drawnOnce) {
        // A figure whose last pose, with half its size again for the poses since, lies wholly outside
        // the window is neither posed nor drawn (a battle keeps many zombies off screen).
        const Rect& b = m_drawnBounds;
        // A box 100 wide gets 50 + 8 on each side, 216 in all; the fixed 8 leaves a margin even
        // around a tiny figure.
        const float mx = b.size.width * 0.5f + 8.f, my = b.size.height * 0.5f + 8.f;
        const Rect reach =
            world.apply(Rect(b.origin.x - mx, b.origin.y - my, b.size.width + 2 * mx, b.size.height + 2 * my));
        const Size view = renderer->viewSize();
        const bool outside =
            reach.getMaxX() < 0 || reach.getMinX() > view.width || reach.getMaxY() < 0 || reach.getMinY() > view.height;
        // Now and then the pose is looked at anyway: an animation may grow far beyond its last pose.
        if (outside && ++m_skippedDraws % 16 != 0)
            return;
        if (outside) {
            // Only the bounds are renewed on this draw; if they now reach the window, the next
            // draw shows the figure.
            m_drawnBounds = poseBounds();
            return;
        }
        m_skippedDraws = 0;
    }
    std::vector<SkeletonQuad> pictures = quads();
    if (pictures.empty())
        return;
    m_drawnBounds = boundsOf(pictures);
    m_drawnOnce = true;
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    // Consecutive pictures of one page and blend mode go out in one call.
    size_t i = 0;
    while (i < pictures.size()) {
        const AtlasPage* page = pictures[i].page;
        bool additive = pictures[i].additive;
        // Each page is looked up once per node, and a null result would be kept as well, not asked
        // for again on every draw.
        auto found = m_textures.find(page);
        if (found == m_textures.end())
            found = m_textures.emplace(page, TextureCache::instance().addImage(page->file)).first;
        const Texture* texture = found->second.get();
        float tw = texture ? static_cast<float>(texture->pixelsWide()) : 1.f;
        float th = texture ? static_cast<float>(texture->pixelsHigh()) : 1.f;
        m_vertices.clear();
        // The first quad matches its own page and blend mode, so i advances on each outer pass and
        // the outer loop ends. Order is kept: pages A, A, B, A of one blend mode make three runs,
        // not two.
        for (; i < pictures.size() && pictures[i].page == page && pictures[i].additive == additive; ++i) {
            const SkeletonQuad& q = pictures[i];
            Color4B c(channel(q.color.r * tint.r / 255.f), channel(q.color.g * tint.g / 255.f),
                      channel(q.color.b * tint.b / 255.f), channel(q.color.a * opacity));
            if (c.a == 0)
                continue;
            auto corner = [&](int k) {
                // Texture coordinates go out in pixels: a u of 0.5 on a texture 256 wide becomes
                // 128. Without a texture they stay unscaled.
                return RenderVertex{Vec2(q.vertices[k * 2], q.vertices[k * 2 + 1]),
                                    Vec2(q.uvs[k * 2] * tw, q.uvs[k * 2 + 1] * th), c};
            };
            // Two triangles share the diagonal from corner 0 to corner 2, which makes six vertices
            // per quad.
            for (int k : {0, 1, 2, 0, 2, 3})
                m_vertices.push_back(corner(k));
        }
        if (!m_vertices.empty())
            renderer->drawTriangles(texture, m_vertices.data(), m_vertices.size(), world,
                                    additive ? BlendFunc::additive() : BlendFunc::alphaBlend());
    }
}

void SkeletonAnimation::dumpFields(DumpWriter& writer) const
{
    Node::dumpFields(writer);
    const SkeletonAnimationData* anim = m_state.current();
    writer.field("file", m_data ? m_data->file() : std::string());
    writer.field("animation", anim ? anim->name : std::string());
    writer.field("loop", m_state.loop());
    // Track time is not wrapped, so a looping animation of duration 2 at track time 5 writes frame
    // 150 against frames 60.
    writer.field("frame", static_cast<int>(m_state.trackTime() * 30.0));
    writer.field("frames", anim ? static_cast<int>(anim->duration * 30.0) : 0);
    // What the pose covers on screen (window points, top-left origin, as the node boxes are): the
    // node's own box is empty, a skeleton's picture is its bones'.
    const Rect drawn = getNodeToWorldTransform().apply(poseBounds());
    const float winH = Director::getInstance()->getWinSize().height;
    writer.key("drawn");
    writer.beginObject();
    writer.field("x", drawn.getMinX());
    // World y grows upwards, so the top edge is the larger value: in a window 320 high, a top edge
    // at 300 gives y = 20.
    writer.field("y", winH - drawn.getMaxY());
    writer.field("width", drawn.size.width);
    writer.field("height", drawn.size.height);
    writer.endObject();
}

} // namespace zge
