#ifndef ZOMBIE_PARTICLETOOLS_H
#define ZOMBIE_PARTICLETOOLS_H

// Particle effects the screens start and stop by hand: made ready once (stopped, grouped with their
// parent), then played, stopped and moved.

#include "zge/ParticleSystem.h"

/// Makes a particle system from `plist` with the picture `texture` (the blend mode comes from the file),
/// adds it to `parent` with `z` in grouped mode and stops it. `kind` must be 0 or 1.
void QD_Particle_Ready(zge::Node* parent, zge::ParticleSystem** out, const char* plist, const char* texture, int z,
                       int kind);
/// Starts again from the beginning.
void QD_Particle_Play(zge::ParticleSystem* system);
/// Stops emitting; live particles finish.
void QD_Particle_Stop(zge::ParticleSystem* system);
void QD_Particle_SetPosition(zge::ParticleSystem* system, const zge::Vec2& point);

#endif
