#ifndef ZOMBIE_ARCHIEVEMENT_H
#define ZOMBIE_ARCHIEVEMENT_H

#include <cstdint>

namespace zge {
class Scene;
}

/// achievements. Until the screen is built this is a placeholder scene that only names it.
class ArchieveMent {
public:
    static zge::Scene* scene();
    static void ArchieveScene_dialog_callback(uint8_t code);
    static void ArchieveScene_progress_callback(uint8_t code);
};

#endif
