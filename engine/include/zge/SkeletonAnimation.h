#ifndef ZGE_SKELETONANIMATION_H
#define ZGE_SKELETONANIMATION_H

#include "zge/Node.h"
#include "zge/Renderer.h"
#include "zge/Skeleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zge {

class Texture;

/// A node that shows one posed skeleton and plays its animations on track 0. Its per-frame update
/// advances the animation, so pausing the node freezes it. Skeleton space has its origin at the
/// node's origin, y up.
class SkeletonAnimation : public Node {
public:
    /// Reads both files (atlas first); null, after a log line, when either cannot be read. The parsed
    /// pair is kept for the next figure of the same files, until either file changes on disk.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1.f);
    /// Over skeleton data that stays owned by the caller (the shared cache).
    static SkeletonAnimation* createWithData(const SkeletonData* data);

    /// Only track 0 exists. False when the animation is unknown (the track keeps what it had).
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    /// The box the current pose covers, in the node's own points; empty when nothing is drawn.
    Rect poseBounds() const;
    void clearTrack()
    {
        m_state.clear();
        invalidatePose();
    }
    void setTimeScale(float scale) { m_state.setTimeScale(scale); }
    float getTimeScale() const { return m_state.timeScale(); }

    const AnimationState& state() const { return m_state; }
    /// The skeleton in the pose of the current time.
    const Skeleton& skeleton() const
    {
        refreshPose();
        return m_skeleton;
    }
    const SkeletonData* skeletonData() const { return m_data; }
    /// The regions as drawn right now, in node space.
    std::vector<SkeletonQuad> quads() const;

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& world) override;
    const char* kindName() const override { return "SkeletonAnimation"; }
    void dumpFields(DumpWriter& writer) const override;

private:
    explicit SkeletonAnimation(const SkeletonData* data, std::shared_ptr<const SkeletonData> owned);
    /// Poses the skeleton, only when its animation or shown time changed since the last pose. Posing
    /// waits until someone looks (drawing, quads, skeleton), so hidden or undrawn figures cost nothing.
    void refreshPose() const;
    void invalidatePose() { m_poseValid = false; }

    std::shared_ptr<const SkeletonData> m_owned;
    std::map<const AtlasPage*, std::shared_ptr<Texture>> m_textures;
    std::vector<RenderVertex> m_vertices; // reused from frame to frame
    Rect m_drawnBounds;                   // the last drawn pose, in the node's own points
    bool m_drawnOnce = false;
    unsigned m_skippedDraws = 0;
    const SkeletonData* m_data;
    mutable Skeleton m_skeleton;
    AnimationState m_state;
    mutable bool m_poseValid = false;
    mutable const SkeletonAnimationData* m_posedAnimation = nullptr;
    mutable float m_posedTime = 0;
};

} // namespace zge

#endif
