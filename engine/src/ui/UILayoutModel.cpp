/*
 * Evaluates the layout model: it finds widgets and actions by name and works out the pose of a
 * widget at a moment of an action. A pose is sampled property by property, because a keyframe may
 * set just some of them. Sampling needs the keyframes in ascending time order.
 */
#include "zge/UILayoutModel.h"

#include "zge/Log.h"


#include <algorithm>
#include <cmath>

namespace zge {

const UIWidgetDesc* UIWidgetDesc::find(const std::string& widgetName) const
{
    if (name == widgetName)
        return this;
    for (const auto& c : children)
        if (const UIWidgetDesc* hit = c.find(widgetName))
            return hit;
    return nullptr;
}

float applyUIEase(UIEase ease, float rate, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    // A rate of zero or less falls back to 1, which also keeps 1 / rate finite in the Out case.
    if (rate <= 0)
        rate = 1;
    switch (ease) {
    case UIEase::Linear: return t;
    case UIEase::In: return std::pow(t, rate);
    case UIEase::Out: return std::pow(t, 1.f / rate);
    case UIEase::InOut:
        // Each half of the curve is eased separately. With rate 2, t = 0.25 gives 0.5 * 0.5^2 =
        // 0.125 and t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
        t *= 2;
        return t < 1 ? 0.5f * std::pow(t, rate) : 1.f - 0.5f * std::pow(2.f - t, rate);
    }
    return t;
}

namespace {

float lerpValue(float a, float b, float p) { return a + (b - a) * p; }
UIVec2 lerpValue(const UIVec2& a, const UIVec2& b, float p)
{
    return {a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p};
}

// Interpolates one optional property between its nearest keyframes around t, skipping keyframes
// that do not set it. With positions at 0 and 2 and only a rotation at 1, the position at 1 is
// still halfway between its own two. After the last keyframe the value holds.
template <typename T, typename Get>
std::optional<T> sampleProperty(const std::vector<UIKeyframe>& frames, float t, Get get)
{
    const UIKeyframe* before = nullptr;
    const UIKeyframe* after = nullptr;
    for (const auto& k : frames) {
        if (!get(k))
            continue;
        if (k.time <= t) {
            before = &k;
        } else {
            after = &k;
            break;
        }
    }
    if (!before)
        return std::nullopt;   // the widget keeps its own value until the first keyframe
    if (!after)
        return *get(*before);
    float span = after->time - before->time;
    float p = span > 0 ? applyUIEase(before->ease, before->rate, (t - before->time) / span) : 1.f;
    return lerpValue(*get(*before), *get(*after), p);
}

} // namespace

UIPose UITrack::sample(float t) const
{
    UIPose out;
    out.position = sampleProperty<UIVec2>(keyframes, t, [](const UIKeyframe& k) { return k.pose.position; });
    out.scale = sampleProperty<UIVec2>(keyframes, t, [](const UIKeyframe& k) { return k.pose.scale; });
    out.rotation = sampleProperty<float>(keyframes, t, [](const UIKeyframe& k) { return k.pose.rotation; });
    out.opacity = sampleProperty<float>(keyframes, t, [](const UIKeyframe& k) { return k.pose.opacity; });
    // Visibility cannot be blended, so it switches: the latest keyframe at or before t that sets
    // it wins.
    for (const auto& k : keyframes)
        if (k.pose.visible && k.time <= t)
            out.visible = k.pose.visible;
    return out;
}

float UIActionDesc::duration() const
{
    float d = 0;
    for (const auto& tr : tracks)
        d = std::max(d, tr.duration());
    return d;
}

const UIActionDesc* UILayoutDesc::action(const std::string& actionName) const
{
    for (const auto& a : actions)
        if (a.name == actionName)
            return &a;
    return nullptr;
}

} // namespace zge
