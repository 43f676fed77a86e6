#ifndef ZOMBIE_SHOPLAYER_H
#define ZOMBIE_SHOPLAYER_H

// ShopLayer: the shop over the level-select map. Three columns chosen by tabs: the weapon list with its
// information panel (ExpGetInfo), the material goods with theirs (DaoJuGetInfo), and the hero page,
// one RoleLayer per hero in a paged view. Everything it changes goes to the main record and the shop
// file at once.

#include "saves/GameData.h"
#include "ui/GameScrollView.h"
#include "ui/GameScrollViewDelegate.h"

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/Sprite.h"
#include "zge/TableView.h"

#include <cstdint>
#include <string>

namespace zge {
class DumpWriter;
}
class BoneSprite;
class ExpGetInfo;
class DaoJuGetInfo;
class RoleLayer;

/// Shop columns.
constexpr int kShopWeaponColumn = 0;
constexpr int kShopMaterialColumn = 1;
constexpr int kShopRoleColumn = 2;
/// Tags on the shop.
constexpr int kShopBackTag = 22;
constexpr int kShopDiamondLabelTag = 998;
constexpr int kShopGoldLabelTag = 999;
constexpr int kShopTableTag = 10001;
constexpr int kShopWeaponInfoTag = 10002;
constexpr int kShopMaterialInfoTag = 10003;
constexpr int kShopNoticeTag = 70000;
constexpr int kWeaponUpdateTag = 70001;
constexpr int kShopSkillDialogTag = 70003;
constexpr int kShopRoleNextTag = 899;
constexpr int kShopRolePrevTag = 900;
/// Milliseconds the hero page's arrows stay locked after a press.
constexpr int32_t kShopArrowLockMs = 1000;

/// The selected row: a weapon on the weapon page, a goods entry on the material page.
extern int m_curWeaponType;
/// The row selected before the latest touch.
extern int previousShopSelection;
/// The hero page on screen.
extern int roleSelectAssistantIndex;

class ShopLayer : public zge::Layer,
                  public zge::TableViewDataSource,
                  public zge::TableViewDelegate,
                  public GameScrollViewDelegate {
public:
    static ShopLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ShopLayer"; }

    void setStoreColumn(int column);
    void drawStoreSelectButton(int column);
    void drawSelectButton(int column);
    void drawStoreJiemian(int column);
    void drawStoreWeaponJiemian();
    void drawStoreGameDaoJuJiemian();
    void drawStoreRoleJiemian();

    void initWeaponData();
    void parseLuaDataABC(int weapon);
    void sortWeaponSlotWeaponId(int weapon);

    void shopLayer_menubackCallback(zge::Ref* sender);
    void exitShopFunc();
    /// The back button: leaves the shop and saves (also the map's Back key while the shop is up).
    void leaveShop();

    // Goods table.
    zge::Size cellSizeForTable(zge::TableView*) override { return zge::Size(332, 140); }
    zge::TableViewCell* tableCellAtIndex(zge::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(zge::TableView* table) override;
    void tableCellTouched(zge::TableView* table, zge::TableViewCell* cell) override;
    void tableCellHighlight(zge::TableView* table, zge::TableViewCell* cell) override;
    void tableCellUnhighlight(zge::TableView* table, zge::TableViewCell* cell) override;
    void initItem(zge::TableViewCell* cell, int row);
    void refreshData(zge::TableViewCell* cell, int row);
    void initDaJuItem(zge::TableViewCell* cell, int row);
    void refreshDaoJuData(zge::TableViewCell* cell, int row);
    /// Redraws one row of the goods table (when it is in sight).
    void refreshRow(int row);

    // Hero page.
    void scrollViewDidScroll(zge::ScrollView* view) override;
    void scrollViewDidZoom(zge::ScrollView*) override {}
    void scrollViewInitPage(zge::ScrollView* scroll, zge::Node* page, int index) override;
    void scrollViewClick(const zge::Vec2&, const zge::Vec2&, zge::Node*, int) override {}
    void scrollViewScrollEnd(zge::Node* page, int index) override;
    void shopLayer_roleItemMenuCallback(zge::Ref* sender);
    void roleStoreSelectButtonTimer(float dt);
    void setArrowColor(int page);

    bool onTouchBegan(zge::Touch*, zge::TouchEvent*) override { return true; }
    void keyBackClicked() override {}

    /// Counters of the shop (tags 999 and 998) from the record.
    void refreshMoneyLabels();
    /// Shows a notice over the shop (the harness names it by `textKey`).
    void showNotice(const std::string& textKey, bool shortage);
    void noteNotice(const std::string& textKey) { m_noticeKey = textKey; }
    /// The tutorial steps of a finger down on a weapon row, after a purchase and after equipping.
    void weaponRowGuide();
    void afterPurchaseGuide();
    void afterEquipGuide(int slot);

    int getStoreColumn() const { return storeColumn; }
    int getSpecialWeaponId() const { return specialWeaponId; }
    ExpGetInfo* getWeaponInfo() const { return m_weaponInfo; }
    DaoJuGetInfo* getDaoJuInfo() const { return m_daoJuInfo; }
    RoleLayer* getRolePage(int index) const;
    bool isPagerBusy() const { return m_pagerBusy; }
    void writeHarnessState(zge::DumpWriter& w) const;

private:
    void clearColumn();
    /// The goods list of the weapon and material pages, rows from the data source above.
    void createGoodsTable();
    void addGuide(const char* picture, float x, float y, float w, float h, int placement, int textIndex,
                  float scaleX = 1.f, float scaleY = 1.f);
    bool passed(int level) const;
    void weaponPageGuide();
    void rolePageGuide(bool settled);
    void setRowHighlight(zge::TableViewCell* cell, bool down);

    zge::Size m_win;
    int storeColumn = 0;
    int specialWeaponId = 1;
    // Children of this layer (or of its container); cleared with the column.
    zge::TableView* m_table = nullptr;
    ExpGetInfo* m_weaponInfo = nullptr;
    DaoJuGetInfo* m_daoJuInfo = nullptr;
    GameScrollView* m_rolePager = nullptr;
    RoleLayer* m_roles[HERO_COUNT] = {};
    zge::Menu* m_arrowButtons[2] = {};
    BoneSprite* m_arrowAnimations[2] = {};
    zge::Menu* m_tabButtons[3] = {};
    zge::Label* m_tabCaptions[3] = {};
    zge::Sprite* m_tabMarker = nullptr;
    zge::Label* m_goldLabel = nullptr;
    zge::Label* m_diamondLabel = nullptr;
    zge::Node* m_container = nullptr;
    bool m_pagerBusy = false;
    int32_t m_pressTime = 0;
    int32_t m_latestTick = 0;
    int32_t m_openTime = 0;
    zge::Color3B m_cellColor{255, 255, 255};
    std::string m_noticeKey;
};

/// Asks the level-select map to point its guide finger at the newest level once the shop closes.
void raiseMapGuideFinger();

/// Harness: `state` gains `shop` while a shop is up.
void registerShopHarness();

#endif
