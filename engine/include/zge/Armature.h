#ifndef ZGE_ARMATURE_H
#define ZGE_ARMATURE_H

#include "zge/ArmatureData.h"
#include "zge/Node.h"

#include <map>
#include <memory>
#include <string>

namespace zge {

class Texture;

/// A node that plays one armature's movements. Its content size is the bounding box of the pictures
/// it shows, with the anchor placed so that the armature's origin sits at the node's position.
class Armature : public Node {
public:
    /// Null when no loaded file holds an armature of that name.
    static Armature* create(const std::string& name);

    ArmatureAnimation* getAnimation() { return &m_animation; }
    const ArmatureAnimation* getAnimation() const { return &m_animation; }
    const std::string& getArmatureName() const { return m_data->name; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& world) override;
    const char* kindName() const override { return "Armature"; }
    void dumpFields(DumpWriter& writer) const override;

    /// Recomputes the content size from the frame on show (after play or a frame change).
    void refreshBounds();

private:
    explicit Armature(const ArmatureData* data);
    const ArmatureData* m_data;
    ArmatureAnimation m_animation;
    const ArmatureFrame* m_boundsFrame = nullptr;
    bool m_haveBounds = false;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

} // namespace zge

#endif
