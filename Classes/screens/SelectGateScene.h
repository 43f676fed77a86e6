#ifndef ZOMBIE_SELECTGATESCENE_H
#define ZOMBIE_SELECTGATESCENE_H

// The level-select map: the campaign's hub. The frame (counters, arrows, buttons) is this screen's; the
// map page with its level buttons and dialogs is the map layer inside a scroll view that never moves.

#include "data/GameDataTables.h"
#include "ui/ParentScene.h"

#include "zge/Label.h"
#include "zge/Menu.h"
#include "zge/ScrollView.h"
#include "zge/Sprite.h"

#include <cstdint>
#include <string>

namespace zge {
class DumpWriter;
class Scene;
} // namespace zge
class selectGate_backLayer;

constexpr int kMapPageCount = 4;
/// Frame button tags (menuCallback).
constexpr int kMapBackButtonTag = 0;
constexpr int kMapShopButtonTag = 1;
constexpr int kMapAchievementButtonTag = 2;
constexpr int kMapVideoButtonTag = 7;
constexpr int kMapLeftArrowTag = 996;
constexpr int kMapRightArrowTag = 997;
/// Milliseconds after a page turn before the arrows take the next one.
constexpr int32_t kPageTurnLockMs = 600;

/// The running map screen, or null; other screens compare their parent with it.
class SelectGateScene;
extern SelectGateScene* selectScene;
/// Set when the map starts tutorial step 1..5; the shop and heroes screens continue the step.
extern bool isGuardFirstGateEnter, isGuardSecondGateEnter, isGuardThirdGateEnter, isGuardForthGateEnter,
    isGuardFifthGateEnter;

class SelectGateScene : public ParentScene, public zge::ScrollViewDelegate {
public:
    static zge::Scene* scene();
    static SelectGateScene* create();
    ~SelectGateScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "SelectGateScene"; }

    void keyBackClicked() override;
    /// Desktop: Left and Right turn the pages, Return opens the focused level.
    void onKeyDown(const std::string& key) override;

    void initGeneralGateStarNeed();
    void drawGeneralUI();
    void refreshPhysicalForce();
    /// Gold and diamond counters from the saved record.
    void refreshMoneyLabels();
    void startTimeCounter(float dt);
    void menuCallback(zge::Ref* sender);
    void menuCrossPageCallback(zge::Ref* sender);
    void handleSelectGateBackLayerVideoBucks(std::string result);
    void updateSpine(float dt);
    void scrollViewDidScroll(zge::ScrollView* view) override;
    void scrollViewDidZoom(zge::ScrollView*) override {}

    /// Opens the shop over the map on `column` (frame button: 0, a recommended item: 1).
    void openShop(int column);
    /// The level that Return opens: the newest open level on its own page, else the page's last open
    /// level; -1 on a locked page.
    int focusedLevel() const;

    selectGate_backLayer* getBackLayer() const { return m_backLayer; }
    int getPageIndex() const { return m_pageIndex; }
    bool isPageTurnLocked() const { return m_pageTurnLocked; }
    int getGateStarDemand(int index) const;
    const zge::Vec2& getContentOffset() const { return m_contentOffset; }
    const std::string& getEnergyText() const { return m_energyText; }
    void writeHarnessState(zge::DumpWriter& w) const;

    static void selectScene_dialog_callback(uint8_t code);
    static void selectScene_progress_callback(uint8_t code);

private:
    void setArrowActive(zge::Menu* arrow, bool active);

    selectGate_backLayer* m_backLayer = nullptr; // child of the scroll view
    zge::ScrollView* m_scrollView = nullptr;
    int m_pageIndex = 0;
    bool m_pageTurnLocked = true;
    int32_t m_pageTurnTime = 0;
    int32_t m_latestTick = 0;
    zge::Vec2 m_contentOffset;
    int32_t m_gateStarDemand[GATE_COUNT] = {};
    // Frame nodes, children of this screen.
    zge::Label* m_goldLabel = nullptr;
    zge::Label* m_diamondLabel = nullptr;
    zge::Sprite* m_energyDigit = nullptr;
    zge::Label* m_energyLabel = nullptr;
    zge::Menu* m_leftArrow = nullptr;
    zge::Menu* m_rightArrow = nullptr;
    std::string m_energyText;
};

/// Harness: `screen N` switches to scene N as the game does (ui_change), and `state` gains
/// `selectGate` while the map is up.
void registerSelectGateHarness();

#endif
