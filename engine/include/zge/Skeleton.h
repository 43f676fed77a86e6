#ifndef ZGE_SKELETON_H
#define ZGE_SKELETON_H

// Skeleton animation: the JSON skeletons that 2D skeleton editors export, with their text atlases.
// Read once into SkeletonData (shareable by many figures), posed per figure by Skeleton and timed by
// AnimationState. Supported: bones (parent, position, rotation, scale), slots, region attachments of
// the default skin, and rotate, translate, scale, attachment and colour timelines with linear,
// stepped or bezier curves. Times are in seconds.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zge {

struct SkeletonColor {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

/// One page (texture image) of an atlas.
struct AtlasPage {
    std::string name;     ///< file name as written in the atlas
    std::string file;     ///< resource path: the atlas's folder + name
    int width = 0, height = 0;
};

/// One packed picture. x, y are pixels from the page's top-left; width, height the packed size
/// before rotation; orig and offset undo whitespace stripping.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int origWidth = 0, origHeight = 0;
    int offsetX = 0, offsetY = 0;
    int degrees = 0; ///< 0 or 90 (packed turned clockwise)
    /// Page texture coordinates, 0..1, v down.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class SkeletonAtlas {
public:
    /// Parses the text atlas format; null (with `error` set) when the text holds no page.
    static std::shared_ptr<SkeletonAtlas> parse(const std::string& text, const std::string& folder,
                                                std::string* error = nullptr);
    /// Reads a resource file through FileUtils; null when missing or unreadable.
    static std::shared_ptr<SkeletonAtlas> createFromFile(const std::string& atlasFile, std::string* error = nullptr);

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const std::vector<AtlasRegion>& regions() const { return m_regions; }

private:
    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
    std::map<std::string, size_t> m_byName;
};

struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
    std::string name;   ///< key in the skin
    std::string path;   ///< region name in the atlas
    const AtlasRegion* region = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    SkeletonColor color;
    /// Local corner offsets relative to the bone: BL, TL, TR, BR as x,y pairs.
    float offset[8] = {};
    /// Texture coordinates for the same corners.
    float uvs[8] = {};
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment; ///< setup attachment, empty for none
    SkeletonColor color;
    bool additive = false;
};

/// Interpolation between a key and the next.
struct Curve {
    enum Kind : uint8_t { Linear, Stepped, Bezier } kind = Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    /// Maps the linear fraction 0..1 between two keys to the eased fraction.
    float apply(float percent) const;
};

struct Timeline {
    enum Type : uint8_t { Rotate, Translate, Scale, Attachment, Color } type = Rotate;
    int index = 0;                           ///< bone (rotate/translate/scale) or slot
    std::vector<float> times;
    std::vector<float> values;               ///< per key: 1 (rotate), 2 (translate/scale) or 4 (colour)
    std::vector<Curve> curves;               ///< per key except the last
    std::vector<std::string> names;          ///< attachment keys; empty string = none
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
public:
    const std::vector<BoneData>& bones() const { return m_bones; }
    const std::vector<SlotData>& slots() const { return m_slots; }
    const std::vector<SkeletonAnimationData>& animations() const { return m_animations; }
    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    /// The default skin's attachment `name` for a slot, or null.
    const RegionAttachment* attachment(int slot, const std::string& name) const;
    float width() const { return m_width; }
    float height() const { return m_height; }
    const SkeletonAtlas* atlas() const { return m_atlas.get(); }
    /// The resource name it was read from; empty when read from text.
    const std::string& file() const { return m_file; }

private:
    friend class SkeletonJson;
    std::string m_file;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<std::map<std::string, RegionAttachment>> m_skin; ///< per slot
    std::vector<SkeletonAnimationData> m_animations;
    float m_width = 0, m_height = 0;
    std::shared_ptr<SkeletonAtlas> m_atlas; ///< stays alive with the data
};

/// Reads skeleton JSON against an atlas. The reader can be thrown away after reading; the data
/// keeps the atlas.
class SkeletonJson {
public:
    explicit SkeletonJson(std::shared_ptr<SkeletonAtlas> atlas) : m_atlas(std::move(atlas)) {}
    void setScale(float scale) { m_scale = scale; }
    /// Null on failure, with error() telling why.
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& file);
    const std::string& error() const { return m_error; }

private:
    std::shared_ptr<SkeletonAtlas> m_atlas;
    float m_scale = 1.f;
    std::string m_error;
};

/// One drawable picture of a posed skeleton: a quad in skeleton space.
struct SkeletonQuad {
    const AtlasPage* page = nullptr;
    float vertices[8] = {}; ///< BL, TL, TR, BR
    const float* uvs = nullptr;
    SkeletonColor color;
    bool additive = false;
};

/// A posable instance over shared data.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData* data);

    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0; ///< world = (a*x + b*y + worldX, c*x + d*y + worldY)
    };
    struct Slot {
        const RegionAttachment* attachment = nullptr;
        SkeletonColor color;
    };

    void setToSetupPose();
    /// Poses the skeleton at `time` of the animation (setup pose first, then every timeline).
    void apply(const SkeletonAnimationData& animation, float time);
    void updateWorldTransform();
    /// Attached regions in draw order.
    void collectQuads(std::vector<SkeletonQuad>& out) const;
    /// Bounds of the attached regions in skeleton space; false when nothing is attached.
    bool bounds(float& minX, float& minY, float& maxX, float& maxY) const;

    const SkeletonData* data() const { return m_data; }
    const std::vector<Bone>& bones() const { return m_bones; }
    const std::vector<Slot>& slots() const { return m_slots; }

private:
    /// Per timeline of the animation last applied: the key used last time (posing moves forward
    /// through time, so the next key is nearly always that one or the one after) and, for attachment
    /// timelines, the attachment that key resolved to.
    struct TimelineCache {
        int key = -1;
        const RegionAttachment* attachment = nullptr;
    };
    int keyAt(const Timeline& tl, size_t timeline, float time);

    const SkeletonData* m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<const RegionAttachment*> m_setupAttachments;
    const SkeletonAnimationData* m_cachedAnimation = nullptr;
    std::vector<TimelineCache> m_timelineCache;
};

/// Track 0 of an animation state: one animation at a time, looping or not. Track time is never
/// clamped or wrapped, so it keeps growing after the end of a non-looping animation; posing wraps
/// (loop) or holds the last pose.
class AnimationState {
public:
    explicit AnimationState(const SkeletonData* data) : m_data(data) {}
    /// False (and the track left as it was) when the skeleton has no such animation.
    bool setAnimation(const std::string& name, bool loop);
    void clear() { m_current = nullptr; m_trackTime = 0; }
    void update(float dt) { if (m_current) m_trackTime += static_cast<double>(dt) * m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s; }
    float timeScale() const { return m_timeScale; }
    void apply(Skeleton& skeleton) const;

    const SkeletonAnimationData* current() const { return m_current; }
    bool loop() const { return m_loop; }
    /// Seconds since the animation was set, scaled; kept in double so frame counts stay exact.
    double trackTime() const { return m_trackTime; }
    /// The time within the animation that is shown.
    float animationTime() const;

private:
    const SkeletonData* m_data;
    const SkeletonAnimationData* m_current = nullptr;
    bool m_loop = false;
    double m_trackTime = 0;
    float m_timeScale = 1;
};

} // namespace zge

#endif
