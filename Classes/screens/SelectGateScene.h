#ifndef ZOMBIE_SELECTGATESCENE_H
#define ZOMBIE_SELECTGATESCENE_H

#include <cstdint>

namespace zge {
class Scene;
}

/// level-select map. Until the screen is built this is a placeholder scene that only names it.
class SelectGateScene {
public:
    static zge::Scene* scene();
    static void selectScene_dialog_callback(uint8_t code);
    static void selectScene_progress_callback(uint8_t code);
};

#endif
