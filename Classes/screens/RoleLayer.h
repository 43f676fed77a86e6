#ifndef ZOMBIE_ROLELAYER_H
#define ZOMBIE_ROLELAYER_H

// RoleLayer: one hero's page of the shop's hero column. His animated preview and his life, attack and
// defence; for a locked hero the conditions that open him and the unlock button; for an open one the
// use, level-up and skill buttons. Its origin is the centre of its page.

#include "data/HeroWeaponData.h"
#include "screens/ShopRules.h"

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/ProgressTimer.h"

#include <string>

class BoneSprite;
class CommonDialogue;
class ShopLayer;
namespace zge {
class UIWidget;
}

class RoleLayer : public zge::Layer {
public:
    static constexpr int kUnlockTag = 10000;
    static constexpr int kUseTag = 10002;
    static constexpr int kLevelUpTag = 10003;
    static constexpr int kSkillTag = 10004;

    static RoleLayer* create(int hero, _RoleOrderInfo* orderInfo);
    const char* kindName() const override { return "RoleLayer"; }

    void roleOpenCallback(zge::Ref* sender);
    void skillUpgradeYesButton();
    void skillUpgradeCancelButton();

    /// Re-evaluates a locked hero when his page is shown.
    void roleSelectUpdate();
    /// Saves, then redraws the page after an unlock.
    void refreshRoleOpenTerm();
    void setItemUsedMarkCanVisible();
    void setItemUsedMarkNotVisible();
    /// The three bars at the hero's base values plus his saved bonuses.
    void setBars();
    /// The use button from the current hero.
    void refreshUseButton();

    int hero() const { return m_hero; }
    const RoleUnlockCheck& unlockCheck() const { return m_check; }

private:
    bool initRole(int hero, _RoleOrderInfo* orderInfo);
    void roleButton(int tag);
    void drawRoleItemBasicAttr();
    void initRoleOpenIterm();
    void drawRoleOpenIterm();
    void roleOpenButtonUpdate();
    void drawLevel();
    void drawStats(bool grow);
    void openSkillDialog();
    void fillSkillDialog();
    ShopLayer* shopLayer() const;
    void notice(const std::string& textKey, bool shortage);
    void levelFlash();

    int m_hero = 0;
    _RoleOrderInfo* m_info = nullptr;
    RoleUnlockCheck m_check;
    zge::Layer* m_growthLayer = nullptr;
    zge::Node* m_page = nullptr;    // what drawRoleItemBasicAttr draws, redrawn as a whole
    zge::Node* m_buttons = nullptr; // the button row
    zge::Label* m_levelValue = nullptr;
    zge::Label* m_values[3] = {};
    zge::ProgressTimer* m_bars[3] = {};
    zge::MenuItemSprite* m_useItem = nullptr;
    zge::Label* m_useCaption = nullptr;
    BoneSprite* m_usedMark = nullptr;
    zge::UIWidget* m_skillRoot = nullptr;
    CommonDialogue* m_skillDialog = nullptr;
};

#endif
