#ifndef ZOMBIE_BATTLESTATE_H
#define ZOMBIE_BATTLESTATE_H

// The process-wide state of the battle and of the level being played. Everything a battle owns for
// itself lives in its scene (GameScene) and its map (GameMap); only what other screens, the
// application or the data readers must reach without a scene at hand is here.

#include <cstdint>

class GameScene;
class PLAYER;

/// The running battle scene. Set by GameScene::scene() when a battle is built; cleared when that
/// scene leaves the stage or is destroyed.
extern GameScene* gameScene;
/// The one hero of every battle. Made by PLAYER::shared() on first use and kept for the process (his
/// figures are forgotten when a map leaves the stage); never cleared.
extern PLAYER* mqd_player;

/// Run state of the battle: 0 running (also under the pause raised by going to the background),
/// 1 paused from the pause button, 2 game over, 3 mission-failed screen shown. Set to 0 by each map
/// build and by the pause layer's continue; to 1 by the pause layer, 2 by the victory and the special
/// mode's death, 3 by ParentScene::missionFailedFunc.
extern int32_t mainGameSceneIndex;
/// Both per-frame routines of the battle do nothing while set. Set by the pause, the guides, the
/// settlement and the hero's death; cleared by GameScene::init, a guide's release and the resume.
extern bool isGamePause;
/// The revive offer is open; the base scene's timer runs its 5 s countdown while it is set. Set when
/// the dying animation has played (GameScene::excuteCCDirectorPause or the revive code); cleared by
/// the countdown's end (ParentScene::parent_act) or a taken revive.
extern bool isGameRevive;
/// millisecondNow() when the offer opened (set with isGameRevive), and at the latest countdown frame
/// (set by ParentScene::parent_act). Never cleared.
extern int32_t reViveStartTime;
extern int32_t reViveEndTime;

/// 999 in the special endless mode, else 0. Set by the level start (task dialog, startLevelDirect);
/// never cleared.
extern int32_t modeIndex;
/// The level being played (0-29, or 999 for the special mode). Set with modeIndex; never cleared.
extern int32_t tollGateIdIndex;
/// The machine gun fires while the attack is held (true exactly with the machine gun in hand). Set
/// from the weapon in hand by each map build (GameMap::initGameMap, initWeaponSlot,
/// clearAllContainer) and the weapon switch.
extern bool continuPressed;
/// A grenade is in the air. Set by the grenade throw; cleared by GameScene::init and
/// GameMap::clearAllContainer.
extern bool isThrowGrenade;
/// Start instants of the generator's wave rule and time rule. Set by the generator when a rule runs
/// and by the pause layer's continue (time paused is not counted); never cleared.
extern int32_t createStartTime;
extern int32_t createStartTimeForTimeRule;

/// One weapon slot of the current hero, copied from the saved record.
struct NormalWeaponLoadItem {
    uint8_t loaded = 0;
    int32_t weaponKind = 0;
};
/// Filled from the saved hero by GameMap::initWeaponLoadItem at each map build; never cleared.
extern NormalWeaponLoadItem normalWeaponLoadItem[4];

struct DropTableEntry {
    int32_t itemDropRate = 0;
    int32_t itemProFunc = 0;
};
constexpr int DROP_TABLE_SIZE = 10;
/// The drop table of the latest enemy or box looked up: emptied and filled by
/// GameMap::initItemDropLuaData, read by GameMap::getItemId right after.
extern DropTableEntry dropTable[DROP_TABLE_SIZE];

#endif
