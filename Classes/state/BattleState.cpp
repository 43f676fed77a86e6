/*
 * Holds the single definition of each battle global; they start at zero, false or null, so a read
 * before the first battle finds no scene.
 */
#include "state/BattleState.h"

GameScene* gameScene = nullptr;
PLAYER* mqd_player = nullptr;

int32_t mainGameSceneIndex = 0;
bool isGamePause = false;
bool isGameRevive = false;
int32_t reViveStartTime = 0;
int32_t reViveEndTime = 0;

int32_t modeIndex = 0;
int32_t tollGateIdIndex = 0;
bool continuPressed = false;
bool isThrowGrenade = false;
int32_t createStartTime = 0;
int32_t createStartTimeForTimeRule = 0;

NormalWeaponLoadItem normalWeaponLoadItem[4];
DropTableEntry dropTable[DROP_TABLE_SIZE];
