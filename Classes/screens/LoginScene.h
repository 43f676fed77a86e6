#ifndef ZOMBIE_LOGINSCENE_H
#define ZOMBIE_LOGINSCENE_H

// The cover and main menu: the first screen, where the saved progress is read, and the way to the
// campaign map, the endless mode, help and about. The first tap on the cover opens the menu.

#include "ui/ParentScene.h"

#include "zge/Label.h"
#include "zge/Menu.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

#include <cstdint>
#include <string>

namespace zge {
class DumpWriter;
class Scene;
} // namespace zge
class BoneSprite;
class CommonDialogue;
class zombieChoose;

/// Menu button tags (loginMenuCallBack).
constexpr int kLoginCampaignTag = 1;
constexpr int kLoginSpecialTag = 2;
constexpr int kLoginLockedTag = 3;
constexpr int kLoginSoundTag = 4;
constexpr int kLoginAboutTag = 5;
constexpr int kLoginHelpTag = 6;
/// The level whose pass opens the endless mode.
constexpr int kSpecialModeOpeningGate = 9;
/// Two Back presses closer than this count as one.
constexpr int kLoginBackRepeatMs = 600;

class LoginScene;
/// The running cover, or null.
extern LoginScene* login;

class LoginScene : public ParentScene {
public:
    static zge::Scene* scene();
    static LoginScene* create();
    ~LoginScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "LoginScene"; }

    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
    void onTouchEnded(zge::Touch* touch, zge::TouchEvent* event) override;
    void keyBackClicked() override;
    /// Desktop: Return or Space opens the menu, M switches the sound.
    void onKeyDown(const std::string& key) override;

    void initReallyLoginGame();
    void initZombieChoose();
    void loginMenuCallBack(zge::Ref* sender);
    void selectGateAct(float dt);
    void drawSoundButton();

    void initAndroidExitDlg(const std::string& text);
    void loginAndroidExitYes(zge::Ref* sender, zge::UITouchEventType type);
    void loginAndroidExitNo(zge::Ref* sender, zge::UITouchEventType type);
    void initLoginStudioDlg(const std::string& text);
    void loginYes(zge::Ref* sender, zge::UITouchEventType type);

    bool isMenuShown() const { return m_menuShown; }
    int getChosenTag() const { return m_chosenTag; }
    /// "none", "quit", "about" or "notice": what a Back press would close first.
    const char* openDialogName() const;
    void writeHarnessState(zge::DumpWriter& w) const;

    static void LoginScene_dialog_callback(uint8_t code);
    static void LoginScene_progress_callback(uint8_t code);

private:
    void toggleSound();
    void closeQuitDialog();
    void closeNoticeDialog();
    zombieChoose* choice(int tag) const;

    zge::Size m_win;
    zge::Sprite* m_coverImage = nullptr;
    BoneSprite* m_coverAnimation = nullptr;
    BoneSprite* m_coverButton = nullptr;
    zge::Label* m_versionLabel = nullptr;
    // Children of this screen from the first tap on: the choices' figures, the dim layer, the buttons.
    zombieChoose* m_choices[3] = {};
    zge::LayerColor* m_menuOverlay = nullptr;
    zge::Menu* m_choiceButtons[3] = {};
    zge::Label* m_choiceCaptions[3] = {};
    zge::Sprite* m_lock = nullptr;
    zge::Menu* m_soundButton = nullptr;
    zge::Menu* m_aboutButton = nullptr;
    zge::Menu* m_helpButton = nullptr;
    // The dialogs remove themselves once hidden; the pointers are cleared when they are hidden.
    CommonDialogue* m_noticeDialog = nullptr;
    zge::UIWidget* m_noticeRoot = nullptr;
    CommonDialogue* m_quitDialog = nullptr;
    zge::UIWidget* m_quitRoot = nullptr;
    bool m_menuShown = false;
    bool m_built = false;
    int m_chosenTag = 0;
};

/// Harness: `state` gains `cover` while the cover is up.
void registerCoverHarness();

#endif
