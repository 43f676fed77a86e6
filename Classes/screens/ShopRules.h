#ifndef ZOMBIE_SHOPRULES_H
#define ZOMBIE_SHOPRULES_H

// The shop's rules on the saved records, apart from its pictures: what a weapon row shows, which
// weapons progress gives away, how the weapon slots fill and close up, what a hero needs to open, and
// which material ids a goods row may touch.

#include "data/HeroWeaponData.h"
#include "saves/GameData.h"

#include <functional>

/// What a weapon row shows for `hero`: 0 owned, 1 in his slots, 2 for diamonds, 3 for gold, 4 opened by
/// a level, 5 not for sale.
int shopDisplayedState(const _gameHistoryData& data, int hero, int weapon);

/// Whether reaching a level gives the weapon away: its level number g (counted from 1) is a real level
/// and that level is passed. Numbers outside 1-30 give nothing.
bool weaponOwnedByProgress(const _gameHistoryData& data, int purchaseParameter);

/// First slot 0-3 with nothing in it, or -1.
int firstFreeWeaponSlot(const _heroHistoryData& hero);
/// First slot 0-3 that holds `weapon`, or -1.
int weaponSlotHolding(const _heroHistoryData& hero, int weapon);
/// Empties slot `slot` and moves the later used slots up one, so the used slots stay together; the
/// last slot that moved is left (unused, weapon -1).
void closeWeaponSlotGap(_heroHistoryData& hero, int slot);
/// Keeps the hero's own weapon out of slots 1-3: the first used one of them holding `weapon` is removed
/// and the later slots move up. Returns whether one was removed.
bool removeWeaponFromExtraSlots(_heroHistoryData& hero, int weapon);

/// A locked hero's unlock conditions, in record order: level passed, weapon, other hero, currency,
/// achievement.
enum RoleCondition { kRoleGate, kRoleWeapon, kRoleOtherRole, kRoleCurrency, kRoleArchieve, kRoleConditionCount };
struct RoleUnlockCheck {
    bool enabled[kRoleConditionCount] = {};
    bool met[kRoleConditionCount] = {};
    /// Drawn white: as `met`, except that the weapon-level and other-hero rows compare with the level
    /// itself rather than the level - 1.
    bool shownMet[kRoleConditionCount] = {};
    int enabledCount = 0;
    /// The unlock button is active: the one condition, or the first two enabled ones, hold.
    bool canOpen = false;
    /// An enabled currency condition that the purse does not meet: the unlock must not be paid.
    bool currencyShort = false;
};
using ArchieveDone = std::function<bool(int achievement)>;
RoleUnlockCheck evaluateRoleUnlock(const _RoleOrderInfo& role, const _gameHistoryData& data,
                                   const ArchieveDone& archieveDone);

/// Material ids a goods row or an upgrade step may name: 6-8 metals, 9-20 blueprints.
bool isShopMaterialId(int materialId);
bool isBlueprintMaterialId(int materialId);
/// Gold paid per piece sold back, by goods row 0-14 (0 for any other row).
int materialSellPrice(int goods);
/// The blueprint picture of an upgrade step, or null when the step names no blueprint.
const char* weaponUpdateDrawingPicture(int weapon, int drawingMaterial);

#endif
