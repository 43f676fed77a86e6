#ifndef ZOMBIE_HELPSCENE_H
#define ZOMBIE_HELPSCENE_H

// The help pages: five pages of play instructions, turned by a swipe or by the arrow buttons, with a
// dot per page and an animated arrow at each side that marks the last page in its direction.

#include "ui/GameScrollViewDelegate.h"
#include "ui/ParentScene.h"

#include "zge/Menu.h"
#include "zge/Sprite.h"

#include <cstdint>

namespace zge {
class DumpWriter;
class Scene;
} // namespace zge
class BoneSprite;
class GameScrollView;
class HelpLayerItem;

constexpr int kHelpPageCount = 5;
constexpr int kHelpNextTag = 899;
constexpr int kHelpPrevTag = 900;
constexpr int kHelpBackTag = 999;
/// A button press locks the paging for this long.
constexpr int32_t kHelpButtonLockMs = 1000;

/// The page the help screen shows; 0 whenever the screen is made.
extern int helpCurrentPage;

class HelpScene : public ParentScene, public GameScrollViewDelegate {
public:
    static zge::Scene* scene();
    static HelpScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "HelpScene"; }

    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
    void keyBackClicked() override;
    /// Desktop: Left and Right turn the pages as the arrow buttons do.
    void onKeyDown(const std::string& key) override;

    void helpItemMenuCallback(zge::Ref* sender);
    void helpSelectButtonTimer(float dt);
    void menuCallback(zge::Ref* sender);
    void setDotColor(int page);
    void setArrowColor(int page);

    void scrollViewInitPage(zge::ScrollView* scroll, zge::Node* page, int index) override;
    void scrollViewClick(const zge::Vec2&, const zge::Vec2&, zge::Node*, int) override {}
    void scrollViewScrollEnd(zge::Node* page, int index) override;
    void scrollViewDidScroll(zge::ScrollView* view) override;
    void scrollViewDidZoom(zge::ScrollView*) override {}

    GameScrollView* getScrollView() const { return m_scrollView; }
    bool isPageBusy() const { return m_pageBusy; }
    void writeHarnessState(zge::DumpWriter& w) const;

    static void helpScene_dialog_callback(uint8_t code);
    static void helpScene_progress_callback(uint8_t code);

private:
    zge::Size m_win;
    HelpLayerItem* m_pages[kHelpPageCount] = {};
    zge::Sprite* m_blueDots[kHelpPageCount] = {};
    zge::Sprite* m_yellowDots[kHelpPageCount] = {};
    BoneSprite* m_leftArrow = nullptr;
    BoneSprite* m_rightArrow = nullptr;
    zge::Menu* m_prevMenu = nullptr;
    zge::Menu* m_nextMenu = nullptr;
    zge::MenuItemSprite* m_prevItem = nullptr;
    zge::MenuItemSprite* m_nextItem = nullptr;
    GameScrollView* m_scrollView = nullptr;
    bool m_pageBusy = false;
    int32_t m_pressTime = 0;
    int32_t m_pressNowTime = 0;
};

/// Harness: `state` gains `help` while the help pages are up.
void registerHelpHarness();

#endif
