/*
 * Readies particle effects and then controls them by pointer. The play, stop and position calls
 * ignore null, so a screen may make them before its effect exists if its pointer starts as null.
 */
#include "ZombileTools/ParticleTools.h"

#include "zge/Log.h"

void QD_Particle_Ready(zge::Node* parent, zge::ParticleSystem** out, const char* plist, const char* texture, int z,
                       int kind)
{
    ZGE_ASSERT(kind == 0 || kind == 1, "QD_Particle_Ready: kind must be 0 or 1");
    zge::ParticleSystem* system = zge::ParticleSystem::create(plist ? plist : "", texture ? texture : "");
    system->setPositionType(zge::ParticleSystem::PositionType::Grouped);
    // Stopped before it joins the parent, so it emits nothing until QD_Particle_Play() resets it.
    system->stopSystem();
    if (parent)
        parent->addChild(system, z);
    if (out)
        *out = system;
}

void QD_Particle_Play(zge::ParticleSystem* system)
{
    if (system)
        system->resetSystem();
}

void QD_Particle_Stop(zge::ParticleSystem* system)
{
    if (system)
        system->stopSystem();
}

void QD_Particle_SetPosition(zge::ParticleSystem* system, const zge::Vec2& point)
{
    if (system)
        system->setPosition(point);
}
