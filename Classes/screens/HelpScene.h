#ifndef ZOMBIE_HELPSCENE_H
#define ZOMBIE_HELPSCENE_H

#include <cstdint>

namespace zge {
class Scene;
}

/// help pages. Until the screen is built this is a placeholder scene that only names it.
class HelpScene {
public:
    static zge::Scene* scene();
    static void helpScene_dialog_callback(uint8_t code);
    static void helpScene_progress_callback(uint8_t code);
};

#endif
