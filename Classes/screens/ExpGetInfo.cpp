/*
 * Draws one weapon's details next to the current hero's weapon slots and turns button presses into
 * changes of the saved game. updateExpGetInfo fills the panel for a weapon, and setPanelButton
 * then picks the buttons that suit its state. The press handlers act on m_curWeaponType rather
 * than on the displayed m_weapon, so the two must be kept in step. Equipping goes through
 * refreshWeapon and unequipping through unloadWeapon, which closes the gap it leaves; both write
 * the hero's slots, the shared weapon state and m_datas together. Messages and row updates go
 * through the parent ShopLayer, when there is one.
 */
#include "screens/ExpGetInfo.h"

#include "data/GameDataTables.h"
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopLayer.h"
#include "screens/ShopRules.h"
#include "screens/weaponUpdate.h"
#include "ui/DrawInfoClass.h"

#include "zge/Log.h"

namespace {

// Slot i carries tag 50 + i, and uploadWeaponMenuCallback subtracts the base again: tag 52 means
// slot 2.
constexpr int kSlotTagBase = 50;
constexpr int kEquipTag = 0;
constexpr int kUnequipTag = 1;
constexpr int kBuyTag = 2;
constexpr int kLockedLook = 9999;

// Gives a live reference into the saved game, so writes through it change the hero's record
// directly. The index is clamped first, which keeps a bad currentHero from reaching outside the
// array.
_heroHistoryData& currentHeroData() { return gameHistoryData.heroData[clampHeroIndex(gameHistoryData.currentHero)]; }

// WeaponTable holds three pictures per weapon, one per tier, and the upgrade level decides the
// tier. Weapon 2 at tier 1 reads entry 2 * 3 + 1 = 7. An index out of range gives null.
const char* weaponPicture(int weapon)
{
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return nullptr;
    return WeaponTable[weapon * 3 + weaponTier(gameHistoryData.weaponData[weapon].currentWeaponUpdateLevel)];
}

void showItem(zge::Menu* menu, zge::Label* caption, bool shown)
{
    if (menu)
        menu->setVisible(shown);
    if (caption)
        caption->setVisible(shown);
}

} // namespace

// Yields null when either init step fails, after releasing the half-built panel; otherwise the
// panel is autoreleased.
ExpGetInfo* ExpGetInfo::create(const _shopWeaponItem& entry, int weapon)
{
    auto* panel = new ExpGetInfo();
    if (!panel->init() || !panel->initPanel(entry, weapon)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Null until the panel has been added to a ShopLayer, and so still null while initPanel runs. Code
// that uses the result has to test it first.
ShopLayer* ExpGetInfo::shopLayer() const { return dynamic_cast<ShopLayer*>(getParent()); }

bool ExpGetInfo::initPanel(const _shopWeaponItem& entry, int weapon)
{
    setName("weapon_info");
    m_weapon = weapon;
    shop::picture(this, "shop_weapon_date_2.png", 662, 311, 0);
    const float slotX[4] = {495, 603, 710, 818};
    for (int i = 0; i < HERO_WEAPON_SLOT_COUNT; ++i)
        shop::button(this, i == 0 ? "shop_weapon_equip_gold.png" : "shop_weapon_equip_red.png", slotX[i], 538, 10,
                     kSlotTagBase + i, "weapon_slot_" + std::to_string(i), &ExpGetInfo::uploadWeaponMenuCallback, this);
    m_equipItem = shop::button(this, "shop_weapon_buy.png", 544, 393, 15, kEquipTag, "weapon_equip",
                               &ExpGetInfo::handleItemsMenuCallback, this, true, &m_equipMenu);
    m_equipCaption = shop::label(this, shop::text("UI4_btn2"), "reisereise.ttf", 20, 620, 434, 16);
    m_unequipItem = shop::button(this, "shop_weapon_sell.png", 544, 393, 15, kUnequipTag, "weapon_unequip",
                                 &ExpGetInfo::handleItemsMenuCallback, this, true, &m_unequipMenu);
    m_unequipCaption = shop::label(this, shop::text("UI4_btn3"), "reisereise.ttf", 20, 620, 434, 16);
    // Equip and unequip stand on the same spot, so both start hidden and setPanelButton later
    // shows one of them.
    showItem(m_equipMenu, m_equipCaption, false);
    showItem(m_unequipMenu, m_unequipCaption, false);
    m_actionItem = shop::button(this, "shop_weapon_buy.png", 727, 396, 5, kBuyTag, "weapon_action",
                                &ExpGetInfo::handleItemsMenuCallback2, this, true, &m_actionMenu);
    m_actionCaption = shop::label(this, shop::text("UI4_btn0"), "reisereise.ttf", 20, 802, 433, 6);

    setTitle(entry.name);
    shop::label(this, shop::text("UI4_label4"), "reisereise.ttf", 18, 516, 359, 5)->setAnchorPoint(zge::Vec2(0, 0.5f));
    shop::picture(this, "shop_weapon_icon_special.png", 500, 359, 5);
    setContent(entry.description);
    shop::label(this, shop::text("UI4_label0"), "reisereise.ttf", 20, 781, 219, 5);
    // The clamp keeps the read inside weaponData even for a bad index.
    const _weaponHistoryData& saved = gameHistoryData.weaponData[std::clamp(weapon, 0, WEAPON_COUNT - 1)];
    setPower(saved.shotPower);
    setShotScope(saved.bulletCapacityValue);
    setShotSpeed(saved.shotSpeed);
    // Levels are stored from 0 and displayed from 1, so a stored 0 reads as 1.
    setWeaponLevel(saved.currentWeaponUpdateLevel + 1);
    // The slots first: filling them marks their weapons as this hero's, which the buttons then show.
    m_busy = true;
    const _heroHistoryData& hero = currentHeroData();
    for (int i = 0; i < HERO_WEAPON_SLOT_COUNT; ++i)
        if (hero.weaponSlot[i].used != 0)
            refreshWeapon(i, hero.weaponSlot[i].weaponIndex);
    // While m_busy was set, the setPanelButton(1) inside each refreshWeapon returned at once. The
    // flag must be cleared before the next line, or that call would do nothing as well and the
    // buttons would keep their initial look.
    m_busy = false;
    setPanelButton(shopDisplayedState(gameHistoryData, gameHistoryData.currentHero, weapon));
    return true;
}

// Refills the panel for another weapon and leaves it untouched when the index is out of range. It
// doesn't change m_curWeaponType, so a caller that wants the buttons to act on this weapon must
// set that too.
void ExpGetInfo::updateExpGetInfo(int weapon)
{
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return;
    m_weapon = weapon;
    setTitle(m_datas[weapon].name);
    setContent(m_datas[weapon].description);
    const _weaponHistoryData& saved = gameHistoryData.weaponData[weapon];
    setPower(saved.shotPower);
    setShotScope(saved.bulletCapacityValue);
    setShotSpeed(saved.shotSpeed);
    setWeaponLevel(saved.currentWeaponUpdateLevel + 1);
    setPanelButton(shopDisplayedState(gameHistoryData, gameHistoryData.currentHero, weapon));
}

void ExpGetInfo::setTitle(const std::string& value)
{
    shop::drop(m_title);
    m_title = shop::label(this, value, "Arial", 20, 601, 220, 5);
    m_title->setName("weapon_title");
}

void ExpGetInfo::setContent(const std::string& value)
{
    shop::drop(m_content);
    // Hung from the caption's line, so a long text grows down towards the buttons, not up into the bars.
    DrawInfoClass::DrawMyContentLabel_str_on_layer(this, &m_content, value.c_str(), "reisereise.ttf", 732, 349, 14,
                                                   zge::Size(280, 0), 5, shop::kWhite, true, zge::Color3B(0, 0, 0),
                                                   zge::Vec2(0.5f, 1.f));
}

// The caption, icon, rivet and black track are drawn on the first call only, while bar is still
// null. Later calls replace just the yellow fill, so the fixed pieces don't pile up. The fill is
// at z 6, between the track at 5 and the rivet at 7. The value is a fraction turned into a
// percentage: 0.35 fills 35.
void ExpGetInfo::drawBar(zge::ProgressTimer*& bar, float value, float y1, float y2, const char* caption,
                         const char* icon, const char* name)
{
    if (!bar) {
        // Left-aligned from beside the icon, so a long caption runs towards the bar, not over the icon.
        shop::label(this, shop::text(caption), "reisereise.ttf", 18, 516, y1, 5)->setAnchorPoint(zge::Vec2(0, 0.5f));
        shop::picture(this, icon, 500, y1, 5);
        // The rivet sits on the bar's left end, clear of the longer captions.
        shop::picture(this, "shop_metal.png", 607, y2, 7);
        shop::picture(this, "shop_weapon_black_l.png", 685, y2, 5);
    }
    shop::drop(bar);
    bar = shop::bar(this, "shop_weapon_yellow_l.png", 685, y2, 6, 0, value * 100.f, name);
}

void ExpGetInfo::setPower(float value)
{
    drawBar(m_power, value, 272, 279, "UI4_label1", "shop_weapon_icon_power.png", "weapon_power_bar");
}

void ExpGetInfo::setShotScope(float value)
{
    drawBar(m_capacity, value, 301, 307, "UI4_label2", "shop_weapon_icon_capacity.png", "weapon_capacity_bar");
}

void ExpGetInfo::setShotSpeed(float value)
{
    drawBar(m_speed, value, 330, 335, "UI4_label3", "shop_weapon_icon_fire.png", "weapon_speed_bar");
}

void ExpGetInfo::setWeaponLevel(int level)
{
    shop::drop(m_levelValue);
    m_levelValue =
        shop::label(this, std::to_string(level), "reisereise.ttf", 20, 822, 219, 5, zge::Color3B(255, 255, 0));
    m_levelValue->setName("weapon_level");
}

// State 0 is owned, 1 equipped, 2 and 3 not yet bought. State 0 shows an active equip button and 1
// the unequip button, both with the upgrade caption. States 2 and 3 show equip inactive and offer
// buying. A state above 3, such as 9999, leaves both equip and the action button inactive.
void ExpGetInfo::setPanelButton(int state)
{
    // Ignores calls made while the flag is held, either by initPanel or by a run of this method
    // already in progress.
    if (m_busy)
        return;
    m_busy = true;
    const bool owned = state == 0 || state == 1;
    showItem(m_equipMenu, m_equipCaption, state != 1);
    showItem(m_unequipMenu, m_unequipCaption, state == 1);
    shop::setActive(m_equipItem, m_equipCaption, state == 0);
    shop::setActive(m_unequipItem, m_unequipCaption, true);
    // The tag tells handleItemsMenuCallback2 what a press means: 0 or 1 opens the upgrade dialog,
    // kBuyTag starts a purchase.
    if (m_actionMenu)
        m_actionMenu->setTag(owned ? state : kBuyTag);
    if (m_actionCaption)
        m_actionCaption->setString(shop::text(owned ? "UI4_btn1" : "UI4_btn0"));
    shop::setActive(m_actionItem, m_actionCaption, state <= 3);
    m_busy = false;
}

int ExpGetInfo::actionTag() const { return m_actionMenu ? m_actionMenu->getTag() : -1; }
// Visibility alone isn't enough here, because the equip button also stays visible, but inactive,
// for a weapon that hasn't been bought.
bool ExpGetInfo::isEquipShown() const { return m_equipMenu && m_equipMenu->isVisible() && m_equipItem->isEnabled(); }
bool ExpGetInfo::isUnequipShown() const { return m_unequipMenu && m_unequipMenu->isVisible(); }

void ExpGetInfo::removeSlotPicture(int slot) { shop::drop(m_slotPictures[slot]); }

// Puts the weapon into the slot, replacing whatever the slot recorded and drew before. initPanel
// also runs it on slots that are already filled, so repeating it with the same arguments must
// leave the same data.
void ExpGetInfo::refreshWeapon(int slot, int weapon)
{
    if (slot < 0 || slot >= HERO_WEAPON_SLOT_COUNT || weapon < 0 || weapon >= WEAPON_COUNT)
        return;
    _heroHistoryData& hero = currentHeroData();
    hero.weaponSlot[slot].used = 1;
    hero.weaponSlot[slot].weaponIndex = weapon;
    removeSlotPicture(slot);
    // The picture may be null, so its look is set only when one was made; the slot data is written
    // either way.
    if ((m_slotPictures[slot] = shop::picture(this, weaponPicture(weapon), 495.f + 110.f * slot, 540, 11))) {
        m_slotPictures[slot]->setScale(0.5f);
        m_slotPictures[slot]->setRotation(50);
        m_slotPictures[slot]->setName("slot_picture_" + std::to_string(slot));
    }
    setPanelButton(1);
    // The equipped mark lives in three places: m_datas, the weapon's saved state and the hero's
    // own list. They change together here and in unloadWeapon; updating only one would make them
    // disagree.
    m_datas[weapon].weaponPurchaseType = 1;
    gameHistoryData.weaponData[weapon].weaponState = 1;
    hero.weaponEquipped[weapon] = 1;
}

void ExpGetInfo::unloadWeapon(int slot)
{
    if (slot < 0 || slot >= HERO_WEAPON_SLOT_COUNT)
        return;
    _heroHistoryData& hero = currentHeroData();
    // The first slot can't be emptied, so the hero keeps a weapon there.
    if (slot == 0) {
        createNoticeDlg("UI4_warning0", 0);
        return;
    }
    // While weaponExchangeBeginnerGuide is still 0, hero 0 can't take weapon 2 out of slot 1.
    if (slot == 1 && beginnerGuideData.weaponExchangeBeginnerGuide == 0 && gameHistoryData.currentHero == 0 &&
        hero.weaponSlot[1].weaponIndex == 2) {
        createNoticeDlg("warning7", 0);
        return;
    }
    // Read before the slot is reset below, since the reset overwrites the index with -1.
    const int weapon = hero.weaponSlot[slot].weaponIndex;
    removeSlotPicture(slot);
    if (weapon >= 0 && weapon < WEAPON_COUNT) {
        m_datas[weapon].weaponPurchaseType = 0;
        gameHistoryData.weaponData[weapon].weaponState = 0;
        hero.weaponEquipped[weapon] = 0;
    }
    hero.weaponSlot[slot] = _heroWeaponSlot{0, {0, 0, 0}, -1};
    // Moves the later weapons one place left, so the used slots stay without gaps. With A, B, C, D
    // and slot 1 unloaded, k = 2 moves C to slot 1, k = 3 moves D to slot 2, and slot 3 ends
    // empty. The order must rise: each step needs the slot to its left already vacated.
    for (int k = slot + 1; k < HERO_WEAPON_SLOT_COUNT; ++k)
        sortWeaponItemHandle(k);
    // Must come after the shifting, because each refreshWeapon in it sets the buttons for state 1.
    setPanelButton(0);
}

// Moves one weapon into the slot on its left, which should be free because refreshWeapon
// overwrites it. An empty slot is left alone, and slot 0 is refused as it has no left neighbour.
void ExpGetInfo::sortWeaponItemHandle(int slot)
{
    if (slot < 1 || slot >= HERO_WEAPON_SLOT_COUNT)
        return;
    _heroHistoryData& hero = currentHeroData();
    if (hero.weaponSlot[slot].used == 0)
        return;
    refreshWeapon(slot - 1, hero.weaponSlot[slot].weaponIndex);
    removeSlotPicture(slot);
    hero.weaponSlot[slot] = _heroWeaponSlot{0, {0, 0, 0}, -1};
}

void ExpGetInfo::uploadWeaponMenuCallback(zge::Ref* sender)
{
    const int slot = shop::menuTag(sender) - kSlotTagBase;
    if (slot < 0 || slot >= HERO_WEAPON_SLOT_COUNT)
        return;
    const _heroWeaponSlot& s = currentHeroData().weaponSlot[slot];
    if (s.used == 0 || s.weaponIndex < 0 || s.weaponIndex >= WEAPON_COUNT)
        return;
    updateExpGetInfo(s.weaponIndex);
    // The equip, buy and upgrade handlers read this index, so it has to follow the weapon just
    // displayed.
    m_curWeaponType = s.weaponIndex;
}

void ExpGetInfo::handleItemsMenuCallback(zge::Ref* sender)
{
    // The local variable shares its name with the shop namespace. Both work, because a name in
    // front of :: is looked up without regard to variables.
    ShopLayer* shop = shopLayer();
    const int w = m_curWeaponType;
    if (w < 0 || w >= WEAPON_COUNT)
        return;
    if (shop::menuTag(sender) == kEquipTag) {
        // A negative slot means none is free; the hero's weapons then stay as they are and the
        // guide step is skipped.
        const int slot = firstFreeWeaponSlot(currentHeroData());
        if (slot >= 0)
            refreshWeapon(slot, w);
        shop::music()->play_weapon_equiped_effect();
        if (shop && slot >= 0)
            shop->afterEquipGuide(slot);
    } else {
        const int slot = weaponSlotHolding(currentHeroData(), w);
        if (slot >= 0)
            unloadWeapon(slot);
        shop::music()->play_weapon_unload_effect();
    }
    // The weapon's state may have changed above, so its row in the shop is redrawn afterwards.
    if (shop)
        shop->refreshRow(w);
}

void ExpGetInfo::handleItemsMenuCallback2(zge::Ref* sender)
{
    ShopLayer* shop = shopLayer();
    const int w = m_curWeaponType;
    if (w < 0 || w >= WEAPON_COUNT)
        return;
    const int tag = shop::menuTag(sender);
    if (tag == 0 || tag == 1) {
        // The tag check keeps a second upgrade dialog from opening over the first.
        if (shop && !shop->getChildByTag(kWeaponUpdateTag))
            if (weaponUpdate* dialog = weaponUpdate::create(WeaponUpdateLevelTable[w],
                                                            gameHistoryData.weaponData[w].currentWeaponUpdateLevel, w))
                shop->addChild(dialog, 100, kWeaponUpdateTag);
        shop::music()->play_general_panel_showEffect();
        return;
    }
    if (tag != kBuyTag || w == BOXING_WEAPON)
        return;
    _weaponHistoryData& saved = gameHistoryData.weaponData[w];
    bool bought = false;
    // The saved state also selects the currency: 2 is paid in blue diamonds, 3 in gold. Having
    // exactly the price is enough; with less, a notice appears and nothing is deducted.
    if (saved.weaponState == 2) {
        if (gameHistoryData.blueDiamond < m_datas[w].weaponBlueDimondCost) {
            createNoticeDlg("UI4_warning1", 1);
            shop::music()->play_general_panel_showEffect();
        } else {
            gameHistoryData.blueDiamond = std::max(0, gameHistoryData.blueDiamond - m_datas[w].weaponBlueDimondCost);
            bought = true;
        }
    } else if (saved.weaponState == 3) {
        if (gameHistoryData.goldMoney < m_datas[w].weaponGoldMoneyCost) {
            createNoticeDlg("UI4_warning2", 1);
            shop::music()->play_general_panel_showEffect();
        } else {
            gameHistoryData.goldMoney -= m_datas[w].weaponGoldMoneyCost;
            bought = true;
        }
    }
    if (bought) {
        // A new weapon starts owned but not equipped, so it fills no slot until the player presses
        // equip. These marks are set before refreshRow, which is called for the same weapon.
        m_datas[w].weaponPurchaseType = 0;
        saved.weaponState = 0;
        currentHeroData().weaponEquipped[w] = 0;
        if (shop) {
            shop->refreshRow(w);
            shop->refreshMoneyLabels();
        }
        setPanelButton(saved.weaponState);
        // Indexed by weapon number, so the entries must stay in the order of the weapon indices.
        static const char* const kEvents[WEAPON_COUNT] = {"",
                                                          "weaponopen_machinegun",
                                                          "",
                                                          "weaponopen_grenade",
                                                          "weaponopen_stick",
                                                          "weaponopen_laser",
                                                          "weaponopen_rpg",
                                                          ""};
        UmengInterface::getInstance()->onEvent(kEvents[w]);
        shop::music()->play_weapon_buy_effect();
        NativeTools::getInstance()->alert("Got it successfully");
        if (shop)
            shop->afterPurchaseGuide();
    }
    // Reached after a refused purchase too; only the early returns above skip saving.
    saveShopData();
    saveGameData();
}

// Does nothing while the panel has no ShopLayer as its parent.
void ExpGetInfo::createNoticeDlg(const std::string& textKey, int kind)
{
    if (ShopLayer* shop = shopLayer())
        shop->showNotice(textKey, kind == 1);
}
