#ifndef ZOMBIE_DAOJUGETINFO_H
#define ZOMBIE_DAOJUGETINFO_H

// DaoJuGetInfo: the material page's information panel. The selected goods' name, description and the
// count held, the four material counters, and the buy and sell buttons.

#include "data/MetaGameData.h"

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"

#include <string>

class ShopLayer;

class DaoJuGetInfo : public zge::Layer {
public:
    static constexpr int kBuyTag = 50;
    static constexpr int kSellTag = 5;

    static DaoJuGetInfo* create(const _shopDaoJuItem& goods, int index);
    const char* kindName() const override { return "DaoJuGetInfo"; }

    /// Shows goods row `index` (title, description, held count, sell button).
    void showGoods(int index);
    void setTitle(const std::string& value);
    void setContent(const std::string& value);
    void setItemHoldNum(int held);
    void setSalePanel(int held);
    void updateGoldNum(int value);
    void updateSilverNum(int value);
    void updateCopperNum(int value);
    void updateDrawingTotalNum(int value);
    /// Adds the bought goods to the held materials and redraws their counts.
    void refreshAllItems();

    void itemBuyMenuCallback(zge::Ref* sender);
    void itemSellMenuCallback(zge::Ref* sender);

    bool isSellEnabled() const;

private:
    bool initPanel(const _shopDaoJuItem& goods, int index);
    ShopLayer* shopLayer() const;
    void counter(zge::Label*& label, int value, float x, const char* name);
    void sellHeld();

    int m_index = 0;
    zge::Label* m_title = nullptr;
    zge::Label* m_content = nullptr;
    zge::Label* m_held = nullptr;
    zge::Label* m_gold = nullptr;
    zge::Label* m_silver = nullptr;
    zge::Label* m_copper = nullptr;
    zge::Label* m_drawings = nullptr;
    zge::Menu* m_sellMenu = nullptr;
    zge::MenuItemSprite* m_sellItem = nullptr;
    zge::Label* m_sellCaption = nullptr;
};

#endif
