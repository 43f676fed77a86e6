#ifndef ZGE_PARTICLEEMITTER_H
#define ZGE_PARTICLEEMITTER_H

#include "zge/BlendFunc.h"
#include "zge/PropertyList.h"
#include "zge/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zge {

struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Emitter settings read from a "particle/..." plist (the common emitter-plist keys). Values the file
/// leaves out take the defaults below.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    Mode mode = Mode::Gravity;
    int maxParticles = 100;
    float duration = -1;          ///< seconds of emission; -1 = forever
    float emissionRate = 0;       ///< particles per second; 0 in the file = maxParticles / life
    float life = 1, lifeVar = 0;  ///< seconds
    float angle = 90, angleVar = 0; ///< degrees, counter-clockwise from +x
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0; ///< endSize -1 = keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 sourcePosition, posVar;
    ColorF startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blend = BlendFunc::alphaBlend();
    std::string textureFileName; ///< as written in the file (we always pass the texture explicitly)

    static ParticleConfig fromPlist(const PlistValue& dict);
    /// nullopt (logged) when the file is missing or not a dictionary.
    static std::optional<ParticleConfig> load(const std::string& plist);
};

/// One live particle. `pos` is relative to where the emitter was when it was born (`startPos`), in the
/// space the position type chooses.
struct Particle {
    Vec2 pos, startPos;
    ColorF color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

/// The particle simulation without any drawing, so lifetimes and emission can be tested on their own.
/// Emission starts active; `update` first emits at the configured rate, then ages and moves particles.
class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleConfig config = {}, uint32_t seed = 1);

    const ParticleConfig& config() const { return m_config; }
    float emissionRate() const;

    /// Advances by dt seconds. `reference` is the emitter's current position in the space new particles
    /// are anchored to (its world position for free particles, its parent-space position for relative
    /// ones, zero for grouped ones).
    void update(float dt, const Vec2& reference = Vec2());
    /// Stops emitting; live particles run out their lives.
    void stop();
    /// Starts again from the beginning: emission on, elapsed time 0, every live particle gone.
    void reset();
    bool isActive() const { return m_active; }
    /// Not emitting and no particle left.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    float elapsed() const { return m_elapsed; }

    /// Restarts the random sequence (screenshot tests want the same sparks every run).
    void setSeed(uint32_t seed) { m_state = seed ? seed : 1; }

    const std::vector<Particle>& particles() const { return m_particles; }
    size_t count() const { return m_particles.size(); }

private:
    float rnd(); // in [-1, 1)
    void emitOne(const Vec2& reference);

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    bool m_active = true;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    uint32_t m_state;
};

} // namespace zge

#endif
