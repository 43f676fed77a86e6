/*
 * Runs the shop's upgrade dialog for one weapon: the present level on the left, the next one with
 * its material cost on the right. Both halves are drawn from the shared weaponUpdateAttr, which
 * must be loaded for the present level before drawing, and from the saved weapon data. A confirm
 * pays, raises the stats, loads the following step and redraws both halves, so several levels can
 * be bought in a row. Closing, or a plus button beside a missing material, hands control back to
 * the shop layer that is the dialog's parent.
 */
#include "screens/weaponUpdate.h"

#include "data/ELuna.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"
#include "screens/ExpGetInfo.h"
#include "screens/LevelUpAnimate.h"
#include "screens/SelectGateScene.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopLayer.h"
#include "screens/ShopRules.h"
#include "ui/BeginnerGuid.h"
#include "ui/ZD_LayerColor.h"
#include "ZombileTools/TextTools.h"

#include "zge/Log.h"

#include <algorithm>
#include <exception>

namespace {

const zge::Color3B kShortRed(255, 10, 10);

// The height of the tutorial's hole over the buttons: 462 up to a window height of 640, then lower
// in proportion. At 768 it is 462 + 0.2 * 260 = 514.
float guideY() { return shop::win().height > 640 ? 462 + (shop::win().height / 640.f - 1.f) * 260.f : 462; }

// WeaponTable holds three pictures for each weapon, one per tier of WEAPON_UPDATE_INDEX levels.
// Weapon 4 uses entries 12, 13 and 14; negative levels fall to the first tier, and levels past the
// third tier keep the last picture.
const char* tierPicture(int weapon, int level)
{
    return WeaponTable[weapon * 3 + std::min(std::max(level, 0) / WEAPON_UPDATE_INDEX, 2)];
}

} // namespace

// Gives null when the weapon id is out of range or its step cannot be read, so the caller must
// test the result. A failed dialog is released by hand because it has not been put under
// autorelease yet.
weaponUpdate* weaponUpdate::create(const std::string& prefix, int level, int weapon)
{
    auto* dialog = new weaponUpdate();
    if (!dialog->init() || !dialog->initDialog(prefix, level, weapon)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// True between passing the second level and passing the third, as long as the upgrade lesson is
// not finished. It is asked on opening, after a purchase and on closing; the last of these ends
// the lesson by setting the saved flag.
bool weaponUpdate::tutorialSituation() const
{
    return gameHistoryData.gateData[1].passed == 1 && gameHistoryData.gateData[2].passed != 1 &&
           isGuardThirdGateEnter && beginnerGuideData.weaponStrengthBeginnerGuide == 0;
}

bool weaponUpdate::initDialog(const std::string& prefix, int level, int weapon)
{
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return false;
    setName("weapon_update");
    m_prefix = prefix;
    m_weapon = weapon;
    try {
        ELuna::StrictReads strict;  // a zeroed step would offer level 0: do not open instead
        // Fills the shared weaponUpdateAttr, from which the rest of the dialog takes the texts,
        // the costs and the next level. It has to come before any drawing.
        initWeaponUpdateData(prefix, level);
    } catch (const std::exception& e) {
        zge::logError("upgrade dialog: step %s%d unreadable (%s), not opened", prefix.c_str(), level, e.what());
        return false;
    }
    m_current = clampWeaponUpdateLevel(level);
    // The next level is what the table's row says, not simply the present level plus one.
    m_next = weaponUpdateAttr.weaponUpdateLevel;
    drawWeaponUpdateUI(m_current, m_next);
    if (tutorialSituation()) {
        const float x = shop::shiftX() + 640;
        if (BeginnerGuid* guide =
                BeginnerGuid::create("shop_weapon_yes.png", zge::Rect(x, guideY(), 127, 60), 0, 22, x, 1, 1))
            addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
    }
    return true;
}

void weaponUpdate::drawWeaponUpdateUI(int current, int next)
{
    const float X = shop::shiftX();
    const float Y = shop::shiftY();
    m_dim = ZD_LayerColor::create(zge::Color4B(0, 0, 0, 210));
    addChild(m_dim, 0);
    const zge::Size w = shop::win();
    shop::picture(this, "shop_weapon_dialogue.png", w.width / 2, w.height / 2, 1);
    // The confirm button and its caption must exist before the right half is drawn, since a
    // missing material there greys them through disableConfirm. Frame and buttons are made once;
    // only the two halves are redrawn after an upgrade.
    m_confirmItem = shop::button(this, "shop_weapon_yes.png", X + 636, 459 + Y, 10, kConfirmTag, "update_confirm",
                                 &weaponUpdate::updateMenubackCallback, this);
    m_confirmCaption = shop::label(this, shop::text("UI8_btn0"), "reisereise.ttf", 20, X + 650, 459 + Y, 15);
    shop::button(this, "shop_weapon_no.png", X + 334, 459 + Y, 10, kCloseTag, "update_close",
                 &weaponUpdate::updateMenubackCallback, this);
    shop::label(this, shop::text("UI8_btn1"), "reisereise.ttf", 20, X + 347, 459 + Y, 15);
    drawWeaponUpdateLeftPart(current);
    drawWeaponUpdateRightPart(next);
}

void weaponUpdate::drawWeaponUpdateLeftPart(int current)
{
    const float X = shop::shiftX();
    const float Y = shop::shiftY();
    // Removes the half drawn before the last upgrade; without this the old numbers would stay
    // beneath the new ones.
    shop::drop(m_left);
    m_left = zge::Node::create();
    m_left->setName("update_left");
    addChild(m_left, 5);
    shop::label(m_left, shop::text("UI7_label4"), "reisereise.ttf", 26, X + 275, 199 + Y, 1);
    // Levels are stored from 0 and shown from 1, so a new weapon at level 0 reads 1.
    shop::label(m_left, std::to_string(current + 1), "reisereise.ttf", 45, X + 325, 200 + Y, 1)
        ->setName("update_level_now");
    shop::label(m_left, weaponUpdateAttr.weaponUpdateDesc, "Arial.ttf", 16, X + 298, 234 + Y, 1);
    if (zge::Sprite* pic = shop::picture(m_left, tierPicture(m_weapon, current), X + 401, 202 + Y, 1)) {
        pic->setRotation(50);
        pic->setScale(0.6f);
        pic->setName("update_picture_now");
    }
    shop::label(m_left, shop::text("UI5_label1"), "reisereise.ttf", 16, X + 279, 272 + Y, 1);
    const _weaponHistoryData& saved = gameHistoryData.weaponData[m_weapon];
    const _shopWeaponItem& entry = m_datas[m_weapon];
    // Each bar gets the saved value and that value plus one step. On a redraw the saved data must
    // already be raised, or the bars would lag one level behind.
    setPower(saved.shotPower, saved.shotPower + entry.weaponShotPowerUpdatePertage);
    setBulletCapacity(saved.bulletCapacityValue, saved.bulletCapacityValue + entry.weaponBulletCapacityUpdatePertage);
    setShotSpeed(saved.shotSpeed, saved.shotSpeed + entry.weaponShotSpeedUpdatePertage);
}

// Draws one stat row: caption, frame, dark ground, icon, and a bar running from the present value
// to the upgraded one. Both ends are scaled by 100 with the saved value added: a saved 0.4 with a
// step of 0.05 gives 40.4 and 45.4.
void weaponUpdate::drawBar(float before, float after, float saved, float captionY, float barY, const char* caption,
                           const char* name)
{
    const float X = shop::shiftX();
    const float Y = shop::shiftY();
    shop::label(m_left, shop::text(caption), "reisereise.ttf", 14, X + 260, captionY + Y, 1);
    shop::picture(m_left, "shop_weapon_frame.png", X + 347, barY + Y, 2);
    shop::picture(m_left, "shop_weapon_black_s.png", X + 347, barY + Y, 1);
    // On the bar's left end, clear of the caption.
    shop::picture(m_left, "shop_metal.png", X + 298, barY + Y, 3);
    shop::bar(m_left, "shop_weapon_yellow_s.png", X + 347, barY + Y, 2, 100.f * before + saved, 100.f * after + saved,
              name);
}

void weaponUpdate::setPower(float before, float after)
{
    drawBar(before, after, gameHistoryData.weaponData[m_weapon].shotPower, 319, 323, "UI5_label3", "update_power_bar");
}

void weaponUpdate::setBulletCapacity(float before, float after)
{
    drawBar(before, after, gameHistoryData.weaponData[m_weapon].bulletCapacityValue, 350, 351, "UI5_label5",
            "update_capacity_bar");
}

void weaponUpdate::setShotSpeed(float before, float after)
{
    drawBar(before, after, gameHistoryData.weaponData[m_weapon].shotSpeed, 380, 378, "UI5_label4", "update_speed_bar");
}

// Sets the flag that updateMenubackCallback tests, besides changing the look. Nothing here clears
// it again: with confirm off no further step can be bought, so this dialog can only be left.
void weaponUpdate::disableConfirm()
{
    m_confirmDisabled = true;
    shop::setActive(m_confirmItem, m_confirmCaption, false);
}

void weaponUpdate::drawWeaponUpdateRightPart(int next)
{
    const float X = shop::shiftX();
    const float Y = shop::shiftY();
    shop::drop(m_right);
    m_right = zge::Node::create();
    m_right->setName("update_right");
    addChild(m_right, 5);
    shop::picture(m_right, "shop_weapon_arrow.png", X + 479, 207 + Y, 1);
    shop::label(m_right, shop::text("UI4_label0"), "reisereise.ttf", 26, X + 634, 199 + Y, 1);
    shop::label(m_right, std::to_string(next + 1), "reisereise.ttf", 45, X + 685, 200 + Y, 1)
        ->setName("update_level_next");
    if (zge::Sprite* pic = shop::picture(m_right, tierPicture(m_weapon, next), X + 567, 202 + Y, 1)) {
        pic->setRotation(50);
        pic->setScale(0.6f);
        pic->setName("update_picture_next");
    }
    shop::label(m_right, weaponUpdateAttr.weaponUpdateDesc, "Arial.ttf", 16, X + 660, 234 + Y, 1);
    shop::label(m_right, shop::text("UI5_label2"), "reisereise.ttf", 16, X + 521, 272 + Y, 1);

    const WeaponUpdateAttr& u = weaponUpdateAttr;
    // A blueprint id outside the materials names nothing: its row is hidden and needs nothing.
    const bool drawingValid = isBlueprintMaterialId(u.needDrawingMaterial);
    struct Row {
        int material;
        int needed;
        const char* icon;
        float x, iconY, textX, textY, plusY;
        int plusTag;
        const char* name;
    } rows[4] = {
        {6, u.needGoldMaterialNum, "shop_weapon_gold.png", 487, 323, 554, 320, 338, 10, "gold"},
        {7, u.needSilverMaterialNum, "shop_weapon_silver.png", 635, 323, 709, 320, 338, 11, "silver"},
        {8, u.needCooperMaterialNum, "shop_weapon_copper.png", 487, 383, 554, 379, 398, 12, "copper"},
        {drawingValid ? u.needDrawingMaterial : 0, drawingValid ? u.needDrawingMaterialNum : 0,
         weaponUpdateDrawingPicture(m_weapon, u.needDrawingMaterial), 635, 383, 709, 379, 398, 13, "blueprint"},
    };
    for (const Row& r : rows) {
        // An id without a stored count has no row, and so cannot block the upgrade either.
        const int32_t* held = gameHistoryMaterial(r.material);
        if (!held)
            continue;
        if (zge::Sprite* icon = shop::picture(m_right, r.icon, X + r.x, r.iconY + Y, 1))
            icon->setScale(0.6f);
        // Having exactly the needed amount is enough: 5 of 5 is white, while 4 of 5 is red,
        // disables confirm and gets a plus button that leads to the materials.
        const bool shortOf = *held < r.needed;
        zge::Label* amount = shop::label(m_right, QD_formatText("%d/%d", {*held, r.needed}), "reisereise.ttf", 18,
                                         X + r.textX, r.textY + Y, 2, shortOf ? kShortRed : shop::kWhite);
        amount->setName(std::string("update_need_") + r.name);
        if (!shortOf)
            continue;
        disableConfirm();
        shop::button(m_right, "shop_weapon_plus.png", X + r.x, r.plusY + Y, 3, r.plusTag,
                     std::string("update_plus_") + r.name, &weaponUpdate::updateNeedMaterialCallback, this);
    }
    // The upper end, whatever the materials: a next level of 28, shown as 29, can still be bought,
    // but 29, shown as 30, cannot.
    if (next > 28)
        disableConfirm();
    m_upgraded = false;
}

void weaponUpdate::updateMenubackCallback(zge::Ref* sender)
{
    // Closing takes the dialog out of its parent, which may hold the last reference, yet
    // m_upgraded and m_weapon are still read afterwards. This reference keeps the object alive
    // until the method returns.
    zge::RefPtr<weaponUpdate> keep(this);
    const int tag = shop::menuTag(sender);
    if (tag == kConfirmTag && !m_confirmDisabled) {
        // The price is that of the step on screen. It has to be paid before initWeaponUpdateData
        // below writes the following step over weaponUpdateAttr.
        const WeaponUpdateAttr u = weaponUpdateAttr;
        for (auto [material, needed] :
             {std::pair{6, u.needGoldMaterialNum}, std::pair{7, u.needSilverMaterialNum},
              std::pair{8, u.needCooperMaterialNum}, std::pair{u.needDrawingMaterial, u.needDrawingMaterialNum}})
            if (int32_t* held = gameHistoryMaterial(material))
                *held -= needed;
        _weaponHistoryData& saved = gameHistoryData.weaponData[m_weapon];
        const _shopWeaponItem& entry = m_datas[m_weapon];
        saved.shotSpeed += entry.weaponShotSpeedUpdatePertage;
        saved.shotPower += entry.weaponShotPowerUpdatePertage;
        saved.bulletCapacityValue += entry.weaponBulletCapacityUpdatePertage;
        try {
            ELuna::StrictReads strict;
            // Loads the row of the level just bought, which gives the cost of the one after it;
            // then the present level moves up and m_next comes from the new row.
            initWeaponUpdateData(m_prefix, m_next);
        } catch (const std::exception& e) {
            zge::logError("upgrade dialog: step %s%d unreadable (%s)", m_prefix.c_str(), m_next, e.what());
        }
        m_current = m_next;
        m_next = weaponUpdateAttr.weaponUpdateLevel;
        saved.currentWeaponUpdateLevel = clampWeaponUpdateLevel(m_current);
        drawWeaponUpdateLeftPart(m_current);
        drawWeaponUpdateRightPart(m_next);
        // These arrays are separate from the saved data and are raised along with it. Maximum and
        // current count grow by the same amount, so the gap between them stays as it was.
        weaponBulletCapacityItemMax[m_weapon] += entry.weaponBulletUpdateCapacityAdd;
        weaponBulletCapacityItemNum[m_weapon] += entry.weaponBulletUpdateCapacityAdd;
        weaponAttackValue[m_weapon] += entry.weaponAttackUpdateAdd;
        // Counted from 0, so these are the levels shown as 11 and 21. The event's ending tells
        // them apart: weapon 0 sends weaponup_gun1 at 10, weapon 2 sends weaponup_sword2 at 20.
        if (m_current == 10 || m_current == 20) {
            static const char* const kWords[5] = {"gun", "mechinegun", "sword", "grenade", "stick"};
            const std::string event =
                m_weapon < 5 ? std::string("weaponup_") + kWords[m_weapon] + (m_current == 10 ? "1" : "2") : "";
            UmengInterface::getInstance()->onEvent(event);
        }
        // Found by its tag: a flash removes itself after 600 ms, so no pointer to it is kept.
        if (zge::Node* old = getChildByTag(kFlashTag))
            old->removeFromParent();
        if (LevelUpAnimate* flash = LevelUpAnimate::create()) {
            const zge::Size w = shop::win();
            flash->setFlashPosition(w.width / 2, w.height / 2 + 200);
            addChild(flash, 10, kFlashTag);
        }
        // Set after the redraw, because drawWeaponUpdateRightPart clears it.
        m_upgraded = true;
        shop::music()->play_general_btn_pressDownEffect();
        if (tutorialSituation()) {
            const float x = shop::shiftX() + 335;
            // The opening guide, which pointed at confirm, goes before one with the same tag is
            // placed over the close button.
            if (zge::Node* old = getChildByTag(kTutorialOverlayTag))
                old->removeFromParent();
            if (BeginnerGuid* guide =
                    BeginnerGuid::create("shop_weapon_yes.png", zge::Rect(x, guideY(), 127, 60), 0, 23, x, 1, 1))
                addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
        }
    } else if (tag == kCloseTag) {
        // The parent is read before removeFromParent, which cuts the link, and is held by a
        // reference because the steps below still use the shop.
        auto* shopLayer = dynamic_cast<ShopLayer*>(getParent());
        zge::RefPtr<ShopLayer> keepShop(shopLayer);
        removeFromParent();
        // The lesson counts as done only if a level was bought in this dialog; closing without
        // buying leaves the flag unset, so the guide returns next time.
        if (m_upgraded && tutorialSituation()) {
            beginnerGuideData.weaponStrengthBeginnerGuide = 1;
            saveBeginnerGuideData();
            const float x = shop::win().width - 45;
            if (shopLayer)
                if (BeginnerGuid* guide = BeginnerGuid::create("back.png", zge::Rect(x, 100, 70, 75), 1, 24, x, 1, 1))
                    shopLayer->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
            UmengInterface::getInstance()->onEvent("first_stage3_back");
            raiseMapGuideFinger();
        }
        if (shopLayer) {
            // The info panel shows levels from 1, hence the + 1, and the weapon's row in the shop
            // is redrawn to match.
            if (ExpGetInfo* info = shopLayer->getWeaponInfo())
                info->setWeaponLevel(gameHistoryData.weaponData[m_weapon].currentWeaponUpdateLevel + 1);
            shopLayer->refreshRow(m_weapon);
        }
        saveShopData();
        shop::music()->play_general_btn_closeEffect();
    }
    // Reached from both branches, so a purchase is written as soon as it is made and does not
    // depend on the dialog being closed.
    saveGameData();
}

// Shared by the plus buttons of all four rows: whichever material is short, the dialog closes and
// the shop turns to its material column. The parent is fetched first and both objects are held, as
// in the closing branch above.
void weaponUpdate::updateNeedMaterialCallback(zge::Ref*)
{
    zge::RefPtr<weaponUpdate> keep(this);
    auto* shopLayer = dynamic_cast<ShopLayer*>(getParent());
    zge::RefPtr<ShopLayer> keepShop(shopLayer);
    removeFromParent();
    if (shopLayer)
        shopLayer->setStoreColumn(kShopMaterialColumn);
}
