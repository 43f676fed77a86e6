/*
 * Answers shop and unlock questions from the saved game records without drawing anything. Most
 * functions only read the records passed to them; closeWeaponSlotGap and
 * removeWeaponFromExtraSlots rewrite a hero's slots in place and leave saving to the caller.
 * Indices from records are range-checked before they select an entry, and a bad one gives a plain
 * negative answer.
 */
#include "screens/ShopRules.h"

#include <algorithm>

namespace {

const _heroWeaponSlot kEmptySlot = {0, {0, 0, 0}, -1};

} // namespace

// States 0 and 1 are worked out again for this hero from weaponEquipped, so a saved 1 shows as 0
// for a hero who does not carry the weapon. States from 2 up pass through as saved.
int shopDisplayedState(const _gameHistoryData& data, int hero, int weapon)
{
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return 5;
    int s = data.weaponData[weapon].weaponState;
    if (s == 0 || s == 1)
        s = data.heroData[clampHeroIndex(hero)].weaponEquipped[weapon] != 0 ? 1 : 0;
    return s;
}

bool weaponOwnedByProgress(const _gameHistoryData& data, int purchaseParameter)
{
    if (purchaseParameter < 1 || purchaseParameter > GATE_COUNT)
        return false;
    // Level numbers count from 1 and records from 0, so parameter 3 reads gateData[2].
    return data.gateData[purchaseParameter - 1].passed == 1;
}

int firstFreeWeaponSlot(const _heroHistoryData& hero)
{
    for (int i = 0; i < HERO_WEAPON_SLOT_COUNT; ++i)
        if (hero.weaponSlot[i].used == 0)
            return i;
    return -1;
}

int weaponSlotHolding(const _heroHistoryData& hero, int weapon)
{
    // The used flag is tested along with the index, because an unused slot may still name a
    // weapon.
    for (int i = 0; i < HERO_WEAPON_SLOT_COUNT; ++i)
        if (hero.weaponSlot[i].used != 0 && hero.weaponSlot[i].weaponIndex == weapon)
            return i;
    return -1;
}

void closeWeaponSlotGap(_heroHistoryData& hero, int slot)
{
    if (slot < 0 || slot >= HERO_WEAPON_SLOT_COUNT)
        return;
    hero.weaponSlot[slot] = kEmptySlot;
    // With A B C D and slot 1 closed, C moves to 1 and D to 2, leaving A C D and an empty slot 3.
    // Slot k - 1 is free at each move: it was just emptied, just moved from, or skipped as unused,
    // so no weapon is overwritten.
    for (int k = slot + 1; k < HERO_WEAPON_SLOT_COUNT; ++k) {
        if (hero.weaponSlot[k].used == 0)
            continue;
        hero.weaponSlot[k - 1] = hero.weaponSlot[k];
        hero.weaponSlot[k] = kEmptySlot;
    }
}

bool removeWeaponFromExtraSlots(_heroHistoryData& hero, int weapon)
{
    // Starts at 1 so that slot 0 is left alone, and returns after the first match, so a second
    // copy would need another call.
    for (int i = 1; i < HERO_WEAPON_SLOT_COUNT; ++i) {
        // An empty slot keeps a stale index; it holds no weapon.
        if (hero.weaponSlot[i].used == 0 || hero.weaponSlot[i].weaponIndex != weapon)
            continue;
        // The later slots move up whether or not they are used, as the slots always have.
        for (int k = i; k + 1 < HERO_WEAPON_SLOT_COUNT; ++k)
            hero.weaponSlot[k] = hero.weaponSlot[k + 1];
        // The last slot has no follower to copy from; without this it would keep a duplicate of
        // the weapon that moved up.
        hero.weaponSlot[HERO_WEAPON_SLOT_COUNT - 1] = kEmptySlot;
        return true;
    }
    return false;
}

RoleUnlockCheck evaluateRoleUnlock(const _RoleOrderInfo& role, const _gameHistoryData& data,
                                   const ArchieveDone& archieveDone)
{
    RoleUnlockCheck c;
    c.enabled[kRoleGate] = role.roleGateOpen == 1;
    c.enabled[kRoleWeapon] = role.roleWeaponOpen == 1 || role.roleWeaponOpen == 2;
    c.enabled[kRoleOtherRole] = role.roleOtherRoleOpen == 1;
    c.enabled[kRoleCurrency] = role.roleCurrencyOpen == 1;
    c.enabled[kRoleArchieve] = role.roleArchieveOpen == 1;

    if (c.enabled[kRoleGate]) {
        // The number is a level record index; one outside the records never holds.
        const int g = role.roleGateOpenNum;
        // The record index is used as it stands, unlike weaponOwnedByProgress, which subtracts
        // one.
        c.met[kRoleGate] = g >= 0 && g < GATE_COUNT && data.gateData[g].passed == 1;
        c.shownMet[kRoleGate] = c.met[kRoleGate];
    }
    if (c.enabled[kRoleWeapon]) {
        const int w = role.roleWeaponOpenId;
        // A weapon id outside the table leaves both results false while the condition stays
        // enabled, so it counts as unmet.
        if (w >= 0 && w < WEAPON_COUNT) {
            if (role.roleWeaponOpen == 1) {
                c.met[kRoleWeapon] = data.weaponData[w].weaponState <= 1;
                c.shownMet[kRoleWeapon] = c.met[kRoleWeapon];
            } else {
                const int level = data.weaponData[w].currentWeaponUpdateLevel;
                // For a required level of 3, a saved level of 2 already meets the condition, but
                // the row is drawn as met only from 3.
                c.met[kRoleWeapon] = level >= role.roleWeaponOpenLevel - 1;
                c.shownMet[kRoleWeapon] = level >= role.roleWeaponOpenLevel;
            }
        }
    }
    if (c.enabled[kRoleOtherRole]) {
        const int h = role.roleOtherRoleOpenId;
        if (h >= 0 && h < HERO_COUNT) {
            const int level = data.heroData[h].heroLevel;
            c.met[kRoleOtherRole] = level >= role.roleOtherRoleOpenLevel - 1;
            c.shownMet[kRoleOtherRole] = level >= role.roleOtherRoleOpenLevel;
        }
    }
    if (c.enabled[kRoleCurrency]) {
        const int type = role.roleCurrencyOpenType;
        const int32_t purse = type == 0 ? data.goldMoney : type == 1 ? data.blueDiamond : 0;
        // The type is tested again because an unknown type has a purse of 0, which would otherwise
        // meet a price of 0.
        c.met[kRoleCurrency] = (type == 0 || type == 1) && purse >= role.roleCurrencyOpenNum;
        c.shownMet[kRoleCurrency] = c.met[kRoleCurrency];
        c.currencyShort = !c.met[kRoleCurrency];
    }
    if (c.enabled[kRoleArchieve]) {
        // Calling an empty std::function throws, so a missing callback is read as not achieved.
        c.met[kRoleArchieve] = archieveDone && archieveDone(role.roleArchieveOpenId);
        c.shownMet[kRoleArchieve] = c.met[kRoleArchieve];
    }

    // Only the first two enabled conditions, in enum order, decide canOpen. With gate, weapon and
    // currency enabled, currency is left out of canOpen and is reported through currencyShort.
    // With none enabled, canOpen stays false.
    int firstTwo[2] = {-1, -1};
    for (int i = 0; i < kRoleConditionCount; ++i) {
        if (!c.enabled[i])
            continue;
        if (c.enabledCount < 2)
            firstTwo[c.enabledCount] = i;
        ++c.enabledCount;
    }
    if (c.enabledCount == 1)
        c.canOpen = c.met[firstTwo[0]];
    else if (c.enabledCount >= 2)
        c.canOpen = c.met[firstTwo[0]] && c.met[firstTwo[1]];
    return c;
}

bool isShopMaterialId(int materialId) { return materialId >= MATERIAL_ID_FIRST && materialId <= MATERIAL_ID_LAST; }

bool isBlueprintMaterialId(int materialId) { return materialId >= 9 && materialId <= MATERIAL_ID_LAST; }

int materialSellPrice(int goods)
{
    static const int kPrices[DAOJU_GOODS_COUNT] = {5, 3, 1, 100, 250, 150, 280, 100, 250, 150, 280, 100, 250, 100, 250};
    return goods >= 0 && goods < DAOJU_GOODS_COUNT ? kPrices[goods] : 0;
}

const char* weaponUpdateDrawingPicture(int weapon, int drawingMaterial)
{
    // Two pictures per weapon, lv2 then lv3, in weapon order; the lookup below depends on that
    // layout.
    static const char* const kNames[WEAPON_COUNT * 2] = {
        "blueprint_pistol_lv2.png",   "blueprint_pistol_lv3.png",      "blueprint_m4_lv2.png",
        "blueprint_m4_lv3.png",       "blueprint_sword_japan_lv2.png", "blueprint_sword_japan_lv3.png",
        "blueprint_grenades_lv2.png", "blueprint_grenades_lv3.png",    "blueprint_stick_lv2.png",
        "blueprint_stick_lv3.png",    "blueprint_claws_lv2.png",       "blueprint_claws_lv3.png",
        "blueprint_claws_lv2.png",    "blueprint_claws_lv3.png",       "blueprint_claws_lv2.png",
        "blueprint_claws_lv3.png"};
    if (weapon < 0 || weapon >= WEAPON_COUNT || !isBlueprintMaterialId(drawingMaterial))
        return nullptr;
    // The weapon picks the pair and the material's parity picks the level: weapon 2 with material
    // 10 gives 4 + 1 = 5, the lv3 sword. The range check above keeps the remainder from going
    // negative.
    return kNames[2 * weapon + (drawingMaterial - 9) % 2];
}
