/*
 * Draws the shop page for one material and carries out buying and selling. initPanel lays down the
 * fixed pictures and captions, and showGoods swaps the title, text, held count and sell button for
 * another entry. The buy and sell handlers work on the entry that m_curWeaponType selects, change
 * gameHistoryData directly, redraw the numbers concerned and save. Selling takes two steps: the
 * handler only opens a question, and its answer calls sellHeld. Numbers and texts are updated by
 * dropping the old label and drawing a new one.
 */
#include "screens/DaoJuGetInfo.h"

#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopLayer.h"
#include "screens/ShopRules.h"
#include "ui/DrawInfoClass.h"
#include "ZombileTools/TextTools.h"

#include "zge/Log.h"

#include <algorithm>

namespace {

// A material without a slot in the save counts as 0 held, which also leaves the sell button
// inactive.
int heldOf(const _shopDaoJuItem& goods)
{
    const int32_t* held = gameHistoryMaterial(goods.materialId);
    return held ? *held : 0;
}

// Ids 6, 7 and 8 are gold, silver and copper, each with a counter of its own. Other materials
// share the counter fed by blueprintTotal.
bool isMetal(int materialId) { return materialId >= 6 && materialId <= 8; }

} // namespace

DaoJuGetInfo* DaoJuGetInfo::create(const _shopDaoJuItem& goods, int index)
{
    auto* panel = new DaoJuGetInfo();
    if (!panel->init() || !panel->initPanel(goods, index)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Null while the panel has no ShopLayer as its parent, so callers test the result before use.
ShopLayer* DaoJuGetInfo::shopLayer() const { return dynamic_cast<ShopLayer*>(getParent()); }

bool DaoJuGetInfo::initPanel(const _shopDaoJuItem& goods, int index)
{
    setName("material_info");
    m_index = index;
    shop::picture(this, "shop_weapon_date_2.png", 662, 311, 0);
    shop::picture(this, "shop_amount_small.png", 549, 555, 1);
    if (zge::Sprite* s = shop::picture(this, "blueprint_blank.png", 545, 542, 2))
        s->setScale(0.5f);
    shop::picture(this, "shop_amount_large.png", 721, 555, 1);
    const struct {
        const char* frame;
        float x;
    } metals[3] = {{"shop_weapon_gold.png", 661}, {"shop_weapon_silver.png", 723}, {"shop_weapon_copper.png", 785}};
    for (const auto& m : metals)
        if (zge::Sprite* s = shop::picture(this, m.frame, m.x, 542, 2))
            s->setScale(0.6f);
    shop::label(this, shop::text("UI6_label0"), "reisereise.ttf", 18, 765, 220, 3);
    shop::label(this, shop::text("UI10_label1"), "reisereise.ttf", 24, 510, 280, 3, zge::Color3B(0, 255, 0));
    shop::button(this, "shop_weapon_buy.png", 802, 431, 5, kBuyTag, "material_buy", &DaoJuGetInfo::itemBuyMenuCallback,
                 this);
    shop::label(this, shop::text("UI10_btn0"), "reisereise.ttf", 20, 802, 431, 6);
    // Ids do not start at 0 in materialCount, so the first id is subtracted to get the slot.
    updateGoldNum(gameHistoryData.materialCount[6 - MATERIAL_ID_FIRST]);
    updateSilverNum(gameHistoryData.materialCount[7 - MATERIAL_ID_FIRST]);
    updateCopperNum(gameHistoryData.materialCount[8 - MATERIAL_ID_FIRST]);
    updateDrawingTotalNum(gameHistoryData.blueprintTotal);
    setTitle(goods.itemName);
    setContent(goods.itemDesc);
    setItemHoldNum(heldOf(goods));
    setSalePanel(heldOf(goods));
    return true;
}

void DaoJuGetInfo::showGoods(int index)
{
    if (index < 0 || index >= DAOJU_GOODS_COUNT)
        return;
    m_index = index;
    const _shopDaoJuItem& goods = m_DaoJuDatas[index];
    setTitle(goods.itemName);
    setContent(goods.itemDesc);
    setItemHoldNum(heldOf(goods));
    setSalePanel(heldOf(goods));
}

void DaoJuGetInfo::setTitle(const std::string& value)
{
    shop::drop(m_title);
    m_title = shop::label(this, value, "Arial", 20, 594, 220, 3);
    m_title->setName("material_title");
}

void DaoJuGetInfo::setContent(const std::string& value)
{
    shop::drop(m_content);
    DrawInfoClass::DrawMyContentLabel_str_on_layer(this, &m_content, value.c_str(), "Arial.ttf", 550, 270, 16,
                                                   zge::Size(290, 0), 3, shop::kWhite, true, zge::Color3B(0, 0, 0),
                                                   zge::Vec2(0, 1));
}

void DaoJuGetInfo::setItemHoldNum(int held)
{
    shop::drop(m_held);
    m_held = shop::label(this, std::to_string(held), "Arial", 20, 815, 220, 3, zge::Color3B(0, 255, 0));
    m_held->setName("material_held");
}

// Menu and caption are separate nodes, so both are dropped and rebuilt as a pair. Dropping the
// menu takes the old item with it, and m_sellItem is pointed at the new one at once because
// isSellEnabled reads it.
void DaoJuGetInfo::setSalePanel(int held)
{
    shop::drop(m_sellMenu);
    shop::drop(m_sellCaption);
    m_sellItem = shop::button(this, "shop_weapon_sell.png", 619, 431, 5, kSellTag, "material_sell",
                              &DaoJuGetInfo::itemSellMenuCallback, this, false, &m_sellMenu);
    m_sellCaption = shop::label(this, shop::text("UI6_btn1"), "reisereise.ttf", 20, 619, 431, 6);
    shop::setActive(m_sellItem, m_sellCaption, held > 0);
}

bool DaoJuGetInfo::isSellEnabled() const { return m_sellItem && m_sellItem->isEnabled(); }

// Takes the label by reference so that the member passed in ends up pointing at the new label and
// not at the dropped one.
void DaoJuGetInfo::counter(zge::Label*& label, int value, float x, const char* name)
{
    shop::drop(label);
    label = shop::label(this, std::to_string(value), "reisereise.ttf", 14, x, 578, 3);
    label->setName(name);
}

void DaoJuGetInfo::updateGoldNum(int value) { counter(m_gold, value, 660, "material_count_gold"); }
void DaoJuGetInfo::updateSilverNum(int value) { counter(m_silver, value, 725, "material_count_silver"); }
void DaoJuGetInfo::updateCopperNum(int value) { counter(m_copper, value, 787, "material_count_copper"); }
void DaoJuGetInfo::updateDrawingTotalNum(int value) { counter(m_drawings, value, 551, "material_count_blueprints"); }

// Adds one purchase to the save besides redrawing, so it must run exactly once per sale. Buying 5
// of a material that is not a metal, with 12 held and a total of 40, leaves 17 held and a total of
// 45.
void DaoJuGetInfo::refreshAllItems()
{
    const _shopDaoJuItem& goods = m_DaoJuDatas[std::clamp(m_curWeaponType, 0, DAOJU_GOODS_COUNT - 1)];
    int32_t* held = gameHistoryMaterial(goods.materialId);
    if (!held)
        return;
    *held += goods.materialNum;
    if (!isMetal(goods.materialId))
        gameHistoryData.blueprintTotal += goods.materialNum;
    // `held` points into the save data, so it already includes the purchase.
    setItemHoldNum(*held);
    setSalePanel(*held);
    switch (goods.materialId) {
    case 6: updateGoldNum(*held); break;
    case 7: updateSilverNum(*held); break;
    case 8: updateCopperNum(*held); break;
    default: updateDrawingTotalNum(gameHistoryData.blueprintTotal); break;
    }
}

// Currency type 1 pays in diamonds and type 0 in gold, and a balance equal to the price is enough.
// When the balance is too small nothing is taken, and a notice appears if the shop layer is there
// to show it.
void DaoJuGetInfo::itemBuyMenuCallback(zge::Ref*)
{
    if (m_curWeaponType < 0 || m_curWeaponType >= DAOJU_GOODS_COUNT)
        return;
    const _shopDaoJuItem& goods = m_DaoJuDatas[m_curWeaponType];
    ShopLayer* shopLayer = this->shopLayer();
    // Goods that name no material would take the price for nothing.
    if (!isShopMaterialId(goods.materialId)) {
        zge::logError("material page: goods %d names material %d, not sold", m_curWeaponType, goods.materialId);
        return;
    }
    const int price = static_cast<int>(goods.itemPrice);
    // Called once the price has been taken. The save comes last so that the lower balance and the
    // added goods are written together.
    const auto bought = [&] {
        refreshAllItems();
        if (shopLayer)
            shopLayer->refreshMoneyLabels();
        shop::music()->play_weapon_buy_effect();
        NativeTools::getInstance()->alert("Got it successfully");
        saveGameData();
    };
    if (goods.currencyType == 1) {
        if (gameHistoryData.blueDiamond >= price) {
            gameHistoryData.blueDiamond = std::max(0, gameHistoryData.blueDiamond - price);
            if (!isMetal(goods.materialId))
                UmengInterface::getInstance()->buy(std::to_string(goods.materialId), goods.materialNum,
                                                   goods.itemPrice);
            bought();
        } else if (shopLayer) {
            shopLayer->showNotice("UI4_warning1", true);
            shop::music()->play_general_panel_showEffect();
        }
    } else if (goods.currencyType == 0) {
        if (gameHistoryData.goldMoney >= price) {
            gameHistoryData.goldMoney -= price;
            if (isMetal(goods.materialId))
                UmengInterface::getInstance()->buy(std::to_string(goods.materialId - 3), goods.materialNum,
                                                   goods.itemPrice);
            bought();
        } else if (shopLayer) {
            shopLayer->showNotice("UI4_warning2", true);
            shop::music()->play_general_panel_showEffect();
        }
    } else {
        saveGameData();
    }
}

// Only asks and changes nothing yet. The question names the full payment for all pieces held: 4
// pieces at 25 each give 100.
void DaoJuGetInfo::itemSellMenuCallback(zge::Ref*)
{
    ShopLayer* shopLayer = this->shopLayer();
    if (!shopLayer || m_curWeaponType < 0 || m_curWeaponType >= DAOJU_GOODS_COUNT)
        return;
    const _shopDaoJuItem& goods = m_DaoJuDatas[m_curWeaponType];
    const int held = heldOf(goods);
    const int pay = held * materialSellPrice(m_curWeaponType);
    shopLayer->noteNotice("UI10_warning2");
    // The answer may come after the panel has left the shop. The copy of this reference inside the
    // lambda keeps the panel alive until the notice lets go of the callback.
    zge::RefPtr<DaoJuGetInfo> keep(this);
    shop::openNotice(shopLayer, kShopNoticeTag, shop::NoticeKind::Question,
                     QD_formatText(shop::text("UI10_warning2"), {std::string(goods.itemName), pay}), "Arial.ttf", 18,
                     "btn0", "UI8_btn1", [keep] { keep->sellHeld(); });
    shop::music()->play_general_panel_showEffect();
}

// Looks up the goods and the amount again, since the answer comes later than the question. With
// nothing held it returns early, so a repeated answer pays nothing.
void DaoJuGetInfo::sellHeld()
{
    if (m_curWeaponType < 0 || m_curWeaponType >= DAOJU_GOODS_COUNT)
        return;
    const _shopDaoJuItem& goods = m_DaoJuDatas[m_curWeaponType];
    int32_t* held = gameHistoryMaterial(goods.materialId);
    if (!held || *held <= 0)
        return;
    // Kept aside because the stock is set to 0 before the payment is worked out from it.
    const int count = *held;
    if (!isMetal(goods.materialId))
        gameHistoryData.blueprintTotal = std::max(0, gameHistoryData.blueprintTotal - count);
    *held = 0;
    setItemHoldNum(0);
    // Metals show 0 straight away, while the shared counter shows what is left of the other
    // materials: selling 12 out of a total of 45 leaves 33.
    switch (goods.materialId) {
    case 6: updateGoldNum(0); break;
    case 7: updateSilverNum(0); break;
    case 8: updateCopperNum(0); break;
    default: updateDrawingTotalNum(gameHistoryData.blueprintTotal); break;
    }
    setSalePanel(0);
    gameHistoryData.goldMoney += count * materialSellPrice(m_curWeaponType);
    if (ShopLayer* shopLayer = this->shopLayer())
        shopLayer->refreshMoneyLabels();
    saveGameData();
}
