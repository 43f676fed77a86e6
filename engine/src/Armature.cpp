/*
 * Shows an armature as a scene node. Each update advances the animation and then fits the node's
 * size and anchor to the current keyframe; draw places that keyframe's pictures around the anchor.
 * The data comes from ArmatureDataManager, which must have loaded it before create is called, or
 * create returns null.
 */
#include "zge/Armature.h"

#include "zge/DumpWriter.h"
#include "zge/Renderer.h"
#include "zge/Texture.h"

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
    // The flag forces the first pass through even when the frame is null; after that the work is
    // redone only when the keyframe changes.
    if (m_haveBounds && frame == m_boundsFrame)
        return;
    m_haveBounds = true;
    m_boundsFrame = frame;
    ArmatureBounds b = armatureFrameBounds(frame);
    setContentSize(Size(b.width, b.height));
    // The anchor is the armature's origin as a fraction of the bounds: x -20 with width 80 gives
    // 0.25. The test prevents division by zero.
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

void Armature::draw(Renderer* renderer, const AffineTransform& world)
{
    const ArmatureFrame* frame = m_animation.currentFrame();
    if (!frame)
        return;
    // Pictures are placed from the armature's origin, which sits at the anchor.
    Vec2 origin = getAnchorPointInPoints();
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    for (const ArmaturePicture& p : frame->pictures) {
        auto found = m_textures.find(p.image);
        // The result is stored even when null, so this node requests each image path once.
        if (found == m_textures.end())
            found = m_textures.emplace(p.image, TextureCache::instance().addImage(p.image)).first;
        const Texture* texture = found->second.get();
        if (!texture)
            continue;
        AffineTransform local = AffineTransform::translation(origin.x + p.x, origin.y + p.y) *
                                AffineTransform::rotationDegrees(p.rotation) *
                                AffineTransform::scaling(p.scaleX, p.scaleY);
        Rect src(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh()));
        Rect dst(-p.width / 2, -p.height / 2, p.width, p.height);
        // Adding 0.5 rounds to nearest: picture opacity 200 under node opacity 51 gives 40.
        auto alpha = static_cast<uint8_t>(p.opacity * opacity + 0.5f);
        renderer->drawTexture(*texture, src, false, dst, world * local, Color4B(tint, alpha), BlendFunc::alphaBlend());
    }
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
