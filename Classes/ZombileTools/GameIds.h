#ifndef ZOMBIE_GAMEIDS_H
#define ZOMBIE_GAMEIDS_H

// Ids passed around as plain numbers; the fixed underlying type lets any number through, since
// callers pass configuration values that may lie outside the named range.

/// Weapon index.
enum _USER_ID : int {
    USER_ID_PISTOL = 0,
    USER_ID_MACHINEGUN = 1,
    USER_ID_SWORD = 2,
    USER_ID_GRENADE = 3,
    USER_ID_STICK = 4,
    USER_ID_LASER = 5,
    USER_ID_RPG = 6,
    USER_ID_BOXING = 7,
};

/// Hero index.
enum _USER_MODE : int {
    USER_MODE_LION = 0,
    USER_MODE_BABY_DOLL = 1,
    USER_MODE_RAMBO = 2,
    USER_MODE_ALTUVE = 3,
    USER_MODE_CAMMY = 4,
    USER_MODE_TYANT = 5,
};

/// Zombie kind, or the id of an item box.
enum __ZOMBILE_ID : int {
    ZOMBILE_ID_ZOMBIE = 0,
    ZOMBILE_ID_FAT = 1,
    ZOMBILE_ID_LADY = 2,
    ZOMBILE_ID_DOG = 3,
    ZOMBILE_ID_NURSE = 4,
    ZOMBILE_ID_BOMB = 5,
    ZOMBILE_ID_DR = 6,
    ZOMBILE_ID_CLOWN = 7,
    ZOMBILE_ID_PRISONER = 8,
    ZOMBILE_ID_ARMOR = 9,
    ZOMBILE_ID_ARMOR_01 = 10,
    ZOMBILE_ID_UP = 11,
    ZOMBILE_ID_BOX_WOOD = 900,
    ZOMBILE_ID_BOX_LAST = 903,
};

/// The level's task (the level record's "taskType").
enum TaskType : int {
    TASK_KILL_KIND = 0,         // kill a number of one zombie kind
    TASK_CLEAR_WAVES = 1,       // clear all waves
    TASK_SURVIVE_TIME = 2,      // survive for a time
    TASK_COLLECT_ITEMS = 3,     // collect items
    TASK_KILL_COUNT = 4,        // kill a number of enemies of any kind
    TASK_SURVIVE_LONGEST = 5,   // survive as long as possible
    TASK_PROTECT_NPC = 6,       // protect the escorted NPC for a time
    TASK_ESCORT_NPC = 7,        // escort the NPC over a distance
    TASK_KILL_BOSS = 8,         // kill the boss
    TASK_DEMOLITION = 9,        // destroy the targets with the NPC's dynamite
    TASK_RUN_DISTANCE = 10,     // run a distance
    TASK_RESCUE_HOSTAGES = 11,  // rescue the hostages
};

#endif
