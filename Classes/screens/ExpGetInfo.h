#ifndef ZOMBIE_EXPGETINFO_H
#define ZOMBIE_EXPGETINFO_H

// ExpGetInfo: the weapon page's information panel. One weapon's name, description, three figure bars
// and level; the current hero's four weapon slots; equip, unequip and the action button (buy or
// upgrade). It lives on the ShopLayer and acts on the current hero's slots.

#include "saves/ShopWeaponItem.h"

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/ProgressTimer.h"
#include "zge/Sprite.h"

#include <string>

class ShopLayer;

class ExpGetInfo : public zge::Layer {
public:
    static ExpGetInfo* create(const _shopWeaponItem& entry, int weapon);
    const char* kindName() const override { return "ExpGetInfo"; }

    void updateExpGetInfo(int weapon);
    void setTitle(const std::string& value);
    void setContent(const std::string& value);
    void setPower(float value);
    void setShotSpeed(float value);
    void setShotScope(float value);
    void setWeaponLevel(int level);
    /// Buttons for a displayed weapon state (9999: the locked look of the boxing claws).
    void setPanelButton(int state);

    void refreshWeapon(int slot, int weapon);
    void unloadWeapon(int slot);
    void sortWeaponItemHandle(int slot);

    void uploadWeaponMenuCallback(zge::Ref* sender);
    void handleItemsMenuCallback(zge::Ref* sender);
    void handleItemsMenuCallback2(zge::Ref* sender);

    /// A notice over the shop: kind 0 a message with OK, kind 1 a shortage with Cancel.
    void createNoticeDlg(const std::string& textKey, int kind);

    int shownWeapon() const { return m_weapon; }
    int actionTag() const;
    bool isActionEnabled() const { return m_actionItem && m_actionItem->isEnabled(); }
    bool isEquipShown() const;
    bool isUnequipShown() const;

private:
    bool initPanel(const _shopWeaponItem& entry, int weapon);
    ShopLayer* shopLayer() const;
    void drawBar(zge::ProgressTimer*& bar, float value, float y1, float y2, const char* caption, const char* icon,
                 const char* name);
    void removeSlotPicture(int slot);

    int m_weapon = 0;
    float m_x = 0;
    zge::Label* m_title = nullptr;
    zge::Label* m_content = nullptr;
    zge::ProgressTimer* m_power = nullptr;
    zge::ProgressTimer* m_capacity = nullptr;
    zge::ProgressTimer* m_speed = nullptr;
    zge::Label* m_levelValue = nullptr;
    zge::Sprite* m_slotPictures[4] = {};
    zge::Menu* m_equipMenu = nullptr;
    zge::Menu* m_unequipMenu = nullptr;
    zge::Menu* m_actionMenu = nullptr;
    zge::MenuItemSprite* m_equipItem = nullptr;
    zge::MenuItemSprite* m_unequipItem = nullptr;
    zge::MenuItemSprite* m_actionItem = nullptr;
    zge::Label* m_equipCaption = nullptr;
    zge::Label* m_unequipCaption = nullptr;
    zge::Label* m_actionCaption = nullptr;
    bool m_busy = false;
};

#endif
