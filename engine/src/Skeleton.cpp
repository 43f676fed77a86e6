/*
 * Poses a bone hierarchy from keyframed timelines and turns the result into textured quads.
 * AnimationState maps track time to animation time and hands it to Skeleton::apply(), which resets
 * to the setup pose and lays the timelines over it in local terms. updateWorldTransform() must
 * then run before collectQuads() or bounds(), which read the world matrices. Bone, slot and
 * timeline indices tie the shared SkeletonData to the arrays held per figure.
 */
#include "zge/Log.h"
#include "zge/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {

constexpr float kDegRad = 3.14159265358979f / 180.f;

// Brings an angle into -180 to 180, both ends included: 350 becomes -10, -270 becomes 90 and 540
// becomes 180.
float wrapDegrees(float deg)
{
    deg = std::fmod(deg, 360.f);
    if (deg > 180.f)
        deg -= 360.f;
    else if (deg < -180.f)
        deg += 360.f;
    return deg;
}

// One coordinate of a cubic curve with its ends fixed at 0 and 1, so the term for the start point
// drops out. With p1 = p2 = 0.5, t = 0.5 gives 0.1875 + 0.1875 + 0.125 = 0.5.
float bezierAt(float t, float p1, float p2)
{
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

/// Index of the last key at or before `time`, or -1 before the first.
int keyBefore(const std::vector<float>& times, float time)
{
    // times must be ascending. With keys 0, 0.5 and 1, time 0.5 finds the third key and so returns
    // 1.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

/// Interpolates `width` values of a timeline at `time` into out; `k` is the key at or before it.
void sample(const Timeline& tl, float time, int k, int width, float* out)
{
    if (k < 0)
        k = 0;
    const float* a = &tl.values[static_cast<size_t>(k * width)];
    // Up to the first key and from the last one on, that key's values are held.
    if (static_cast<size_t>(k + 1) >= tl.times.size() || time <= tl.times[static_cast<size_t>(k)]) {
        std::copy(a, a + width, out);
        return;
    }
    const float* b = &tl.values[static_cast<size_t>((k + 1) * width)];
    float t0 = tl.times[static_cast<size_t>(k)], t1 = tl.times[static_cast<size_t>(k + 1)];
    float p = t1 > t0 ? (time - t0) / (t1 - t0) : 1.f;
    p = tl.curves[static_cast<size_t>(k)].apply(p);
    for (int i = 0; i < width; ++i) {
        float delta = b[i] - a[i];
        // Rotation goes the short way round: from 170 to -170 the raw delta of -340 becomes 20.
        if (tl.type == Timeline::Rotate)
            delta = wrapDegrees(delta);
        out[i] = a[i] + delta * p;
    }
}

} // namespace

float Curve::apply(float percent) const
{
    if (kind == Stepped)
        return 0.f;
    if (kind == Linear || percent <= 0.f || percent >= 1.f)
        return percent;
    // Solve x(t) = percent by bisection, then read y(t).
    float lo = 0.f, hi = 1.f, t = percent;
    // Halving 24 times narrows t to about 6e-8, near float precision. It relies on x(t) rising, as
    // it does while cx1 and cx2 lie between 0 and 1.
    for (int i = 0; i < 24; ++i) {
        t = (lo + hi) / 2;
        if (bezierAt(t, cx1, cx2) < percent)
            lo = t;
        else
            hi = t;
    }
    return bezierAt(t, cy1, cy2);
}

// Keeps a bare pointer to data, which must outlive the skeleton.
Skeleton::Skeleton(const SkeletonData* data) : m_data(data)
{
    m_bones.resize(data->bones().size());
    m_slots.resize(data->slots().size());
    // Looked up once: every pose starts from the setup attachments.
    const auto& sd = data->slots();
    m_setupAttachments.resize(sd.size());
    for (size_t i = 0; i < sd.size(); ++i)
        m_setupAttachments[i] = data->attachment(static_cast<int>(i), sd[i].attachment);
    setToSetupPose();
    updateWorldTransform();
}

// Resets local values only; the world matrices stay as they were until updateWorldTransform().
void Skeleton::setToSetupPose()
{
    const auto& bd = m_data->bones();
    for (size_t i = 0; i < bd.size(); ++i) {
        Bone& b = m_bones[i];
        b.x = bd[i].x;
        b.y = bd[i].y;
        b.rotation = bd[i].rotation;
        b.scaleX = bd[i].scaleX;
        b.scaleY = bd[i].scaleY;
    }
    const auto& sd = m_data->slots();
    for (size_t i = 0; i < sd.size(); ++i) {
        m_slots[i].color = sd[i].color;
        m_slots[i].attachment = m_setupAttachments[i];
    }
}

// Finds the key in force without a search in the usual case: in forward play, time is still within
// the cached key's span or the next one's. A jump, such as a loop restart, falls back to the
// binary search. Returns -1 before the first key.
int Skeleton::keyAt(const Timeline& tl, size_t timeline, float time)
{
    TimelineCache& c = m_timelineCache[timeline];
    const auto& t = tl.times;
    const int n = static_cast<int>(t.size());
    int k = c.key;
    auto fits = [&](int key) {
        return key >= 0 && key < n && t[static_cast<size_t>(key)] <= time &&
               (key + 1 >= n || time < t[static_cast<size_t>(key + 1)]);
    };
    if (fits(k))
        return k;
    if (fits(k + 1))
        k = k + 1;
    else
        k = keyBefore(t, time);
    // The stored attachment belongs to the old key, so it is dropped along with it.
    if (k != c.key) {
        c.key = k;
        c.attachment = nullptr;
    }
    return k;
}

void Skeleton::apply(const SkeletonAnimationData& animation, float time)
{
    setToSetupPose();
    // Cached keys index one animation's timelines, so another animation starts with a fresh cache
    // of the right size; keyAt() indexes it unchecked.
    if (m_cachedAnimation != &animation) {
        m_cachedAnimation = &animation;
        m_timelineCache.assign(animation.timelines.size(), TimelineCache{});
    }
    const auto& bd = m_data->bones();
    for (size_t t = 0; t < animation.timelines.size(); ++t) {
        const Timeline& tl = animation.timelines[t];
        if (tl.times.empty() || tl.index < 0)
            continue;
        size_t i = static_cast<size_t>(tl.index);
        float v[4];
        const int k = keyAt(tl, t, time);
        switch (tl.type) {
        case Timeline::Rotate:
            // Before its first key a timeline leaves the setup value alone. Later values are
            // offsets for rotation and translation, factors for scale and replacements for color.
            if (time < tl.times.front())
                break;
            sample(tl, time, k, 1, v);
            m_bones[i].rotation = bd[i].rotation + wrapDegrees(v[0]);
            break;
        case Timeline::Translate:
            if (time < tl.times.front())
                break;
            sample(tl, time, k, 2, v);
            m_bones[i].x = bd[i].x + v[0];
            m_bones[i].y = bd[i].y + v[1];
            break;
        case Timeline::Scale:
            if (time < tl.times.front())
                break;
            sample(tl, time, k, 2, v);
            m_bones[i].scaleX = bd[i].scaleX * v[0];
            m_bones[i].scaleY = bd[i].scaleY * v[1];
            break;
        case Timeline::Color:
            if (time < tl.times.front())
                break;
            sample(tl, time, k, 4, v);
            m_slots[i].color = SkeletonColor{v[0], v[1], v[2], v[3]};
            break;
        case Timeline::Attachment: {
            if (k < 0)
                break;
            TimelineCache& c = m_timelineCache[t];
            // A found attachment is kept until the key changes, so the lookup by name isn't
            // repeated each frame.
            if (!c.attachment)
                c.attachment = m_data->attachment(tl.index, tl.names[static_cast<size_t>(k)]);
            m_slots[i].attachment = c.attachment;
            break;
        }
        }
    }
}

void Skeleton::updateWorldTransform()
{
    const auto& bd = m_data->bones();
    for (size_t i = 0; i < m_bones.size(); ++i) {
        Bone& b = m_bones[i];
        float r = b.rotation * kDegRad;
        float cs = std::cos(r), sn = std::sin(r);
        // The 2x2 matrix is rotation times scale: at 90 degrees with scales 2 and 1 it is about 0,
        // -1, 2, 0, so local x points along positive y.
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (bd[i].parent < 0) {
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        // Parents always come before their children in the bone list.
        const Bone& p = m_bones[static_cast<size_t>(bd[i].parent)];
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
    }
}

void Skeleton::collectQuads(std::vector<SkeletonQuad>& out) const
{
    const auto& sd = m_data->slots();
    const SkeletonAtlas* atlas = m_data->atlas();
    // Quads come out in slot order, which SkeletonAnimation::draw() keeps as the painting order.
    // Slots with nothing to show are skipped.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const RegionAttachment* att = m_slots[i].attachment;
        if (!att || !att->region || !atlas)
            continue;
        const Bone& b = m_bones[static_cast<size_t>(sd[i].bone)];
        SkeletonQuad q;
        q.page = &atlas->pages()[static_cast<size_t>(att->region->page)];
        for (int v = 0; v < 4; ++v) {
            float ox = att->offset[v * 2], oy = att->offset[v * 2 + 1];
            q.vertices[v * 2] = ox * b.a + oy * b.b + b.worldX;
            q.vertices[v * 2 + 1] = ox * b.c + oy * b.d + b.worldY;
        }
        q.uvs = att->uvs;
        const SkeletonColor& sc = m_slots[i].color;
        q.color = SkeletonColor{sc.r * att->color.r, sc.g * att->color.g, sc.b * att->color.b, sc.a * att->color.a};
        q.additive = sd[i].additive;
        out.push_back(q);
    }
}

// Returns false and leaves the four outputs untouched when no slot yields a quad.
bool Skeleton::bounds(float& minX, float& minY, float& maxX, float& maxY) const
{
    std::vector<SkeletonQuad> quads;
    collectQuads(quads);
    if (quads.empty())
        return false;
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (const auto& q : quads)
        for (int v = 0; v < 4; ++v) {
            minX = std::min(minX, q.vertices[v * 2]);
            maxX = std::max(maxX, q.vertices[v * 2]);
            minY = std::min(minY, q.vertices[v * 2 + 1]);
            maxY = std::max(maxY, q.vertices[v * 2 + 1]);
        }
    return true;
}

// An unknown name, or no data at all, leaves the running animation as it was.
bool AnimationState::setAnimation(const std::string& name, bool loop)
{
    const SkeletonAnimationData* anim = m_data ? m_data->findAnimation(name) : nullptr;
    if (!anim) {
        logError("Skeleton animation not found: %s", name.c_str());
        return false;
    }
    m_current = anim;
    m_loop = loop;
    m_trackTime = 0;
    return true;
}

float AnimationState::animationTime() const
{
    if (!m_current)
        return 0;
    float d = m_current->duration;
    if (d <= 0)
        return 0;
    // With duration 2, track time 5 gives 1 when looping and 2 when not; when looping, exactly 2
    // wraps to 0.
    if (m_loop)
        return static_cast<float>(std::fmod(m_trackTime, static_cast<double>(d)));
    return static_cast<float>(std::min(m_trackTime, static_cast<double>(d)));
}

void AnimationState::apply(Skeleton& skeleton) const
{
    if (m_current)
        skeleton.apply(*m_current, animationTime());
    else
        skeleton.setToSetupPose();
}

} // namespace zge
