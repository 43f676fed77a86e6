// The skeleton JSON reader, against a shipped atlas; what it accepts is posed and played.
#include "fuzz/FuzzTarget.h"

#include "zge/Skeleton.h"
#include "zge/Ref.h"
#include "zge/SkeletonAnimation.h"

ZOMBIE_FUZZ_TARGET(skeleton_json)
{
    static std::shared_ptr<zge::SkeletonAtlas> atlas = zge::SkeletonAtlas::createFromFile("spineAnimate/altuve.atlas");
    zge::SkeletonJson reader(atlas);
    auto skeleton = reader.readSkeletonData(std::string(reinterpret_cast<const char*>(data), size));
    if (!skeleton)
        return;
    zge::SkeletonAnimation* node = zge::SkeletonAnimation::createWithData(skeleton.get());
    if (!node)
        return;
    for (const auto& anim : skeleton->animations()) {
        node->setAnimation(0, anim.name, true);
        for (int i = 0; i < 4; ++i)
            node->update(0.25f);
        node->quads();
    }
    zge::AutoreleasePool::instance().drain(); // no director here to drain it each frame
}
