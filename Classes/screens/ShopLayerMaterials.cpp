// The shop's material column: the 15 goods of the material table in the goods list, beside DaoJuGetInfo.

#include "screens/ShopLayer.h"

#include "data/MetaGameData.h"
#include "saves/GameData.h"
#include "screens/DaoJuGetInfo.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopRules.h"

#include "zge/Log.h"
#include "zge/SpriteFrame.h"

namespace {

// The picture of each material id 6..20 in the goods list.
const char* materialIcon(int materialId)
{
    // Indexed by id minus MATERIAL_ID_FIRST, so the order must follow the ids: id 6 takes entry 0
    // and id 9 takes entry 3, blueprint_pistol_lv2.png.
    static const char* const kIcons[MATERIAL_ID_LAST - MATERIAL_ID_FIRST + 1] = {
        "shop_weapon_gold.png",       "shop_weapon_silver.png",        "shop_weapon_copper.png",
        "blueprint_pistol_lv2.png",   "blueprint_pistol_lv3.png",      "blueprint_m4_lv2.png",
        "blueprint_m4_lv3.png",       "blueprint_sword_japan_lv2.png", "blueprint_sword_japan_lv3.png",
        "blueprint_grenades_lv2.png", "blueprint_grenades_lv3.png",    "blueprint_stick_lv2.png",
        "blueprint_stick_lv3.png",    "blueprint_claws_lv2.png",       "blueprint_claws_lv3.png"};
    // The range check comes before the subtraction, so an id outside the table gives null, which
    // frameSprite and addAt pass on as "no picture".
    return isShopMaterialId(materialId) ? kIcons[materialId - MATERIAL_ID_FIRST] : nullptr;
}

// Returns null and adds nothing when the node is null, so callers can pass a failed sprite
// straight in. The name matters most here, because refreshDaoJuData finds the children by it.
zge::Node* addAt(zge::Node* cell, zge::Node* node, float x, float y, int z, const std::string& name, int tag)
{
    if (!node)
        return nullptr;
    node->setPosition(x, y);
    node->setName(name);
    node->setTag(tag);
    cell->addChild(node, z);
    return node;
}

zge::Sprite* frameSprite(const char* frame)
{
    if (!frame || !zge::SpriteFrameCache::instance().findSpriteFrame(frame))
        return nullptr;
    return zge::Sprite::createWithSpriteFrameName(frame);
}

// A child that addAt skipped is simply not found, so a missing picture does not stop the rest of
// the row from refreshing.
void show(zge::Node* cell, const std::string& name, bool shown)
{
    if (zge::Node* n = cell->getChildByName(name))
        n->setVisible(shown);
}

} // namespace

void ShopLayer::drawStoreGameDaoJuJiemian()
{
    for (int i = 0; i < DAOJU_GOODS_COUNT; ++i)
        initShopDaoJuNormalData(i);
    // The weapon page uses the same variable for its own selection. Resetting it makes the
    // highlighted row agree with the panel below, which opens on entry 0.
    m_curWeaponType = 0;
    createGoodsTable();
    m_daoJuInfo = DaoJuGetInfo::create(m_DaoJuDatas[0], 0);
    if (m_daoJuInfo) {
        m_daoJuInfo->setPositionX(shop::shiftX());
        addChild(m_daoJuInfo, 20, kShopMaterialInfoTag);
    }
}

// Builds the icons and names of all goods into one cell, stacked at the same spots. The row is
// ignored, so the cell can serve any row once refreshDaoJuData picks what to show.
void ShopLayer::initDaJuItem(zge::TableViewCell* cell, int)
{
    if (zge::Node* n = addAt(cell, frameSprite("shop_weapon_goods_blue.png"), 45, 0, 0, "row_back", 100))
        n->setAnchorPoint(zge::Vec2(0, 0));
    if (zge::Node* n = addAt(cell, frameSprite("shop_weapon_goods_yellow.png"), 45, 0, 0, "row_selected", 600))
        n->setAnchorPoint(zge::Vec2(0, 0));
    for (int i = 0; i < DAOJU_GOODS_COUNT; ++i) {
        addAt(cell, frameSprite(materialIcon(m_DaoJuDatas[i].materialId)), 125, 70, 2,
              "goods_icon_" + std::to_string(i), i);
        addAt(cell, zge::Label::create(m_DaoJuDatas[i].itemName, "reisereise.ttf", 20), 257, 95, 3,
              "goods_name_" + std::to_string(i), 200 + i);
    }
    addAt(cell, frameSprite("money.png"), 215, 50, 3, "goods_money", 300);
    addAt(cell, frameSprite("diamond.png"), 215, 50, 3, "goods_diamond", 400);
    if (zge::Node* price = addAt(cell, zge::Label::create("", "reisereise.ttf", 30), 285, 50, 3, "goods_price", 500))
        price->setColor(zge::Color3B(0, 255, 255));
}

void ShopLayer::refreshDaoJuData(zge::TableViewCell* cell, int row)
{
    // An out-of-range row leaves the cell as it was.
    if (row < 0 || row >= DAOJU_GOODS_COUNT)
        return;
    const _shopDaoJuItem& goods = m_DaoJuDatas[row];
    cell->setName("goods_row_" + std::to_string(row));
    // Goods naming no material are not on sale.
    cell->setVisible(isShopMaterialId(goods.materialId));
    const bool selected = row == m_curWeaponType;
    show(cell, "row_back", !selected);
    show(cell, "row_selected", selected);
    // Exactly one icon and name pair stays visible: row 3 shows goods_icon_3 and goods_name_3 and
    // hides the others, including those left from an earlier row.
    for (int i = 0; i < DAOJU_GOODS_COUNT; ++i) {
        show(cell, "goods_icon_" + std::to_string(i), i == row);
        show(cell, "goods_name_" + std::to_string(i), i == row);
    }
    // Both currency pictures share one position, and a type other than 0 or 1 hides both.
    show(cell, "goods_money", goods.currencyType == 0);
    show(cell, "goods_diamond", goods.currencyType == 1);
    // The cast drops any fraction, so the label shows whole numbers only.
    if (auto* price = dynamic_cast<zge::Label*>(cell->getChildByName("goods_price")))
        price->setString(std::to_string(static_cast<int>(goods.itemPrice)));
}
