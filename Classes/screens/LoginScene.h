#ifndef ZOMBIE_LOGINSCENE_H
#define ZOMBIE_LOGINSCENE_H

#include <cstdint>

namespace zge {
class Scene;
}

/// cover and main menu. Until the screen is built this is a placeholder scene that only names it.
class LoginScene {
public:
    static zge::Scene* scene();
    static void LoginScene_dialog_callback(uint8_t code);
    static void LoginScene_progress_callback(uint8_t code);
};

#endif
