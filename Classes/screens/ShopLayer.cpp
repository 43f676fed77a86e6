/*
 * Runs the shop that lies over the level map: three tabs for weapons, materials and heroes, and
 * the way back to the map. onEnter builds the fixed frame; setStoreColumn or a tab press then sets
 * storeColumn, and drawStoreJiemian saves, clears the old column and builds the new one. The table
 * callbacks read storeColumn to know which goods they serve, and m_curWeaponType to know which row
 * is chosen. Ownership, equipped slots and money live in the global gameHistoryData, with prices
 * and ratings in m_datas, so changes must be saved to both files. Leaving goes through
 * exitShopFunc, which puts the weapon records in order and may start the map's tutorial finger.
 */
#include "screens/ShopLayer.h"

#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/LuaDataMgr.h"
#include "data/MetaGameData.h"
#include "platform/UmengInterface.h"
#include "present/BoneSprite.h"
#include "screens/DaoJuGetInfo.h"
#include "screens/ExpGetInfo.h"
#include "screens/RoleLayer.h"
#include "screens/SelectGateScene.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopRules.h"
#include "screens/selectGate_backLayer.h"
#include "screens/weaponUpdate.h"
#include "ui/BeginnerGuid.h"
#include "ui/CommonDialogue.h"
#include "ZombileTools/TextTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Scene.h"
#include "zge/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <exception>

// The chosen table row: a weapon id on the weapon page, a goods index on the material page.
int m_curWeaponType = 0;
// The row chosen before the current one; tableCellTouched needs it to redraw the row that loses
// its mark and to take back a refused choice.
int previousShopSelection = 0;
// The hero page in front, set by the arrow buttons and again when the pager comes to rest.
int roleSelectAssistantIndex = 0;

namespace {

// Tab captions, "shopbar0" .. "shopbar3", cut to their buffers.
char shopTabCaption[4][32];

const char* const kShopPlists[3] = {"uiCommon/ui_common_2.plist", "uiNew/weapon_ui.plist", "uiNew/shopscene.plist"};
// Tab centres at the design width; shop::shiftX is added wherever they are used.
const float kTabX[3] = {139, 331, 523};
constexpr float kTabY = 97;
constexpr int kCellBackTag = 203;
constexpr int kCellSelectedTag = 310;
constexpr int kDaoJuBackTag = 100;
constexpr int kDaoJuSelectedTag = 600;
const zge::Color3B kPriceColour(0, 255, 255);

// Returns a reference into the save record, so writes through it change the hero's saved data. The
// clamp keeps a bad saved hero index inside the array.
_heroHistoryData& currentHeroData() { return gameHistoryData.heroData[clampHeroIndex(gameHistoryData.currentHero)]; }

zge::Node* cellChild(zge::Node* cell, const std::string& name) { return cell ? cell->getChildByName(name) : nullptr; }

void showChild(zge::Node* cell, const std::string& name, bool shown)
{
    // A missing child is passed over, because cellSprite adds nothing when its frame is not
    // cached.
    if (zge::Node* n = cellChild(cell, name))
        n->setVisible(shown);
}

void setCellText(zge::Node* cell, const std::string& name, const std::string& value)
{
    // Also makes the label visible: refreshData hides all captions first and relies on this to
    // bring back the one it needs.
    if (auto* l = dynamic_cast<zge::Label*>(cellChild(cell, name))) {
        l->setString(value);
        l->setVisible(true);
    }
}

// A cell child placed by its centre in the 332 x 140 cell.
template <class T>
T* place(zge::Node* cell, T* node, float x, float y, int z, const std::string& name)
{
    // Passes null through, so a node that could not be made ends here without touching the cell.
    if (!node)
        return nullptr;
    node->setPosition(x, y);
    node->setName(name);
    cell->addChild(node, z);
    return node;
}

zge::Sprite* cellSprite(zge::Node* cell, const char* frame, float x, float y, int z, const std::string& name)
{
    // An uncached frame gives null and leaves the cell without that child.
    if (!frame || !zge::SpriteFrameCache::instance().findSpriteFrame(frame))
        return nullptr;
    return place(cell, zge::Sprite::createWithSpriteFrameName(frame), x, y, z, name);
}

zge::Label* cellLabel(zge::Node* cell, const std::string& value, float size, float x, float y, int z,
                      const std::string& name, const zge::Color3B& colour = shop::kWhite)
{
    zge::Label* l = place(cell, zge::Label::create(value, "reisereise.ttf", size), x, y, z, name);
    if (l)
        l->setColor(colour);
    return l;
}

} // namespace

void raiseMapGuideFinger()
{
    // Only leaves a mark on the map layer; exitShopFunc is where the mark is tested, cleared and
    // turned into a finger. Without a running map nothing happens.
    if (selectScene && selectScene->getBackLayer())
        selectScene->getBackLayer()->guideFingerPending = true;
}

ShopLayer* ShopLayer::create()
{
    // A new layer starts with one reference. A failed init gives it up at once; otherwise
    // autorelease does so later, so the caller has to add the layer to a parent to keep it.
    auto* layer = new ShopLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShopLayer::init()
{
    if (!zge::Layer::init())
        return false;
    setName("shop");
    // The row globals outlive the layer, so a newly opened shop has to reset them or it would
    // start with the last visit's choice.
    storeColumn = 0;
    m_curWeaponType = 0;
    previousShopSelection = 0;
    // Only a starting value; initWeaponData replaces it with the current hero's own weapon.
    specialWeaponId = 1;
    m_pressTime = m_latestTick = m_openTime = millisecondNow();
    // The captions are copied here because onEnter builds the tab labels from these buffers.
    for (int i = 0; i < 4; ++i)
        QD_copyText(shopTabCaption[i], shop::text("shopbar" + std::to_string(i)));
    return true;
}

void ShopLayer::onEnter()
{
    zge::Layer::onEnter();
    // Registered before its own controls, so they are asked first and the map under it never is.
    setTouchMode(zge::Layer::TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // The scripts have to be loaded before any column is drawn, since the goods' values are read
    // from them.
    LuaDataMgr::getInstance()->loadAllLua();
    // The sheets come before the first picture, because shop::picture silently leaves out a frame
    // that is not in the cache.
    for (const char* plist : kShopPlists)
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    // The size is kept for the column pages, guides and pager, so onEnter has to run before
    // setStoreColumn.
    m_win = shop::win();
    const float W = m_win.width;
    const float H = m_win.height;
    shop::picture(this, "background.png", W / 2, H / 2, 0);
    if (zge::Sprite* s = shop::picture(this, "keep_out.png", W / 2, 4, 1))
        s->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
    shop::picture(this, "keep_out.png", W / 2, H - 4, 1);
    shop::picture(this, "interface_name.png", W - 214, 28, 1);
    shop::picture(this, "diamond_money.png", 257, 21, 1);
    shop::picture(this, "shop_board.png", W / 2, 102, 1);
    shop::label(this, shop::text("shopbar_label0"), "reisereise.ttf", 24, W - 140, 27, 2, zge::Color3B(43, 175, 214));
    m_goldLabel = shop::label(this, std::to_string(gameHistoryData.goldMoney), "reisereise.ttf", 24, 143, 17, 2);
    // Gold and diamonds carry a tag and a name besides the member pointer, so they can be found
    // from the layer too.
    m_goldLabel->setTag(kShopGoldLabelTag);
    m_goldLabel->setName("shop_gold");
    m_diamondLabel = shop::label(this, std::to_string(gameHistoryData.blueDiamond), "reisereise.ttf", 24, 380, 17, 2);
    m_diamondLabel->setTag(kShopDiamondLabelTag);
    m_diamondLabel->setName("shop_diamond");
    shop::button(this, "back.png", W - 45, 100, 10, kShopBackTag, "shop_back", &ShopLayer::shopLayer_menubackCallback,
                 this);
    const float X = shop::shiftX();
    static const char* const kTabNames[3] = {"shop_tab_weapons", "shop_tab_materials", "shop_tab_heroes"};
    // The tab's tag is its column number, which shopLayer_menubackCallback uses directly. The
    // depths are background 15, blue marker 16 and caption 17, so the marker covers the tab but
    // not its text.
    for (int i = 0; i < 3; ++i) {
        shop::button(this, "shop_select_black.png", kTabX[i] + X, kTabY, 15, i, kTabNames[i],
                     &ShopLayer::shopLayer_menubackCallback, this, false, &m_tabButtons[i]);
        m_tabCaptions[i] = shop::label(this, shopTabCaption[i], "reisereise.ttf", 20, kTabX[i] + X, kTabY, 17);
    }
    m_container = zge::Node::create();
    m_container->setName("shop_container");
    addChild(m_container, 30);
}

void ShopLayer::onExit()
{
    // The arrow lock may still be counting when the shop closes; its timer is stopped with the
    // layer.
    unschedule(ZGE_SELECTOR_KEY(ShopLayer::roleStoreSelectButtonTimer));
    if (m_container)
        m_container->removeAllChildren();
    // The sheets stay: the map under the shop loads the same sheets (and frames of the same names, such
    // as back.png) for itself, and removing them here would take its pictures away.
    zge::Layer::onExit();
}

void ShopLayer::setStoreColumn(int column)
{
    // Out-of-range columns go to the nearest tab: -1 opens the weapons and 5 opens the heroes.
    // This is the same path as a tab press, without the sound.
    storeColumn = std::clamp(column, 0, 2);
    drawStoreSelectButton(storeColumn);
    drawStoreJiemian(storeColumn);
}

void ShopLayer::drawStoreSelectButton(int column)
{
    // The colour goes to the items inside each menu, since they hold the tab pictures; the chosen
    // tab is white and the others grey.
    for (int i = 0; i < 3; ++i) {
        const zge::Color3B c = i == column ? shop::kWhite : shop::kGrey;
        if (m_tabButtons[i])
            for (zge::Node* item : m_tabButtons[i]->getChildren())
                item->setColor(c);
        if (m_tabCaptions[i])
            m_tabCaptions[i]->setColor(c);
    }
    drawSelectButton(column);
}

void ShopLayer::drawSelectButton(int column)
{
    // The marker is made anew for each column. drop also clears the pointer, so it never keeps a
    // removed sprite.
    shop::drop(m_tabMarker);
    m_tabMarker =
        shop::picture(this, "shop_select_blue.png", kTabX[std::clamp(column, 0, 2)] + shop::shiftX(), kTabY, 16);
    if (m_tabMarker)
        m_tabMarker->setName("shop_tab_marker");
}

void ShopLayer::clearColumn()
{
    // Nothing of the old column may act on the new one, so the arrow timer stops before the pager
    // it would unlock is removed.
    unschedule(ZGE_SELECTOR_KEY(ShopLayer::roleStoreSelectButtonTimer));
    // drop removes the node and sets the member to null; refreshRow, the scroll callbacks and the
    // harness dump test these members to learn whether their page is up.
    shop::drop(m_table);
    shop::drop(m_rolePager);
    shop::drop(m_weaponInfo);
    shop::drop(m_daoJuInfo);
    for (auto*& b : m_arrowButtons)
        shop::drop(b);
    for (auto*& a : m_arrowAnimations)
        shop::drop(a);
    // The hero pages are children of the pager's pages and went with it, so only the pointers are
    // cleared here.
    for (auto*& r : m_roles)
        r = nullptr;
    // The timer that would have released the arrows is stopped above, so the lock has to be opened
    // by hand.
    m_pagerBusy = false;
    if (m_container)
        m_container->removeAllChildren();
}

void ShopLayer::drawStoreJiemian(int column)
{
    // Saved before anything is rebuilt, because the hero page calls readGameData and would
    // otherwise lose changes not yet written.
    saveGameData();
    clearColumn();
    try {
        ELuna::StrictReads strict; // a broken table empties the column (below), not single fields
        if (column == kShopWeaponColumn)
            drawStoreWeaponJiemian();
        else if (column == kShopMaterialColumn)
            drawStoreGameDaoJuJiemian();
        else
            drawStoreRoleJiemian();
    } catch (const std::exception& e) {
        // A broken table leaves the column empty rather than the game stopped.
        zge::logError("shop: column %d could not be drawn (%s)", column, e.what());
    }
}

bool ShopLayer::passed(int level) const
{
    // Any index outside the level table counts as not passed, so the guide conditions can ask for
    // fixed levels without checking.
    return level >= 0 && level < GATE_COUNT && gameHistoryData.gateData[level].passed == 1;
}

// ---- weapon records ----------------------------------------------------------------------------------

void ShopLayer::initWeaponData()
{
    // Brings the weapon records in line with the current hero. Weapon states are 0 owned, 1
    // equipped, 2 sold for diamonds, 3 sold for gold and 4 locked behind a level. Slot 0 belongs
    // to the hero's own weapon, which is forced into it on every call, so switching heroes takes
    // effect here.
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    const int special = heroSpecialWeaponId(hero);
    // An id outside the weapon table falls back to 0, since the value is used as an index further
    // down.
    specialWeaponId = special >= 0 && special < WEAPON_COUNT ? special : 0;
    currentPlayerRecord().playerSpecialWeaponID = specialWeaponId;
    // With a saved shop file, only weapons the player has earned by progress change: both records
    // go to 0, owned. Without one, each entry is filled from the tables and the file is written
    // for the first time.
    if (readShopData()) {
        for (int i = 0; i < WEAPON_COUNT; ++i) {
            if (!weaponOwnedByProgress(gameHistoryData, m_datas[i].weaponPurchaseParameter))
                continue;
            m_datas[i].weaponPurchaseType = 0;
            gameHistoryData.weaponData[i].weaponState = 0;
        }
        saveGameData();
    } else {
        for (int i = 0; i < WEAPON_COUNT; ++i)
            parseLuaDataABC(i);
        saveGameData();
        saveShopData();
    }
    // Must run before slot 0 is overwritten, because it reads the old weapon there to mark it
    // unequipped. If slot 0 holds 3 and the hero's weapon is 5, then 3 goes to state 0, 5 leaves
    // any extra slot, and the lines below put 5 in slot 0.
    sortWeaponSlotWeaponId(specialWeaponId);
    _heroHistoryData& h = currentHeroData();
    h.weaponSlot[0].used = 1;
    h.weaponSlot[0].weaponIndex = specialWeaponId;
    m_curWeaponType = specialWeaponId;
    // Set last, because the sorting above may just have put this same weapon to 0. Nothing from
    // the sorting on is written here; the callers save.
    gameHistoryData.weaponData[specialWeaponId].weaponState = 1;
}

void ShopLayer::parseLuaDataABC(int weapon)
{
    // Fills one weapon from the tables and copies its values into the save record. The purchase
    // type becomes the weapon's state, so both use the same numbers.
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return;
    // A zeroed entry would read as an owned weapon: keep what the save says instead.
    if (!readShopWeaponItem(m_datas[weapon], weapon))
        return;
    setSavedWeaponName(weapon, m_datas[weapon].name);
    _weaponHistoryData& saved = gameHistoryData.weaponData[weapon];
    saved.weaponState = m_datas[weapon].weaponPurchaseType;
    saved.shotPower = m_datas[weapon].weaponShotPowerPertage;
    saved.shotSpeed = m_datas[weapon].weaponShotSpeedPertage;
    saved.bulletCapacityValue = m_datas[weapon].weaponBulletCapacityPertage;
}

void ShopLayer::sortWeaponSlotWeaponId(int weapon)
{
    // Frees the weapon in slot 0 and takes `weapon` out of the extra slots, so that it cannot be
    // held twice. States go to 0, but slot 0 itself is left for the caller to fill.
    _heroHistoryData& h = currentHeroData();
    const int inSlot0 = h.weaponSlot[0].weaponIndex;
    // A slot index outside the weapon table has no record to change.
    if (inSlot0 >= 0 && inSlot0 < WEAPON_COUNT)
        gameHistoryData.weaponData[inSlot0].weaponState = 0;
    if (removeWeaponFromExtraSlots(h, weapon) && weapon >= 0 && weapon < WEAPON_COUNT)
        gameHistoryData.weaponData[weapon].weaponState = 0;
}

// ---- tabs, back, leaving ---------------------------------------------------------------------------------

void ShopLayer::shopLayer_menubackCallback(zge::Ref* sender)
{
    // Serves the three tabs and the back button. Tags 0 to 2 are columns; a tag of -1 from a
    // sender without a menu matches neither branch and does nothing.
    const int tag = shop::menuTag(sender);
    if (tag >= 0 && tag <= 2) {
        storeColumn = tag;
        drawStoreSelectButton(tag);
        drawStoreJiemian(tag);
        shop::music()->play_general_btn_pressDownEffect();
        return;
    }
    if (tag == kShopBackTag)
        leaveShop();
}

void ShopLayer::leaveShop()
{
    // exitShopFunc takes the layer off the map, and this function still uses its members
    // afterwards.
    zge::RefPtr<ShopLayer> keep(this);
    // True when the upgrade guide is done with level index 1 passed and 2 open, or the hero guide
    // is done with 3 passed and 4 open.
    const bool guideBack = (passed(1) && !passed(2) && beginnerGuideData.weaponStrengthBeginnerGuide == 1) ||
                           (passed(3) && !passed(4) && beginnerGuideData.roleUpdateBeginnerGuide == 1);
    // Leaves before saving, because exitShopFunc calls initWeaponData, which can change slots and
    // states that the two saves then write.
    exitShopFunc();
    saveShopData();
    saveGameData();
    shop::music()->play_general_btn_closeEffect();
    if (guideBack) {
        UmengInterface::getInstance()->onEvent("first_stage2_back");
        raiseMapGuideFinger();
    }
}

void ShopLayer::exitShopFunc()
{
    // The map may hold the last reference: stay alive until this returns.
    zge::RefPtr<ShopLayer> keep(this);
    // The map is the direct parent. Under any other parent the shop stays open, since there is no
    // map to return to.
    auto* map = dynamic_cast<SelectGateScene*>(getParent());
    if (!map)
        return;
    // Purchases changed the money while the map was covered, so its counters are set again.
    map->refreshMoneyLabels();
    removeFromParent();
    // The layer is already off the screen, but the records still have to match the hero who may
    // have been picked on the hero page. A broken table is only logged, so the player still gets
    // back to the map.
    try {
        initWeaponData();
    } catch (const std::exception& e) {
        zge::logError("shop: weapon records unreadable on leaving (%s)", e.what());
    }
    selectGate_backLayer* back = map->getBackLayer();
    // The flag is cleared before drawing, so one request gives one finger.
    if (back && back->guideFingerPending) {
        back->guideFingerPending = false;
        // The finger goes to the first level not yet passed: with levels 0 and 1 passed it is 2.
        // The loop leaves out the last level because that is the value used when no earlier one is
        // open.
        int target = GATE_COUNT - 1;
        for (int i = 0; i < GATE_COUNT - 1; ++i)
            if (gameHistoryData.gateData[i].passed == 0) {
                target = i;
                break;
            }
        back->drawGuideFinger(target);
    }
}

void ShopLayer::refreshMoneyLabels()
{
    if (m_goldLabel)
        m_goldLabel->setString(std::to_string(gameHistoryData.goldMoney));
    if (m_diamondLabel)
        m_diamondLabel->setString(std::to_string(gameHistoryData.blueDiamond));
}

void ShopLayer::showNotice(const std::string& textKey, bool shortage)
{
    // The key is kept for the harness dump, which reports it instead of the translated text.
    m_noticeKey = textKey;
    // A shortage has only a Cancel button and a plain message only OK. The fixed tag makes a new
    // notice replace one still open.
    shop::openNotice(this, kShopNoticeTag, shortage ? shop::NoticeKind::Shortage : shop::NoticeKind::Message,
                     shop::text(textKey), "reisereise.ttf", 24, "btn0", "UI5_btn1");
}

// ---- weapon page -------------------------------------------------------------------------------------

void ShopLayer::createGoodsTable()
{
    // The layer is both data source and delegate: the table asks it for the row count and cells,
    // and reports touches back to it.
    m_table = zge::TableView::create(this, zge::Size(362, 427));
    m_table->setName("shop_table");
    m_table->setDirection(zge::ScrollView::Direction::Vertical);
    // Row 0 is at the top.
    m_table->setVerticalFillOrder(zge::TableView::FillOrder::TopDown);
    m_table->setTableDelegate(this);
    m_table->setTouchPriority(-128);
    // The table rises with the window: y is 50 at a height of 640, and (1.2 - 1) * 480 + 50 = 146
    // at 768.
    m_table->setPosition(shop::shiftX() + 10, (m_win.height / 640.f - 1.f) * 480.f + 50.f);
    addChild(m_table, 25, kShopTableTag);
    // Comes last, because filling the table depends on the direction, fill order and storeColumn
    // already being set.
    m_table->reloadData();
}

void ShopLayer::drawStoreWeaponJiemian()
{
    // Comes first: the rows and the panel both read m_datas and the states it prepares, and it
    // chooses the hero's own weapon as the marked row.
    initWeaponData();
    const float X = shop::shiftX();
    createGoodsTable();
    m_weaponInfo = ExpGetInfo::create(m_datas[specialWeaponId], specialWeaponId);
    if (m_weaponInfo) {
        m_weaponInfo->setPositionX(X);
        addChild(m_weaponInfo, 20, kShopWeaponInfoTag);
        // The panel marked the slots' weapons as this hero's: the rows show it and the files keep it, so
        // a later save that changes nothing writes the same bytes.
        m_table->reloadData();
        saveShopData();
        saveGameData();
    }
    // Drawn after the table and the panel, as its overlay points at a row or a tab.
    weaponPageGuide();
}

unsigned ShopLayer::numberOfCellsInTableView(zge::TableView*)
{
    // Depends on storeColumn, so the column has to be set before the table is loaded.
    return storeColumn == kShopMaterialColumn ? DAOJU_GOODS_COUNT : WEAPON_COUNT;
}

zge::TableViewCell* ShopLayer::tableCellAtIndex(zge::TableView* table, unsigned idx)
{
    // Cells that scrolled out are used again. A new cell gets all its children once, and every
    // cell is then refreshed for its row. clearColumn removes the whole table, so weapon and
    // material cells do not mix.
    zge::TableViewCell* cell = table->dequeueCell();
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = zge::TableViewCell::create();
        // Sized, so the harness sees (and taps) the row where it is drawn.
        cell->setContentSize(cellSizeForTable(table));
    }
    const int row = static_cast<int>(idx);
    if (storeColumn == kShopMaterialColumn) {
        if (fresh)
            initDaJuItem(cell, row);
        refreshDaoJuData(cell, row);
    } else {
        if (fresh)
            initItem(cell, row);
        refreshData(cell, row);
    }
    return cell;
}

void ShopLayer::initItem(zge::TableViewCell* cell, int)
{
    // Adds the children for every weapon to each cell, so that a cell can serve any row later;
    // refreshData then shows just the ones it needs. With its anchor at (0, 0), the background is
    // placed by its lower left corner.
    cellSprite(cell, "shop_weapon_goods_blue.png", 45, 0, 0, "row_back")->setAnchorPoint(zge::Vec2(0, 0));
    cell->getChildByName("row_back")->setTag(kCellBackTag);
    if (zge::Sprite* s = cellSprite(cell, "shop_weapon_goods_yellow.png", 45, 0, 0, "row_selected")) {
        s->setAnchorPoint(zge::Vec2(0, 0));
        s->setTag(kCellSelectedTag);
    }
    for (int a = 0; a < WEAPON_COUNT; ++a) {
        // WeaponTable holds three frames per weapon, one for each tier: weapon 2 has entries 6, 7
        // and 8, and the first is used until refreshData picks the tier. The claws show a closed
        // picture and question marks instead.
        const char* frame = a == BOXING_WEAPON ? "weapon_not_open_UI.png" : WeaponTable[a * 3];
        if (zge::Sprite* s = cellSprite(cell, frame, 125, 60, 2, "row_picture_" + std::to_string(a))) {
            s->setScale(0.7f);
            s->setRotation(50);
            s->setTag(800 + a);
        }
        cellLabel(cell, a == BOXING_WEAPON ? "???" : m_datas[a].name, 20, 245, 95, 3, "row_name_" + std::to_string(a))
            ->setTag(500 + a);
    }
    // The GOT and SALE badges share one spot, as do the arrow, diamond and money pictures, so
    // refreshData must show only one group.
    cellSprite(cell, "shop_weapon_goods_green.png", 85, 100, 4, "row_got");
    cellLabel(cell, "GOT", 16, 85, 100, 5, "row_got_word");
    cellSprite(cell, "shop_weapon_goods_red.png", 85, 100, 4, "row_sale");
    cellLabel(cell, "SALE", 16, 85, 100, 5, "row_sale_word");
    if (zge::Sprite* arrow = cellSprite(cell, "shop_weapon_arrow_s.png", 225, 50, 4, "row_arrow"))
        arrow->setFlipX(true);
    cellSprite(cell, "diamond.png", 225, 50, 4, "row_diamond");
    cellSprite(cell, "money.png", 225, 50, 4, "row_money");
    cellSprite(cell, "shop_weapon_lock.png", 190, 50, 4, "row_lock");
    cellLabel(cell, "", 18, 295, 50, 5, "row_caption");
    cellLabel(cell, "", 26, 295, 50, 5, "row_price", kPriceColour);
}

void ShopLayer::refreshData(zge::TableViewCell* cell, int a)
{
    // A row outside the weapon table leaves the cell as it was.
    if (a < 0 || a >= WEAPON_COUNT)
        return;
    cell->setName("weapon_row_" + std::to_string(a));
    // The blue and the yellow background are never shown together; the chosen row gets the yellow
    // one.
    const bool selected = a == m_curWeaponType;
    showChild(cell, "row_back", !selected);
    showChild(cell, "row_selected", selected);
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        showChild(cell, "row_picture_" + std::to_string(i), i == a);
        showChild(cell, "row_name_" + std::to_string(i), i == a);
    }
    // The row's picture follows the weapon's tier.
    if (a != BOXING_WEAPON)
        if (auto* pic = dynamic_cast<zge::Sprite*>(cellChild(cell, "row_picture_" + std::to_string(a))))
            pic->setSpriteFrame(
                WeaponTable[a * 3 + weaponTier(gameHistoryData.weaponData[a].currentWeaponUpdateLevel)]);
    // The cell may come from another row, so everything that depends on the state is hidden before
    // the switch shows its own part.
    for (const char* n : {"row_got", "row_got_word", "row_sale", "row_sale_word", "row_arrow", "row_diamond",
                          "row_money", "row_lock", "row_caption", "row_price"})
        showChild(cell, n, false);
    auto* caption = dynamic_cast<zge::Label*>(cellChild(cell, "row_caption"));
    if (caption) {
        // A locked row moves, scales and re-anchors this caption, so a cell that showed one before
        // has to be put back to the normal layout.
        caption->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
        caption->setPosition(295, 50);
        caption->setScale(1);
    }
    // The state is asked for the current hero, so the same weapon can show differently after a
    // change of hero.
    const int s = shopDisplayedState(gameHistoryData, gameHistoryData.currentHero, a);
    // The wording is placed 20 further left than the other captions, at 275 instead of 295.
    const auto notForSale = [&] {
        setCellText(cell, "row_caption", shop::text("UI4_label8"));
        if (caption)
            caption->setPositionX(275);
    };
    switch (s) {
    case 0:
    case 1:
        // The claws read as not for sale while unequipped, and also whenever BOXING_HERO is the
        // current hero; equipped with any other hero, they get the normal owned row.
        if (a == BOXING_WEAPON && (s == 0 || gameHistoryData.currentHero == BOXING_HERO)) {
            notForSale();
            break;
        }
        showChild(cell, "row_got", true);
        showChild(cell, "row_got_word", true);
        showChild(cell, "row_arrow", true);
        // State 0 and state 1 differ only in this caption: owned, or in a slot.
        setCellText(cell, "row_caption", shop::text(s == 0 ? "UI4_label5" : "UI4_label6"));
        break;
    case 2:
    case 3:
        showChild(cell, "row_sale", true);
        showChild(cell, "row_sale_word", true);
        // State 2 shows the diamond and the diamond cost, state 3 the coin and the gold cost.
        showChild(cell, s == 2 ? "row_diamond" : "row_money", true);
        setCellText(cell, "row_price",
                    std::to_string(s == 2 ? m_datas[a].weaponBlueDimondCost : m_datas[a].weaponGoldMoneyCost));
        break;
    case 4:
        showChild(cell, "row_lock", true);
        // For a locked weapon the purchase parameter is put into the text, as the level that opens
        // it.
        setCellText(cell, "row_caption", QD_formatText(shop::text("UI4_label7"), {m_datas[a].weaponPurchaseParameter}));
        if (caption) {
            // Starts right of the lock: the level text is longer than the other captions.
            caption->setAnchorPoint(zge::Vec2(0, 0.5f));
            caption->setPositionX(208);
            caption->setScale(0.8f);
        }
        break;
    default: notForSale(); break;
    }
}

void ShopLayer::refreshRow(int row)
{
    // Safe to call with no table up or with a row of -1.
    if (m_table && row >= 0)
        m_table->updateCellAtIndex(static_cast<unsigned>(row));
}

void ShopLayer::setRowHighlight(zge::TableViewCell* cell, bool down)
{
    auto* back = dynamic_cast<zge::Sprite*>(cellChild(cell, "row_back"));
    if (!back)
        return;
    // The press stores the colour and the release puts it back. There is one stored colour for all
    // rows, so each press has to be followed by its own release before the next.
    if (down) {
        m_cellColor = back->getColor();
        back->setColor(shop::kGrey);
    } else {
        back->setColor(m_cellColor);
    }
}

void ShopLayer::tableCellHighlight(zge::TableView*, zge::TableViewCell* cell)
{
    setRowHighlight(cell, true);
    // The guide moves on as soon as a weapon row is pressed, before the touch ends.
    if (storeColumn == kShopWeaponColumn)
        weaponRowGuide();
}

void ShopLayer::tableCellUnhighlight(zge::TableView*, zge::TableViewCell* cell) { setRowHighlight(cell, false); }

void ShopLayer::tableCellTouched(zge::TableView*, zge::TableViewCell* cell)
{
    // The old choice is stored first, so that a refused row can give it back and the two changed
    // rows can be redrawn.
    const int row = static_cast<int>(cell->getIdx());
    previousShopSelection = m_curWeaponType;
    m_curWeaponType = row;
    if (storeColumn == kShopMaterialColumn) {
        // A goods row without a valid material is refused: the old choice returns and nothing is
        // redrawn.
        if (row < 0 || row >= DAOJU_GOODS_COUNT || !isShopMaterialId(m_DaoJuDatas[row].materialId)) {
            m_curWeaponType = previousShopSelection;
            return;
        }
        if (m_daoJuInfo)
            m_daoJuInfo->showGoods(row);
    } else if (row == BOXING_WEAPON) {
        // The claws can never be chosen: the panel keeps its weapon and shows itself locked.
        if (m_weaponInfo)
            m_weaponInfo->setPanelButton(9999);
        // With the old choice back in place, the redraw below shows the claws' row unmarked.
        m_curWeaponType = previousShopSelection;
    } else if (m_weaponInfo) {
        m_weaponInfo->updateExpGetInfo(row);
    }
    // Both rows are redrawn, so the mark leaves the old one and appears on the new one.
    refreshRow(previousShopSelection);
    refreshRow(row);
}

// ---- tutorial -----------------------------------------------------------------------------------------

void ShopLayer::addGuide(const char* picture, float x, float y, float w, float h, int placement, int textIndex,
                         float scaleX, float scaleY)
{
    // Only one overlay exists at a time; the next step replaces the last one under the same tag.
    if (zge::Node* old = getChildByTag(kTutorialOverlayTag))
        old->removeFromParent();
    if (BeginnerGuid* guide =
            BeginnerGuid::create(picture, zge::Rect(x, y, w, h), placement, textIndex, x, scaleX, scaleY))
        addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
}

void ShopLayer::weaponPageGuide()
{
    const float X = shop::shiftX();
    // Weapon 2 is the sword of the second step; state 2 or 3 means it is still for sale.
    const int swordState = gameHistoryData.weaponData[2].weaponState;
    // 512 at a height of 640; a height of 768 gives (1.2 - 1) * 200 + 512 = 552.
    const float rowY = (m_win.height / 640.f - 1.f) * 200.f + 512.f;
    // Each branch needs one level passed and the next one not, the map's flag for that step, and a
    // guide not yet marked as done. The first two point at a weapon row, the last two at the
    // heroes tab.
    if (passed(0) && !passed(1) && isGuardSecondGateEnter && (swordState == 2 || swordState == 3) &&
        beginnerGuideData.swordEquipBeginnerGuide == 0) {
        addGuide("shop_weapon_goods_blue.png", X + 220, rowY, 329, 140, 0, 9, 1, 0.9f);
        UmengInterface::getInstance()->onEvent("first_stage2_sword");
    } else if (passed(1) && !passed(2) && isGuardThirdGateEnter && beginnerGuideData.weaponStrengthBeginnerGuide == 0) {
        addGuide("shop_weapon_goods_blue.png", X + 220, rowY, 329, 140, 0, 20, 1, 0.9f);
        UmengInterface::getInstance()->onEvent("first_stage3_upgrade");
    } else if (passed(2) && !passed(3) && isGuardForthGateEnter && beginnerGuideData.roleSelectBeginnerGuide == 0) {
        addGuide("shop_select_black.png", X + 527, 100, 137, 77, 1, 14);
    } else if (passed(3) && !passed(4) && isGuardFifthGateEnter && beginnerGuideData.roleUpdateBeginnerGuide == 0) {
        addGuide("shop_select_black.png", X + 527, 100, 137, 77, 1, 26);
    }
}

void ShopLayer::weaponRowGuide()
{
    const float X = shop::shiftX();
    const int swordState = gameHistoryData.weaponData[2].weaponState;
    // Replaces the row overlay with one on the buy button. The sword branch ends by itself once
    // the sword is bought, because its state is then no longer 2 or 3.
    if (passed(0) && !passed(1) && isGuardSecondGateEnter && (swordState == 2 || swordState == 3)) {
        addGuide("shop_weapon_buy.png", X + 799, 428, 151, 77, 0, 10);
        UmengInterface::getInstance()->onEvent("first_stage2_buy");
    } else if (passed(1) && !passed(2) && isGuardThirdGateEnter && beginnerGuideData.weaponStrengthBeginnerGuide == 0) {
        addGuide("shop_weapon_buy.png", X + 799, 428, 151, 77, 0, 21);
    }
}

void ShopLayer::afterPurchaseGuide()
{
    // Points at the equip button after the sword is bought. The mark is set and saved right away,
    // so this step is shown once.
    if (passed(0) && !passed(1) && isGuardSecondGateEnter && beginnerGuideData.swordEquipBeginnerGuide == 0) {
        addGuide("shop_weapon_buy.png", shop::shiftX() + 620, 430, 150, 76, 0, 11);
        beginnerGuideData.swordEquipBeginnerGuide = 1;
        saveBeginnerGuideData();
    }
}

void ShopLayer::afterEquipGuide(int slot)
{
    const _heroHistoryData& h = currentHeroData();
    // The slot is tested before it is used as an index, and only the sword, weapon 2, moves the
    // guide on. The caller has to pass a slot inside the array.
    if (beginnerGuideData.swordEquipReturnBeginnerGuide != 0 || slot < 0 || h.weaponSlot[slot].weaponIndex != 2)
        return;
    // The back button's own place, W - 45 and 100 from the top, as set in onEnter.
    const float x = m_win.width - 45;
    addGuide("back.png", x, 100, 70, 75, 1, 12);
    beginnerGuideData.swordEquipReturnBeginnerGuide = 1;
    saveBeginnerGuideData();
    UmengInterface::getInstance()->onEvent("first_stage2_equip");
    // When the shop closes, exitShopFunc finds this request and points the finger at the next
    // level.
    raiseMapGuideFinger();
}

void ShopLayer::rolePageGuide(bool settled)
{
    const float W = m_win.width;
    const float H = m_win.height;
    // Has two stages: right after the page is drawn it points at the next arrow, and once the
    // pager has come to rest it points at the hero's open button.
    if (!settled) {
        // Follows the right-hand arrow: 845 at a width of 960, and 0.25 * 780 + 845 = 1040 at
        // 1200.
        const float x = (W / 960.f - 1.f) * 780.f + 845.f;
        if (passed(2) && !passed(3) && isGuardForthGateEnter && beginnerGuideData.roleSelectBeginnerGuide == 0) {
            addGuide("common_hole_s.png", x, 370, 105, 90, 1, 15, 0.4f, 0.5f);
            UmengInterface::getInstance()->onEvent("first_stage4_next");
        } else if (passed(3) && !passed(4) && isGuardFifthGateEnter && beginnerGuideData.roleUpdateBeginnerGuide == 0) {
            addGuide("common_hole_s.png", x, 370, 105, 90, 1, 27, 0.4f, 0.5f);
            UmengInterface::getInstance()->onEvent("first_stage5_next");
        }
        return;
    }
    // 602 at a width of 960; 1200 gives 0.25 * 640 + 602 = 762.
    const float x = (W / 960.f - 1.f) * 640.f + 602.f;
    if (passed(2) && !passed(3) && isGuardForthGateEnter && beginnerGuideData.roleSelectBeginnerGuide == 0) {
        addGuide("shop_char_open.png", x, 535 + (H / 640.f - 1.f) * 320.f, 120, 50, 0, 16, 0.8f, 0.8f);
        // Step four is finished here. The step five branch below sets no mark, so its overlay
        // returns at each stop of the pager while roleUpdateBeginnerGuide is 0.
        beginnerGuideData.roleSelectBeginnerGuide = 1;
        saveBeginnerGuideData();
        UmengInterface::getInstance()->onEvent("first_stage4_open");
    } else if (passed(3) && !passed(4) && isGuardFifthGateEnter && beginnerGuideData.roleUpdateBeginnerGuide == 0) {
        addGuide("shop_char_open.png", x, 534 + (H / 640.f - 1.f) * 320.f, 120, 50, 0, 28, 0.8f, 0.8f);
    }
}

// ---- hero page ----------------------------------------------------------------------------------------

void ShopLayer::drawStoreRoleJiemian()
{
    // Reads the record that drawStoreJiemian has just saved.
    readGameData();
    roleSelectAssistantIndex = 0;
    const float W = m_win.width;
    const float H = m_win.height;
    m_rolePager = GameScrollView::create();
    m_rolePager->setName("shop_hero_pager");
    m_rolePager->setDirection(0);
    m_rolePager->setViewSize(zge::Director::getInstance()->getVisibleSize());
    m_rolePager->setPosition(0, -60);
    m_rolePager->setTouchPriority(-128);
    addChild(m_rolePager, 25);
    // One page per hero, filled by scrollViewInitPage. Each page is as wide as the window, which
    // scrollViewDidScroll relies on to tell whether a page is in place.
    m_rolePager->createContainer(this, HERO_COUNT, zge::Size(W, 500));
    shop::button(this, "shop_png_arrow.png", 100, 320, 25, kShopRolePrevTag, "shop_hero_prev",
                 &ShopLayer::shopLayer_roleItemMenuCallback, this, true, &m_arrowButtons[0]);
    // Both arrows use one picture; this mirrors it for the left side.
    if (m_arrowButtons[0])
        for (zge::Node* item : m_arrowButtons[0]->getChildren())
            item->setScaleX(-1);
    zge::MenuItemSprite* next =
        shop::button(this, "shop_png_arrow.png", W - 160, 320, 25, kShopRoleNextTag, "shop_hero_next",
                     &ShopLayer::shopLayer_roleItemMenuCallback, this, true, &m_arrowButtons[1]);
    if (next)
        next->setScaleX(1.1f);
    const float arrowX[2] = {130, W - 130};
    const char* const arrowAction[2] = {"shop_char_arrow02", "shop_char_arrow"};
    for (int i = 0; i < 2; ++i) {
        m_arrowAnimations[i] =
            BoneSprite::CreateSpriteSpine("uiSpine/shop_char_arrow.json", "uiSpine/shop_char_arrow.atlas", 0, 0);
        // The arrows are decoration over the buttons, so a missing animation is skipped and the
        // pager still works.
        if (!m_arrowAnimations[i])
            continue;
        m_arrowAnimations[i]->SetAction(arrowAction[i], false, false);
        m_arrowAnimations[i]->setPosition(arrowX[i], H - 370);
        if (i == 1)
            m_arrowAnimations[i]->setScaleX(-1);
        addChild(m_arrowAnimations[i], 25);
    }
    // The pager opens on the first page, so the left arrow starts in its end-of-list look.
    setArrowColor(0);
    rolePageGuide(false);
}

void ShopLayer::scrollViewInitPage(zge::ScrollView*, zge::Node* page, int index)
{
    if (index < 0 || index >= HERO_COUNT)
        return;
    // Stays null if the tables fail, and m_roles keeps its null for that hero; every user of the
    // array tests for it.
    RoleLayer* role = nullptr;
    try {
        ELuna::StrictReads strict; // his page stays empty (below) rather than half filled
        initShopRoleNormalData(index);
        // The page works on this layer's own upgrade entry through the pointer. It hangs below the
        // layer, so the entry outlives it.
        role = RoleLayer::create(index, &m_RoleOrderSystem[index]);
    } catch (const std::exception& e) {
        // One hero's broken tables leave his page empty; the others still work.
        zge::logError("shop: hero %d's page could not be drawn (%s)", index, e.what());
    }
    if (!role)
        return;
    role->setPositionX((m_win.width / 960.f - 1.f) * 200.f);
    page->addChild(role);
    m_roles[index] = role;
    // Only the hero in use carries the mark.
    if (index == clampHeroIndex(gameHistoryData.currentHero))
        role->setItemUsedMarkCanVisible();
    // No scroll ends on the first page when the pager opens, so its bars are started here, once
    // the last page exists. The other pages start theirs in scrollViewScrollEnd.
    if (index == HERO_COUNT - 1 && m_roles[0])
        m_roles[0]->setBars();
}

RoleLayer* ShopLayer::getRolePage(int index) const
{
    // Null for an index outside the heroes and for a page that could not be drawn.
    return index >= 0 && index < HERO_COUNT ? m_roles[index] : nullptr;
}

void ShopLayer::shopLayer_roleItemMenuCallback(zge::Ref* sender)
{
    // One turn at a time: presses are dropped until the timer or the end of the scroll clears the
    // flag.
    if (m_pagerBusy || !m_rolePager)
        return;
    m_pagerBusy = true;
    m_pressTime = millisecondNow();
    // Dragging is off while the arrow's turn runs; roleStoreSelectButtonTimer turns it on again.
    m_rolePager->setTouchEnabled(false);
    schedule(ZGE_SELECTOR(ShopLayer::roleStoreSelectButtonTimer));
    // Only the two arrows use this handler, so any tag other than next means back.
    if (shop::menuTag(sender) == kShopRoleNextTag)
        m_rolePager->scrollToNextPage();
    else
        m_rolePager->scrollToPrePage();
    roleSelectAssistantIndex = m_rolePager->getCurPage();
}

void ShopLayer::roleStoreSelectButtonTimer(float)
{
    m_latestTick = millisecondNow();
    // Called every frame until kShopArrowLockMs have passed since the press, then removes itself
    // and frees both arrows and dragging.
    if (elapsedMs(m_latestTick, m_pressTime) < kShopArrowLockMs)
        return;
    unschedule(ZGE_SELECTOR_KEY(ShopLayer::roleStoreSelectButtonTimer));
    m_pagerBusy = false;
    if (m_rolePager)
        m_rolePager->setTouchEnabled(true);
}

void ShopLayer::scrollViewDidScroll(zge::ScrollView* view)
{
    // Late events from another column or another view are ignored.
    if (storeColumn != kShopRoleColumn || view != m_rolePager || !m_rolePager)
        return;
    // The content moves to negative x, so the size is taken without sign and in whole pixels. At a
    // width of 960, an offset of -960 leaves 0 and is settled; -480 leaves 480 and hides the
    // arrows. The minimum of 1 avoids dividing by zero.
    const long offset = static_cast<long>(std::fabs(view->getContentOffset().x));
    const long width = std::max(1L, static_cast<long>(m_win.width));
    const bool settled = offset % width == 0;
    for (BoneSprite* a : m_arrowAnimations)
        if (a)
            a->setVisible(settled);
    // Set for drags as well, so the arrow buttons do nothing until scrollViewScrollEnd clears it.
    m_pagerBusy = true;
}

void ShopLayer::scrollViewScrollEnd(zge::Node*, int index)
{
    if (storeColumn != kShopRoleColumn || index < 0 || index >= HERO_COUNT)
        return;
    // Brings both arrows back after the scroll hid them and gives them the look for this page.
    setArrowColor(index);
    if (RoleLayer* role = m_roles[index]) {
        role->setBars();
        role->roleSelectUpdate();
        // A page may still show the used mark from before a change of hero, so it is taken off
        // when he is not the current one.
        if (index != clampHeroIndex(gameHistoryData.currentHero))
            role->setItemUsedMarkNotVisible();
    }
    roleSelectAssistantIndex = index;
    m_pagerBusy = false;
    rolePageGuide(true);
}

void ShopLayer::setArrowColor(int page)
{
    // At the first page the left arrow, and at the last page the right one, plays the other
    // action, since there is no page further that way.
    for (BoneSprite* a : m_arrowAnimations)
        if (a)
            a->setVisible(true);
    const char* left = page == 0 ? "shop_char_arrow02" : "shop_char_arrow";
    const char* right = page == HERO_COUNT - 1 ? "shop_char_arrow02" : "shop_char_arrow";
    if (m_arrowAnimations[0])
        m_arrowAnimations[0]->SetAction(left, false, false);
    if (m_arrowAnimations[1])
        m_arrowAnimations[1]->SetAction(right, false, false);
}

// ---- harness --------------------------------------------------------------------------------------------

void ShopLayer::writeHarnessState(zge::DumpWriter& w) const
{
    static const char* const kColumns[3] = {"weapons", "materials", "heroes"};
    w.field("column", storeColumn);
    // The raw column is written above; the name is clamped so that the lookup stays inside the
    // three entries.
    w.field("columnName", kColumns[std::clamp(storeColumn, 0, 2)]);
    w.field("selectedWeapon", m_curWeaponType);
    w.field("specialWeapon", specialWeaponId);
    w.key("slots");
    w.beginArray();
    const _heroHistoryData& h = gameHistoryData.heroData[clampHeroIndex(gameHistoryData.currentHero)];
    for (const _heroWeaponSlot& s : h.weaponSlot) {
        w.beginObject();
        w.field("used", s.used != 0);
        w.field("weaponId", s.weaponIndex);
        w.endObject();
    }
    w.endArray();
    w.field("heroPage", roleSelectAssistantIndex);
    w.field("pagerBusy", m_pagerBusy);
    // Reports one dialog, with a notice before the upgrade dialog and that before the skill
    // dialog. A dialog that is already closing counts as gone.
    std::string dialog = "none";
    std::string notice;
    if (auto* n = dynamic_cast<CommonDialogue*>(getChildByTag(kShopNoticeTag)); n && !n->isHiding()) {
        dialog = "notice";
        notice = m_noticeKey;
    } else if (getChildByTag(kWeaponUpdateTag)) {
        dialog = "upgrade";
    } else if (auto* s = dynamic_cast<CommonDialogue*>(getChildByTag(kShopSkillDialogTag)); s && !s->isHiding()) {
        dialog = "skill";
    }
    w.field("dialog", dialog);
    w.field("notice", notice);
    w.field("guide", getChildByTag(kTutorialOverlayTag) != nullptr);
    // The panel part is present only while the weapon page is up, as clearColumn sets this pointer
    // to null.
    if (m_weaponInfo) {
        w.key("panel");
        w.beginObject();
        w.field("weapon", m_weaponInfo->shownWeapon());
        w.field("action", m_weaponInfo->actionTag());
        w.field("actionEnabled", m_weaponInfo->isActionEnabled());
        w.field("equip", m_weaponInfo->isEquipShown());
        w.field("unequip", m_weaponInfo->isUnequipShown());
        w.endObject();
    }
    if (auto* dlg = dynamic_cast<weaponUpdate*>(getChildByTag(kWeaponUpdateTag))) {
        w.key("upgrade");
        w.beginObject();
        w.field("level", dlg->getCurrentLevel());
        w.field("next", dlg->getNextLevel());
        w.field("confirmEnabled", dlg->isConfirmEnabled());
        w.endObject();
    }
}

void registerShopHarness()
{
    zge::Harness::addStateProvider("shop", [](zge::DumpWriter& w) {
        // The key is written first and always gets a value: an object while the shop is open,
        // otherwise null.
        w.key("shop");
        zge::Scene* running = zge::Director::getInstance()->getRunningScene();
        // Goes down by tags from the running scene to the map layer and on to the shop, so any
        // other scene ends in null.
        auto* map = running ? dynamic_cast<SelectGateScene*>(running->getChildByTag(kSceneLayerTag)) : nullptr;
        auto* shopLayer = map ? dynamic_cast<ShopLayer*>(map->getChildByTag(kShopLayerTag)) : nullptr;
        if (!shopLayer) {
            w.null();
            return;
        }
        w.beginObject();
        shopLayer->writeHarnessState(w);
        w.endObject();
    });
}
