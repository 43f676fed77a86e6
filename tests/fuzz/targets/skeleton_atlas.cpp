// The skeleton atlas reader (*.atlas).
#include "fuzz/FuzzTarget.h"

#include "zge/Skeleton.h"

ZOMBIE_FUZZ_TARGET(skeleton_atlas)
{
    auto atlas = zge::SkeletonAtlas::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    // Rejected text gives no atlas, so only an accepted one is searched.
    if (atlas)
        atlas->findRegion("body");
}
