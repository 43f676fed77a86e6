#ifndef ZOMBIE_GAMESCENEHUD_H
#define ZOMBIE_GAMESCENEHUD_H

// The battle's heads-up display and what its buttons do: the life bar, the gold counter, the weapon in
// hand with the three spare slots, the ammunition counter with the reload button and hint, the
// weapon-switch, skill and pause buttons; switching weapons, reloading for gold and starting the
// hero's skill, with the beginner-guide steps that wait on them. Positions are on the 960 x 640
// design screen, shifted right by R and down by B on other window shapes.

#include "battle/BattleSystems.h"
#include "ui/CommonDialogue.h"

#include "zge/Label.h"
#include "zge/Menu.h"
#include "zge/Ref.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

#include <set>
#include <string>

class GameSceneHud : public BattleHud {
public:
    void listAnimatedSprites(std::vector<BoneSprite*>& out) override;
    void build(GameScene* scene) override;
    void bulletCapacityRefresh(GameScene*) override;
    void lifeBarRefresh(GameScene*) override { refreshUIStudioHpAnimate(); }
    void refreshGold(GameScene*) override { refreshDrawGoldCoin(); }
    bool key(GameScene* scene, const std::string& name, bool down) override;
    void writeState(zge::DumpWriter& w) const override;

    void drawGameSceneUI();
    void drawUIStudioHpAnimateShow();
    void refreshUIStudioHpAnimate();
    void refreshDrawGoldCoin();
    void drawGameScenePartRefresh();
    void drawGameSceneBulletCapacityRefresh(bool consume);

    void GameSceneBeiyongStickClickCallback(zge::Ref*) { spareSlotPressed(1); }
    void GameSceneBeiyongMschineClickCallback(zge::Ref*) { spareSlotPressed(2); }
    void GameSceneBeiyongGrenadeClickCallback(zge::Ref*) { spareSlotPressed(3); }
    void GameSceneWeaponChangeShortCutCallback(zge::Ref*);
    void GameSceneAddWeaponBulletCallback(zge::Ref*);
    void GameSceneSkillShortCutCallback(zge::Ref*);
    void GameScenePauseClickCallback(zge::Ref*);

    bool isResetCurrentStateSuccessful();
    void initChangeWeaponKeyPressVariable();
    void GameSceneLaserRepairBug();
    void changeMyWeapon();

    /// The design-space shifts of the window in use.
    static float shiftRight(float windowWidth) { return (windowWidth / 960.f - 1.f) * 800.f; }
    static float shiftDown(float windowHeight) { return (windowHeight / 640.f - 1.f) * 128.f; }

private:
    void spareSlotPressed(int slot);
    /// Swaps the weapon in hand with spare slot `slot` (1-3) and makes the new one effective.
    void swapWithSlot(int slot);
    int& spareWeapon(int slot);
    bool heroDying() const;
    void weaponSwitchGuideDone();
    void openGoldNotice(const std::string& text);
    void goldNoticeButton(zge::Ref* sender, zge::UITouchEventType type);
    zge::MenuItem* itemOf(zge::Menu* menu) const;

    GameScene* m_scene = nullptr;
    // Children of the scene's HUD layer, kept so a refresh never reaches a removed one.
    zge::RefPtr<zge::Sprite> m_weaponIcon;
    zge::RefPtr<zge::Sprite> m_slotIcon[3];
    zge::RefPtr<zge::UITouchGroup> m_hpGroup;
    zge::RefPtr<zge::UIWidget> m_hpRoot;
    float m_hpLightX = 0;
    zge::RefPtr<zge::Label> m_bulletLabel;
    zge::RefPtr<BoneSprite> m_reloadHint;
    zge::RefPtr<zge::Label> m_goldLabel;
    zge::RefPtr<zge::Menu> m_reloadButton;
    zge::RefPtr<CommonDialogue> m_notice;
    zge::RefPtr<zge::UIWidget> m_noticeRoot;
    std::string m_noticeText;
    std::set<std::string> m_heldKeys;
};

#endif
