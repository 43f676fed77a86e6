#ifndef ZOMBIE_GAMESCENE_H
#define ZOMBIE_GAMESCENE_H

#include <cstdint>

namespace zge {
class Scene;
}

/// battle. Until the screen is built this is a placeholder scene that only names it.
class GameScene {
public:
    static zge::Scene* scene();
    static void GameScene_dialog_callback(uint8_t code);
    static void GameScene_progress_callback(uint8_t code);
};

#endif
