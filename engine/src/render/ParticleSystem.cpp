/*
 * Turns a particle emitter into a scene node. create() loads a config and hands it to
 * createWithConfig(), which seeds the emitter and sets texture and blend; after that update()
 * steps the simulation and draw() paints one textured square per particle. Both use reference(),
 * the anchor that decides whether particles stay behind or travel along when the node moves.
 */
#include "zge/ParticleSystem.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Renderer.h"

#include <cmath>

namespace zge {

namespace {
// Each system gets its own random sequence, the same on every run of the same script.
uint32_t nextSeed()
{
    static uint32_t counter = 0;
    // The factor is odd, so seeds repeat only after 2^32 systems. The first is 0x9E3779B9, the
    // second wraps to 0x3C6EF372; they depend purely on creation order.
    return 0x9E3779B9u * ++counter;
}

std::string pngBeside(const std::string& plist)
{
    auto dot = plist.rfind('.');
    auto slash = plist.rfind('/');
    // A dot before the last slash belongs to a folder: "fx.v2/smoke" becomes "fx.v2/smoke.png",
    // not "fx.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return plist + ".png";
    return plist.substr(0, dot) + ".png";
}
} // namespace

bool ParticleSystem::init()
{
    scheduleUpdate();
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& plist, const std::string& textureFile)
{
    auto config = ParticleConfig::load(plist);
    ParticleConfig c;
    if (config) {
        c = *config;
    } else {
        // A config that fails to load still yields a node, one with room for no particles.
        c.maxParticles = 0;
    }
    ParticleSystem* p = createWithConfig(c, TextureCache::instance().addImage(textureFile.empty() ? pngBeside(plist) : textureFile));
    p->m_file = plist;
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, std::shared_ptr<Texture> texture)
{
    ParticleSystem* p = createNode<ParticleSystem>();
    p->m_emitter = ParticleEmitter(config, nextSeed());
    p->m_texture = std::move(texture);
    p->m_blend = config.blend;
    return p;
}

Vec2 ParticleSystem::reference() const
{
    switch (m_positionType) {
    case PositionType::Free:
        return convertToWorldSpace(Vec2());
    case PositionType::Relative:
        return getPosition();
    case PositionType::Grouped:
        break;
    }
    return Vec2();
}

void ParticleSystem::update(float dt)
{
    m_emitter.update(dt, reference());
    // Removal stays the last step, since leaving the parent may end this object's life.
    if (m_autoRemove && m_emitter.isFinished() && getParent())
        removeFromParent();
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& world)
{
    if (!m_texture || m_emitter.count() == 0)
        return;
    Vec2 ref = reference();
    Rect src(0, 0, float(m_texture->pixelsWide()), float(m_texture->pixelsHigh()));
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : m_emitter.particles()) {
        if (p.size <= 0)
            continue;
        // Born elsewhere: shift by how far the anchor space moved since then.
        Vec2 at = p.pos + (p.startPos - ref);
        // With Free, a particle born at anchor (100,0) while the node is now at (130,0) shifts by
        // -30 and so stays put on screen. Grouped has a zero anchor, hence no shift.
        AffineTransform t = world * AffineTransform::translation(at.x, at.y);
        if (p.rotation != 0)
            t = t * AffineTransform::rotationDegrees(p.rotation);
        // Clamping comes before scaling, so overshooting colours cannot wrap round in the byte:
        // 1.2 with tint 255 gives 255.
        auto ch = [](float v, uint8_t k) { return uint8_t(std::lround(std::min(1.f, std::max(0.f, v)) * k)); };
        Color4B c(ch(p.color.r, tint.r), ch(p.color.g, tint.g), ch(p.color.b, tint.b), ch(p.color.a * opacity, 255));
        float h = p.size / 2;
        renderer->drawTexture(*m_texture, src, false, Rect(-h, -h, p.size, p.size), t, c, m_blend);
    }
}

void ParticleSystem::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    if (!m_file.empty())
        w.field("file", m_file);
    w.field("particles", unsigned(m_emitter.count()));
    w.field("active", m_emitter.isActive());
}

} // namespace zge
