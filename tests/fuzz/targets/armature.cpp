// The armature reader (*.ExportJson); every movement it accepts is played to its end.
#include "fuzz/FuzzTarget.h"

#include "zge/ArmatureData.h"

#include <algorithm>

ZOMBIE_FUZZ_TARGET(armature)
{
    auto* mgr = zge::ArmatureDataManager::getInstance();
    // Names known before this input. The check at the end of the loop compares against them, so
    // armatures loaded earlier stay and only the names this input added are removed.
    const std::vector<std::string> before = mgr->armatureNames();
    std::string error;
    if (!mgr->addArmatureFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz/fuzz.ExportJson",
                                  &error))
        return;
    for (const std::string& name : mgr->armatureNames()) {
        const zge::ArmatureData* armature = mgr->getArmatureData(name);
        for (const auto& movement : armature->movements) {
            zge::ArmatureAnimation anim(armature);
            anim.play(movement.name, -1, -1, 0, 0);
            // Eight steps of 0.5 s move each movement on by 4 s, and the bounds are computed after
            // every step.
            for (int i = 0; i < 8; ++i) {
                anim.update(0.5f);
                zge::armatureFrameBounds(anim.currentFrame());
            }
        }
        if (std::find(before.begin(), before.end(), name) == before.end())
            mgr->removeArmatureData(name);
    }
}
