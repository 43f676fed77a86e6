#ifndef ZOMBIE_GAMEPROGRESSVIEW_H
#define ZOMBIE_GAMEPROGRESSVIEW_H

#include <functional>

/// What the configuration readers need to know of the saved progress. The saved-state code fills
/// these in; until it does, every answer is "nothing yet" (level 0, not passed, not collected).
struct GameProgressView {
    std::function<int(int weapon)> weaponUpdateLevel;
    std::function<int(int hero)> heroSkillLevel;
    // Achievement counters.
    std::function<int(int selector)> specialEnemyKills;  // type 0, selector 0-2
    std::function<int()> weaponsOwned;                    // type 1
    std::function<int()> revivesUsed;                     // type 2
    std::function<int()> goldEarned;                      // type 3
    std::function<int()> bestCombo;                       // type 4
    std::function<bool(int gate)> gatePassed;             // type 5
    std::function<int()> enemiesKilled;                   // type 6
    std::function<bool(int achievement)> archieveCollected;
};

GameProgressView& gameProgressView();

// Safe readers of the view (an unset hook answers 0 / false).
int progressWeaponUpdateLevel(int weapon);
int progressHeroSkillLevel(int hero);

#endif
