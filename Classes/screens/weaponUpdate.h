#ifndef ZOMBIE_WEAPONUPDATE_H
#define ZOMBIE_WEAPONUPDATE_H

// weaponUpdate: the upgrade dialog of an owned weapon, over the shop. The left part is the weapon now,
// the right part the level after the next step with the materials it takes; each confirm spends them,
// raises the weapon by one level and is saved at once.

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/ProgressTimer.h"

#include <string>

class ZD_LayerColor;

class weaponUpdate : public zge::Layer {
public:
    static constexpr int kConfirmTag = 10;
    static constexpr int kCloseTag = 11;
    static constexpr int kFlashTag = 12;

    static weaponUpdate* create(const std::string& prefix, int level, int weapon);
    const char* kindName() const override { return "weaponUpdate"; }

    void drawWeaponUpdateUI(int current, int next);
    void drawWeaponUpdateLeftPart(int current);
    void drawWeaponUpdateRightPart(int next);
    void setPower(float before, float after);
    void setShotSpeed(float before, float after);
    void setBulletCapacity(float before, float after);

    void updateMenubackCallback(zge::Ref* sender);
    void updateNeedMaterialCallback(zge::Ref* sender);

    int getCurrentLevel() const { return m_current; }
    int getNextLevel() const { return m_next; }
    bool isConfirmEnabled() const { return !m_confirmDisabled; }

private:
    bool initDialog(const std::string& prefix, int level, int weapon);
    bool tutorialSituation() const;
    void drawBar(float before, float after, float saved, float captionY, float barY, const char* caption,
                 const char* name);
    void disableConfirm();

    std::string m_prefix;
    int m_weapon = 0;
    int m_current = 0;
    int m_next = 0;
    bool m_upgraded = false;
    bool m_confirmDisabled = false;
    ZD_LayerColor* m_dim = nullptr;
    zge::MenuItemSprite* m_confirmItem = nullptr;
    zge::Label* m_confirmCaption = nullptr;
    zge::Node* m_left = nullptr;
    zge::Node* m_right = nullptr;
};

#endif
