// The property-list reader and what reads it: sprite-frame atlases and particle systems.
#include "fuzz/FuzzTarget.h"

#include "zge/ParticleEmitter.h"
#include "zge/PropertyList.h"
#include "zge/SpriteFrame.h"

ZOMBIE_FUZZ_TARGET(plist)
{
    auto root = zge::parsePlist(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (!root || !root->isDict())
        return;
    zge::ParticleEmitter emitter(zge::ParticleConfig::fromPlist(*root), 7);
    for (int i = 0; i < 10; ++i)
        emitter.update(0.1f, zge::Vec2());
    // The frame reader goes through the file: the same bytes as an atlas.
    fuzzing::writeScratch("res/fuzz.plist", data, size);
    fuzzing::ScratchResources scratch;
    auto& cache = zge::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile("fuzz.plist", "missing.png");
    cache.removeSpriteFramesFromFile("fuzz.plist");
}
