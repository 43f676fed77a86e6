// The shop's rules on the saved records: what a weapon row shows, which weapons a level gives away, how
// the slots fill and close up, what opens a hero, and which material ids the goods and steps may name.
#include "screens/ShopRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// All zero means no level passed, no weapon state set and no currency, so each test sets just the
// fields its rule reads.
_gameHistoryData freshRecord()
{
    _gameHistoryData d;
    std::memset(&d, 0, sizeof d);
    return d;
}

// Fills the slots in order from the list; a negative entry makes an unused slot. Slots after the
// list are unused and name weapon -1. The list may hold at most HERO_WEAPON_SLOT_COUNT entries.
_heroHistoryData heroWithSlots(std::initializer_list<int> weapons)
{
    _heroHistoryData h;
    std::memset(&h, 0, sizeof h);
    int i = 0;
    for (int w : weapons) {
        h.weaponSlot[i].used = w >= 0 ? 1 : 0;
        h.weaponSlot[i].weaponIndex = w;
        ++i;
    }
    for (; i < HERO_WEAPON_SLOT_COUNT; ++i)
        h.weaponSlot[i].weaponIndex = -1;
    return h;
}

// Reads an unused slot as -1 whatever index it still stores, so comparisons see only what the hero
// really carries. Tests that care about the stored index look at weaponSlot directly.
std::vector<int> slotWeapons(const _heroHistoryData& h)
{
    std::vector<int> out;
    for (const _heroWeaponSlot& s : h.weaponSlot)
        out.push_back(s.used ? s.weaponIndex : -1);
    return out;
}

_RoleOrderInfo noConditions()
{
    _RoleOrderInfo r;
    std::memset(&r, 0, sizeof r);
    return r;
}

} // namespace

// The saved state 1 is shared by the heroes, so the shop must ask the current hero's own flag: it
// shows 1 when that hero has the weapon equipped and 0 otherwise. States 2 to 5 win over the flag.
TEST(ShopRules, OwnedWeaponsShowTheCurrentHerosEquippedFlag)
{
    _gameHistoryData d = freshRecord();
    d.weaponData[2].weaponState = 1; // in some hero's slots
    d.heroData[1].weaponEquipped[2] = 1;
    EXPECT_EQ(shopDisplayedState(d, 0, 2), 0) << "another hero's weapon is only owned for hero 0";
    EXPECT_EQ(shopDisplayedState(d, 1, 2), 1);
    for (int s : {2, 3, 4, 5}) {
        d.weaponData[3].weaponState = s;
        d.heroData[0].weaponEquipped[3] = 1;
        EXPECT_EQ(shopDisplayedState(d, 0, 3), s) << "sale states stand as saved";
    }
    EXPECT_EQ(shopDisplayedState(d, 0, 8), 5) << "no such weapon: not for sale";
}

// Level numbers count from 1 while gateData counts from 0, so number 1 reads record 0 and
// GATE_COUNT reads the last record. Number 0 and numbers past the end must give false without
// reading outside the array.
TEST(ShopRules, ALevelGivesItsWeaponAwayOnlyForRealLevelNumbers)
{
    _gameHistoryData d = freshRecord();
    d.gateData[0].passed = 1;
    d.gateData[GATE_COUNT - 1].passed = 1;
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {1, true}, {2, false}, {GATE_COUNT, true}, {GATE_COUNT + 1, false}, {-1, false}, {1000, false}};
    for (auto [g, owned] : cases)
        EXPECT_EQ(weaponOwnedByProgress(d, g), owned) << "level number " << g;
}

// Slots behind the emptied one each move down by one and the last becomes free. Emptying slot 1 of
// {0, 1, 2, 3} gives {0, 2, 3, -1}; slot 0 stays where it is.
TEST(ShopRules, EmptiedSlotsCloseUp)
{
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {0, 2, 3, -1}}, {2, {0, 1, 3, -1}}, {3, {0, 1, 2, -1}}};
    for (const auto& [slot, expected] : cases) {
        _heroHistoryData h = heroWithSlots({0, 1, 2, 3});
        closeWeaponSlotGap(h, slot);
        EXPECT_EQ(slotWeapons(h), expected) << "emptied slot " << slot;
        EXPECT_EQ(h.weaponSlot[3].weaponIndex, -1) << "the freed slot names no weapon";
    }
    _heroHistoryData h = heroWithSlots({0, 1});
    EXPECT_EQ(firstFreeWeaponSlot(h), 2);
    EXPECT_EQ(firstFreeWeaponSlot(heroWithSlots({0, 1, 2, 3})), -1) << "all four used";
    // The used flag decides whether a slot holds a weapon, so a search for 5 must not find this
    // one.
    h.weaponSlot[2].weaponIndex = 5; // a stale index in an empty slot
    EXPECT_EQ(weaponSlotHolding(h, 5), -1);
    EXPECT_EQ(weaponSlotHolding(h, 1), 1);
}

// Slot 0 is the hero's main slot and is not searched. The return value tells whether a weapon was
// taken out; when it was, the later slots close up as in closeWeaponSlotGap.
TEST(ShopRules, TheHerosOwnWeaponLeavesTheExtraSlotsButStaleIndicesDoNotCount)
{
    _heroHistoryData h = heroWithSlots({1, 0, 2, 3});
    EXPECT_TRUE(removeWeaponFromExtraSlots(h, 0));
    EXPECT_EQ(slotWeapons(h), (std::vector<int>{1, 2, 3, -1}));
    h = heroWithSlots({1, 2, 3, 0});
    EXPECT_TRUE(removeWeaponFromExtraSlots(h, 0));
    EXPECT_EQ(slotWeapons(h), (std::vector<int>{1, 2, 3, -1}));
    // A first start leaves empty slots naming weapon 0: nothing moves, so reopening writes the same bytes.
    h = heroWithSlots({0});
    h.weaponSlot[1].weaponIndex = 0;
    h.weaponSlot[2].weaponIndex = 0;
    const _heroHistoryData before = h;
    EXPECT_FALSE(removeWeaponFromExtraSlots(h, 0));
    EXPECT_EQ(std::memcmp(&before, &h, sizeof h), 0);
}

TEST(ShopRules, HeroUnlockConditions)
{
    // The record all the conditions below are tested against: level record 5 passed, weapon 2 at
    // upgrade level 2, hero 0 at level 4 and 520 blue diamonds.
    _gameHistoryData d = freshRecord();
    d.gateData[5].passed = 1;
    d.weaponData[2].currentWeaponUpdateLevel = 2;
    d.heroData[0].heroLevel = 4;
    d.blueDiamond = 520;
    const auto noAchievement = [](int) { return false; };

    _RoleOrderInfo r = noConditions();
    r.roleGateOpen = 1;
    r.roleGateOpenNum = 5; // a level record index
    RoleUnlockCheck c = evaluateRoleUnlock(r, d, noAchievement);
    EXPECT_TRUE(c.canOpen) << "the one condition holds";
    for (int outside : {-1, GATE_COUNT, 999}) {
        r.roleGateOpenNum = outside;
        EXPECT_FALSE(evaluateRoleUnlock(r, d, noAchievement).met[kRoleGate]) << "record " << outside;
    }

    // Upgrade level 2 meets "level 3" (compared with the level - 1) but is drawn grey.
    r = noConditions();
    r.roleWeaponOpen = 2;
    r.roleWeaponOpenId = 2;
    r.roleWeaponOpenLevel = 3;
    c = evaluateRoleUnlock(r, d, noAchievement);
    EXPECT_TRUE(c.met[kRoleWeapon] && c.canOpen);
    EXPECT_FALSE(c.shownMet[kRoleWeapon]);

    // Only the first two enabled conditions open the button; a short price third in line does not stop
    // the button but must stop the payment.
    r = noConditions();
    // Three conditions are enabled and the first two hold: the level is passed, and the stored
    // hero level 4 is enough for a wanted 5, again compared with the level - 1. The price of 600
    // is more than the 520 held, which shows only in currencyShort.
    r.roleGateOpen = 1;
    r.roleGateOpenNum = 5;
    r.roleOtherRoleOpen = 1;
    r.roleOtherRoleOpenId = 0;
    r.roleOtherRoleOpenLevel = 5;
    r.roleCurrencyOpen = 1;
    r.roleCurrencyOpenType = 1;
    r.roleCurrencyOpenNum = 600;
    c = evaluateRoleUnlock(r, d, noAchievement);
    EXPECT_EQ(c.enabledCount, 3);
    EXPECT_TRUE(c.canOpen);
    EXPECT_TRUE(c.currencyShort);
    r.roleCurrencyOpenNum = 500;
    EXPECT_FALSE(evaluateRoleUnlock(r, d, noAchievement).currencyShort) << "520 pays 500";
    r.roleCurrencyOpenType = 7;
    EXPECT_TRUE(evaluateRoleUnlock(r, d, noAchievement).currencyShort) << "an unknown currency is never met";

    r = noConditions();
    r.roleArchieveOpen = 1;
    r.roleArchieveOpenId = 3;
    EXPECT_TRUE(evaluateRoleUnlock(r, d, [](int a) { return a == 3; }).canOpen);
    // With an empty callback the achievement condition counts as unmet; it must not be called.
    EXPECT_FALSE(evaluateRoleUnlock(r, d, {}).canOpen);
    EXPECT_FALSE(evaluateRoleUnlock(noConditions(), d, noAchievement).canOpen) << "no condition: no unlock";
}

TEST(ShopRules, MaterialIdsOutsideTheMaterialsNameNothing)
{
    // Material ids run from 6 to 20, both ends included; the values tried sit just outside or far
    // away.
    for (int id : {-1, 0, 5, 21, 100})
        EXPECT_FALSE(isShopMaterialId(id)) << id;
    EXPECT_TRUE(isShopMaterialId(6) && isShopMaterialId(20));
    // Id 8 is a material but not a blueprint, so it has no drawing picture for weapon 0 below
    // either.
    EXPECT_FALSE(isBlueprintMaterialId(8));
    EXPECT_STREQ(weaponUpdateDrawingPicture(0, 9), "blueprint_pistol_lv2.png");
    EXPECT_STREQ(weaponUpdateDrawingPicture(0, 10), "blueprint_pistol_lv3.png");
    EXPECT_STREQ(weaponUpdateDrawingPicture(6, 19), "blueprint_claws_lv2.png");
    for (int id : {-1, 0, 8, 21})
        EXPECT_EQ(weaponUpdateDrawingPicture(0, id), nullptr) << id;
    EXPECT_EQ(weaponUpdateDrawingPicture(8, 9), nullptr);
    // The price lookup takes an index from 0, not a material id: 0 is no valid id yet has a price.
    // An index past the table sells for 0.
    EXPECT_EQ(materialSellPrice(0), 5);
    EXPECT_EQ(materialSellPrice(4), 250);
    EXPECT_EQ(materialSellPrice(15), 0);
}
