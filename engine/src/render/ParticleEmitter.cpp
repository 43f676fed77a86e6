/*
 * Reads particle settings from a property list and simulates the particles on the CPU. fromPlist()
 * fills a ParticleConfig, and each update() of the emitter first emits through emitOne(), then
 * ages and moves the whole pool. emitOne() fixes a particle's start values and its rates of change
 * per second, so update() only adds rate times dt. All randomness comes from rnd(), whose state
 * belongs to the emitter, so the seed and the number of earlier draws decide the values.
 */
#include "zge/ParticleEmitter.h"

#include "zge/Log.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Key names are joined as prefix, channel, suffix, for instance "startColor" + "Red". Each channel
// missing from the file falls back on its own.
ColorF readColor(const PlistValue& d, const char* prefix, const char* suffix, ColorF fallback)
{
    auto f = [&](const char* ch, float def) {
        return float(d.number(std::string(prefix) + ch + suffix, def));
    };
    return {f("Red", fallback.r), f("Green", fallback.g), f("Blue", fallback.b), f("Alpha", fallback.a)};
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// More sparks than this in one system is damage; the game's own use at most a few hundred.
constexpr int kMaxParticles = 10000;

// A whole number in lo..hi, or the fallback (logged) for anything else, NaN included.
int wholeIn(const PlistValue& d, const char* key, int fallback, int lo, int hi)
{
    double v = d.number(key, fallback);
    // A fraction inside the range is cut off, so 12.7 becomes 12.
    if (v >= lo && v <= hi)
        return static_cast<int>(v);
    logError("particle file: %s %g is outside %d-%d; %d is used", key, v, lo, hi, fallback);
    return fallback;
}

// The blend factors GL knows; anything else would reach the renderer as garbage.
unsigned blendFactor(const PlistValue& d, const char* key, unsigned fallback)
{
    double v = d.number(key, fallback);
    for (unsigned known : {0u, 1u, 0x300u, 0x301u, 0x302u, 0x303u, 0x304u, 0x305u, 0x306u, 0x307u, 0x308u, 0x8001u,
                           0x8002u, 0x8003u, 0x8004u})
        if (v == known)
            return known;
    logError("particle file: %s %g is no blend factor; %u is used", key, v, fallback);
    return fallback;
}
} // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistValue& d)
{
    ParticleConfig c;
    auto num = [&](const char* key, float def) { return float(d.number(key, def)); };
    c.mode = wholeIn(d, "emitterType", 0, 0, 1) == 1 ? Mode::Radius : Mode::Gravity;
    // The fallback is capped as well, because wholeIn() returns it without checking it against the
    // range.
    c.maxParticles = wholeIn(d, "maxParticles", std::min(c.maxParticles, kMaxParticles), 0, kMaxParticles);
    c.duration = num("duration", c.duration);
    c.emissionRate = num("emissionRate", 0);
    c.life = num("particleLifespan", c.life);
    c.lifeVar = num("particleLifespanVariance", 0);
    c.angle = num("angle", c.angle);
    c.angleVar = num("angleVariance", 0);
    c.startSize = num("startParticleSize", c.startSize);
    c.startSizeVar = num("startParticleSizeVariance", 0);
    c.endSize = num("finishParticleSize", c.endSize);
    c.endSizeVar = num("finishParticleSizeVariance", 0);
    c.startSpin = num("rotationStart", 0);
    c.startSpinVar = num("rotationStartVariance", 0);
    c.endSpin = num("rotationEnd", 0);
    c.endSpinVar = num("rotationEndVariance", 0);
    c.sourcePosition = Vec2(num("sourcePositionx", 0), num("sourcePositiony", 0));
    c.posVar = Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    c.startColor = readColor(d, "startColor", "", c.startColor);
    c.startColorVar = readColor(d, "startColorVariance", "", {0, 0, 0, 0});
    // Falls back to the start colour just read, so a file without a finish colour keeps its
    // colour. The start colour must therefore be read first.
    c.endColor = readColor(d, "finishColor", "", c.startColor);
    c.endColorVar = readColor(d, "finishColorVariance", "", {0, 0, 0, 0});
    c.gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    c.speed = num("speed", 0);
    c.speedVar = num("speedVariance", 0);
    c.radialAccel = num("radialAcceleration", 0);
    c.radialAccelVar = num("radialAccelVariance", 0);
    c.tangentialAccel = num("tangentialAcceleration", 0);
    c.tangentialAccelVar = num("tangentialAccelVariance", 0);
    // Particles travel from the file's maximum radius to its minimum, so the maximum is the start
    // and the minimum the end.
    c.startRadius = num("maxRadius", 0);
    c.startRadiusVar = num("maxRadiusVariance", 0);
    c.endRadius = num("minRadius", 0);
    c.endRadiusVar = num("minRadiusVariance", 0);
    c.rotatePerSecond = num("rotatePerSecond", 0);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", 0);
    // 770 and 771 are 0x302 and 0x303 in blendFactor()'s list.
    c.blend.src = blendFactor(d, "blendFuncSource", 770);
    c.blend.dst = blendFactor(d, "blendFuncDestination", 771);
    c.textureFileName = d["textureFileName"].asString();
    // Only the base life is raised to 0; its variance can still give single particles a positive
    // life.
    if (c.life < 0)
        c.life = 0;
    return c;
}

std::optional<ParticleConfig> ParticleConfig::load(const std::string& plist)
{
    auto root = loadPlistResource(plist);
    if (!root || !root->isDict()) {
        logError("ParticleConfig: \"%s\" is not a particle file", plist.c_str());
        return std::nullopt;
    }
    return fromPlist(*root);
}

// A seed of 0 becomes 1, because xorshift started at 0 yields nothing but zeros.
ParticleEmitter::ParticleEmitter(ParticleConfig config, uint32_t seed) : m_config(std::move(config)), m_state(seed ? seed : 1)
{
    // update() stops emitting at this count, so the pool does not reallocate while it runs.
    m_particles.reserve(size_t(m_config.maxParticles));
}

// Without a stated rate, one is derived that keeps the pool about full: 100 particles living 2
// seconds need 50 per second. With no life to divide by, the maximum itself is the rate.
float ParticleEmitter::emissionRate() const
{
    if (m_config.emissionRate > 0)
        return m_config.emissionRate;
    return m_config.life > 0 ? float(m_config.maxParticles) / m_config.life : float(m_config.maxParticles);
}

float ParticleEmitter::rnd()
{
    // xorshift32: fixed sequence on every machine, so particle screenshots repeat exactly.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, so the result lies in [-1, 1). A
    // variance is thus the largest distance from the base value.
    return float(m_state >> 8) / float(1u << 23) - 1.f;
}

// Adding, removing or moving a rnd() call changes the values of every later draw, and with them
// any screenshot that depends on the sequence.
void ParticleEmitter::emitOne(const Vec2& reference)
{
    const ParticleConfig& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * rnd());
    // A particle without life is dropped, which also protects the divisions by timeToLive below.
    // Its turn in update() is still used up.
    if (p.timeToLive <= 0)
        return;
    p.pos = Vec2(c.sourcePosition.x + c.posVar.x * rnd(), c.sourcePosition.y + c.posVar.y * rnd());
    // The reference point is stored beside the position, not added to it.
    p.startPos = reference;
    ColorF s{clamp01(c.startColor.r + c.startColorVar.r * rnd()), clamp01(c.startColor.g + c.startColorVar.g * rnd()),
             clamp01(c.startColor.b + c.startColorVar.b * rnd()), clamp01(c.startColor.a + c.startColorVar.a * rnd())};
    ColorF e{clamp01(c.endColor.r + c.endColorVar.r * rnd()), clamp01(c.endColor.g + c.endColorVar.g * rnd()),
             clamp01(c.endColor.b + c.endColorVar.b * rnd()), clamp01(c.endColor.a + c.endColorVar.a * rnd())};
    p.color = s;
    // Rates are per second: alpha going from 1 to 0 over 2 seconds changes by -0.5.
    p.deltaColor = {(e.r - s.r) / p.timeToLive, (e.g - s.g) / p.timeToLive, (e.b - s.b) / p.timeToLive, (e.a - s.a) / p.timeToLive};
    p.size = std::max(0.f, c.startSize + c.startSizeVar * rnd());
    // A negative end size sets no rate of change for the size.
    if (c.endSize >= 0) {
        float end = std::max(0.f, c.endSize + c.endSizeVar * rnd());
        p.deltaSize = (end - p.size) / p.timeToLive;
    }
    float spinStart = c.startSpin + c.startSpinVar * rnd();
    float spinEnd = c.endSpin + c.endSpinVar * rnd();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / p.timeToLive;
    float a = (c.angle + c.angleVar * rnd()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * rnd();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    } else {
        float startR = c.startRadius + c.startRadiusVar * rnd();
        float endR = c.endRadius + c.endRadiusVar * rnd();
        p.radius = startR;
        p.deltaRadius = (endR - startR) / p.timeToLive;
        p.angle = a;
        // Despite its name the field holds radians per second after this conversion, matching
        // p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
    }
    m_particles.push_back(p);
}

// Emission comes before movement, so a new particle is already aged and moved by the full dt in
// the same call. A negative dt counts as 0.
void ParticleEmitter::update(float dt, const Vec2& reference)
{
    if (dt < 0)
        dt = 0;
    if (m_active) {
        float rate = emissionRate();
        if (rate > 0) {
            float interval = 1.f / rate;
            // Time is not saved up while the pool is full; otherwise the first free places would
            // be filled in a burst.
            if (m_particles.size() < size_t(m_config.maxParticles))
                m_emitCounter += dt;
            // At 50 per second the interval is 0.02, so a counter of 0.05 emits two particles and
            // carries 0.01 over to the next update.
            while (m_particles.size() < size_t(m_config.maxParticles) && m_emitCounter > interval) {
                emitOne(reference);
                m_emitCounter -= interval;
            }
        }
        m_elapsed += dt;
        // A negative duration never runs out; emission then lasts until stop() is called.
        if (m_config.duration >= 0 && m_elapsed > m_config.duration)
            stop();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing additive sparks; swap-remove keeps this O(1).
            p = m_particles.back();
            m_particles.pop_back();
            // i is not advanced, since the particle moved into this place still needs its update.
            continue;
        }
        if (m_config.mode == ParticleConfig::Mode::Gravity) {
            Vec2 radial;
            float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            // At the origin there is no outward direction. radial is then left as constructed, and
            // a division by zero is avoided.
            if (len > 0)
                radial = Vec2(p.pos.x / len, p.pos.y / len);
            // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
            // Velocity changes before position, so this step already moves with the new velocity.
            p.dir = p.dir + acc * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, which overwrites the one emitOne()
            // set. Angle 0 and radius 10 give (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Clamped at every step, because a last step longer than the remaining life could
        // overshoot the end colour.
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// Ends emission only; living particles keep moving in update() until their time is up. The elapsed
// time is raised to at least the duration, also when stopped early.
void ParticleEmitter::stop()
{
    m_active = false;
    m_elapsed = m_config.duration >= 0 ? std::max(m_elapsed, m_config.duration) : m_elapsed;
    m_emitCounter = 0;
}

// Drops all particles and starts emitting again. The random state is kept, so the new run
// continues the sequence instead of repeating the first.
void ParticleEmitter::reset()
{
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

} // namespace zge
