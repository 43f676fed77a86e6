#include "zge/SkeletonAnimation.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"

namespace zge {

SkeletonAnimation::SkeletonAnimation(const SkeletonData* data, std::unique_ptr<SkeletonData> owned)
    : m_owned(std::move(owned)), m_data(data), m_skeleton(data), m_state(data)
{
    scheduleUpdate();
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                     float scale)
{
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
    const SkeletonData* raw = data.get();
    auto* node = new SkeletonAnimation(raw, std::move(data));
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
    refreshPose();
    return true;
}

void SkeletonAnimation::refreshPose()
{
    m_state.apply(m_skeleton);
    m_skeleton.updateWorldTransform();
}

void SkeletonAnimation::update(float dt)
{
    m_state.update(dt);
    refreshPose();
}

std::vector<SkeletonQuad> SkeletonAnimation::quads() const
{
    std::vector<SkeletonQuad> out;
    m_skeleton.collectQuads(out);
    return out;
}

void SkeletonAnimation::draw(Renderer*, const AffineTransform&)
{
    // Drawn through the renderer's textured quads once it is available.
}

void SkeletonAnimation::dumpFields(DumpWriter& writer) const
{
    Node::dumpFields(writer);
    const SkeletonAnimationData* anim = m_state.current();
    writer.field("animation", anim ? anim->name : std::string());
    writer.field("loop", m_state.loop());
    writer.field("frame", static_cast<int>(m_state.trackTime() * 30.0));
    writer.field("frames", anim ? static_cast<int>(anim->duration * 30.0) : 0);
}

} // namespace zge
