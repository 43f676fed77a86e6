#ifndef ZOMBIE_BATTLELIFECYCLE_H
#define ZOMBIE_BATTLELIFECYCLE_H

#include <cstdint>
#include <functional>

/// Run state of the battle: 0 running (also under the pause raised by going to the background),
/// 1 paused from the pause button, 2 game over, 3 mission-failed screen shown.
extern int32_t mainGameSceneIndex;

/// What the application does to a running battle when the program goes to the background and comes
/// back. The battle scene fills these in when it is built; unset steps do nothing.
struct BattleLifecycle {
    std::function<void()> gamePause;                        // raise the pause layer
    std::function<void(int32_t now)> setTimeCountReference;  // survival levels: don't count the time away
    std::function<void()> clearHeroDownFlag;
    std::function<void()> initKeyPressVariable;
    std::function<void()> heroStand;                        // hero to action 1 (standing)
};

BattleLifecycle& battleLifecycle();

#endif
