#ifndef ZGE_PARTICLESYSTEM_H
#define ZGE_PARTICLESYSTEM_H

#include "zge/Node.h"
#include "zge/ParticleEmitter.h"
#include "zge/Texture.h"

#include <memory>
#include <string>

namespace zge {

/// A particle emitter node made from a "particle/..." plist. It starts emitting when created and runs
/// while on the stage (its update timer). The blend factors come from the file.
///
/// Position types: Free particles stay where they were born in the world when the system moves;
/// Relative ones stay put in the parent's space (decorations that move with their strip); Grouped ones
/// move with the system.
class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    /// From a plist with a texture file; an empty `textureFile` means the plist's name with ".png".
    /// A missing or broken plist gives a system that emits nothing (logged), never null.
    static ParticleSystem* create(const std::string& plist, const std::string& textureFile = "");
    static ParticleSystem* createWithConfig(const ParticleConfig& config, std::shared_ptr<Texture> texture);

    bool init() override;
    const char* kindName() const override { return "ParticleSystem"; }
    bool isColorCapable() const override { return true; }

    void setPositionType(PositionType t) { m_positionType = t; }
    PositionType getPositionType() const { return m_positionType; }
    /// Stops emitting; live particles finish their lives.
    void stopSystem() { m_emitter.stop(); }
    /// Starts again from the beginning, without the old particles.
    void resetSystem() { m_emitter.reset(); }
    bool isActive() const { return m_emitter.isActive(); }
    size_t getParticleCount() const { return m_emitter.count(); }
    /// Removes the node from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }

    const ParticleEmitter& emitter() const { return m_emitter; }
    /// Each system has its own random sequence; tests fix it to get the same sparks on every run.
    void setRandomSeed(uint32_t seed) { m_emitter.setSeed(seed); }
    const std::string& getFile() const { return m_file; }
    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    std::shared_ptr<Texture> getTexture() const { return m_texture; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& world) override;
    void dumpFields(DumpWriter& writer) const override;

private:
    Vec2 reference() const;

    ParticleEmitter m_emitter;
    std::shared_ptr<Texture> m_texture;
    std::string m_file;
    BlendFunc m_blend = BlendFunc::alphaBlend();
    PositionType m_positionType = PositionType::Free;
    bool m_autoRemove = false;
};

} // namespace zge

#endif
