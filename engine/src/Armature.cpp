#include "zge/Armature.h"

#include "zge/DumpWriter.h"

namespace zge {

Armature::Armature(const ArmatureData* data) : m_data(data), m_animation(data)
{
    scheduleUpdate();
}

Armature* Armature::create(const std::string& name)
{
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data)
        return nullptr;
    auto* node = new Armature(data);
    node->autorelease();
    return node;
}

void Armature::refreshBounds()
{
    const ArmatureFrame* frame = m_animation.currentFrame();
    if (m_haveBounds && frame == m_boundsFrame)
        return;
    m_haveBounds = true;
    m_boundsFrame = frame;
    ArmatureBounds b = armatureFrameBounds(frame);
    setContentSize(Size(b.width, b.height));
    if (b.width > 0 && b.height > 0)
        setAnchorPoint(Vec2(-b.x / b.width, -b.y / b.height));
    else
        setAnchorPoint(Vec2(0, 0));
}

void Armature::update(float dt)
{
    m_animation.update(dt);
    refreshBounds();
}

void Armature::draw(Renderer*, const AffineTransform&)
{
    // Drawn through the renderer's textured quads once it is available.
}

void Armature::dumpFields(DumpWriter& writer) const
{
    Node::dumpFields(writer);
    const ArmatureMovement* m = m_animation.currentMovement();
    writer.field("armature", m_data->name);
    writer.field("movement", m ? m->name : std::string());
    writer.field("frame", m_animation.getCurrentFrameIndex());
    writer.field("frames", m_animation.getRawDuration());
    writer.field("complete", m_animation.isComplete());
}

} // namespace zge
