/*
 * Runs the cover from its first frame to the change of screen. Entering only schedules the work:
 * the first frame reads the saved data, then builds the cover and turns touches on, after which a
 * tap or key lays the menu over it. The menu buttons share one callback, which stores the tag
 * found on the button's parent; for the two playable modes a per-frame check then waits for the
 * figure's break action before leaving. Notices and the quit question share one layout, and their
 * pointers double as the record of what is open.
 */
#include "screens/LoginScene.h"

#include "battle/TouchTiming.h"
#include "data/EnemyData.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "platform/transitDepot.h"
#include "present/BoneSprite.h"
#include "present/MusicInterface.h"
#include "saves/CoverEntryData.h"
#include "saves/GameData.h"
#include "screens/AboutLayer.h"
#include "screens/zombieChoose.h"
#include "state/BattleState.h"
#include "ui/CommonDialogue.h"
#include "ui/DrawInfoClass.h"
#include "ui/SceneRegistry.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Scene.h"
#include "zge/SpriteFrame.h"

#include <algorithm>
#include <exception>
#include <initializer_list>

LoginScene* login = nullptr;

namespace {

const char* const kMainScenePlist = "uiNew/mainscene.plist";
const char* const kMenuMusic = "AndroidSound/bg_main.OGG";
const char* const kDialogLayout = "UIStudio/dialogScene.json";
const char* const kDialogActions = "dialogScene.json";
constexpr int kDialogZ = 50;
constexpr int kAboutZ = 100;
const zge::Color3B kPressedGrey(128, 128, 128);
const zge::Color3B kWhite(255, 255, 255);
const zge::Color3B kCaptionStroke(0, 186, 255);

// The order of the rows matters: row i fills m_choices[i] and its button gets tag i + 1, so the
// row at index 1 must stay the one for kLoginSpecialTag (2). The caption is a key for text(), not
// the words shown. In a window 960 wide the shares put the three at x 192, 480 and 768.
struct ChoiceLook {
    const char* skeleton;
    const char* atlas;
    float xShare; // of the window width
    const char* caption;
    const char* buttonName;
};
const ChoiceLook kChoices[3] = {
    {"uiSpine/choose01.json", "spineAnimate/zombie.atlas", 1.f / 5.f, "UI1_btn0", "menu_campaign"},
    {"uiSpine/choose02.json", "spineAnimate/fat_zombie.atlas", 1.f / 2.f, "UI1_btn1", "menu_endless"},
    {"uiSpine/choose03.json", "spineAnimate/prisoner_zombie.atlas", 4.f / 5.f, "UI1_btn2", "menu_locked"},
};

std::string text(const std::string& key) { return ReadString::getInstance()->parse(key); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

// Gives null for a null root, for a name that finds nothing and for a widget of another type.
// Callers test the result, so a layout lacking a widget loses only that detail.
template <class T>
T* seek(zge::UIWidget* root, const char* name)
{
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

void setHidden(zge::UIWidget* root, const char* name)
{
    if (zge::UIWidget* w = seek<zge::UIWidget>(root, name))
        w->setVisible(false);
}

void setButton(zge::UIWidget* root, const char* name, const std::string& title)
{
    if (auto* button = seek<zge::UIButton>(root, name)) {
        button->setTitleFontName("reisereise.ttf");
        button->setTitleText(title);
    }
}

// The dialogs' buttons: grey with the close sound while pressed, white again when let go. True on
// the release, when the button acts.
bool releasedAfterPress(zge::Ref* sender, zge::UITouchEventType type)
{
    auto* button = dynamic_cast<zge::UIButton*>(sender);
    if (type == zge::UI_TOUCH_PRESSED) {
        if (button)
            button->setColor(kPressedGrey);
        music()->play_general_btn_closeEffect();
        return false;
    }
    // Other events, such as a move, leave the button grey. A cancelled touch goes on to get its
    // white back but still returns false, so a press that is called off does nothing.
    if (type != zge::UI_TOUCH_RELEASED && type != zge::UI_TOUCH_CANCELLED)
        return false;
    if (button)
        button->setColor(kWhite);
    return type == zge::UI_TOUCH_RELEASED;
}

// The button itself carries the name, so the harness taps where it is drawn.
void nameMenuItem(zge::Menu* menu, const char* name)
{
    if (menu && !menu->getChildren().empty())
        menu->getChildren().front()->setName(name);
}

// The shared dialog over the menu showing `message` (in `fontSize` unless 0), with the widgets it does not
// use hidden; null when it cannot be made.
CommonDialogue* openDialog(zge::Node* host, zge::UIWidget** root, const char* name, const std::string& message,
                           float fontSize, std::initializer_list<const char*> hidden)
{
    // The root is an out parameter: the widget searches below and the caller's own setButton calls
    // go through it, so it belongs to this dialog and must be dropped together with it.
    CommonDialogue* dialog =
        CommonDialogue::create(root, kDialogLayout, kDialogActions, "dialog_appear", "dialog_disappear", 0, 0);
    if (!dialog)
        return nullptr;
    dialog->setName(name);
    host->addChild(dialog, kDialogZ);
    for (const char* widget : hidden)
        setHidden(*root, widget);
    if (auto* label = seek<zge::UILabel>(*root, "label_word")) {
        label->setFontName("reisereise.ttf");
        // With 0 the label keeps the size given in the layout.
        if (fontSize > 0)
            label->setFontSize(fontSize);
        label->setText(message);
    }
    return dialog;
}

// Frames count from zero: with getzongzhen() at 30 the action is over from index 29 on. A missing
// sprite counts as finished, since waiting for one that failed to load would keep its mode from
// ever opening.
bool reachedLastFrame(BoneSprite* s) { return !s || s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

zge::Scene* LoginScene::scene()
{
    zge::Scene* scene = zge::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName("LoginScene");
    LoginScene* screen = LoginScene::create();
    // A screen that fails to build still yields a scene, just an empty one with no child under
    // kSceneLayerTag. Null means that the scene itself could not be made.
    if (!screen)
        return scene;
    login = screen;
    scene->addChild(screen, 0, kSceneLayerTag);
    return scene;
}

LoginScene* LoginScene::create()
{
    auto* screen = new LoginScene();
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

LoginScene::~LoginScene()
{
    // scene() points login at a new cover as soon as it is made, which can be before the old one
    // is destroyed. Without this test the old cover would wipe out the pointer to its successor.
    if (login == this)
        login = nullptr;
}

bool LoginScene::init()
{
    if (!ParentScene::init())
        return false;
    m_win = zge::Director::getInstance()->getWinSize();
    // Zombies and heroes are built from shared skeleton data later on; read it once per process.
    fillSkeletonCachesOnce();
    initAllCallUpZombieArray();
    setTouchMode(zge::Layer::TouchMode::OneByOne);
    setTouchPriority(2);
    setSwallowsTouches(false);
    return true;
}

void LoginScene::onEnter()
{
    ParentScene::onEnter();
    if (login == nullptr)
        login = this;
    // Touches stay off until initReallyLoginGame() has built the cover. The keys are live at once,
    // so onKeyDown has to check m_built itself.
    setTouchEnabled(false);
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    zge::SpriteFrameCache::instance().addSpriteFramesWithFile(kMainScenePlist);
    // The first cover enters the stage while the launch is still running, and the launch then
    // clears the energy clocks; so the data steps, and the screen that shows their results, wait
    // for the first frame on stage.
    scheduleOnce(
        [this](float) {
            runCoverEntryDataSteps();
            start(); // the energy tick, once the energy has been read
            initReallyLoginGame();
        },
        "LoginScene::enter", 0.f);
}

void LoginScene::onExit()
{
    zge::log(zge::LogLevel::Debug, "Login onExit");
    setTouchEnabled(false);
    // Pairs with the load in onEnter, which brings the frames back if the screen is entered again.
    zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(kMainScenePlist);
    ParentScene::onExit();
}

void LoginScene::initReallyLoginGame()
{
    // onEnter schedules this on each entry, but the sprites survive an exit. Without the guard a
    // second entry would stack another cover on the first.
    if (m_built)
        return;
    m_built = true;
    setTouchEnabled(true);
    const float W = m_win.width, H = m_win.height;
    draw_sprite_center(this, &m_coverImage, "cover_bg.jpg", W / 2, H / 2, 0);
    m_coverAnimation = BoneSprite::CreateSpriteSpine("uiSpine/cover.json", "uiSpine/cover.atlas", 0, 0);
    // A skeleton that cannot be read costs only its picture; the cover goes on without it, and a
    // tap still opens the menu.
    if (m_coverAnimation) {
        m_coverAnimation->setPosition(W / 2, H / 2);
        m_coverAnimation->SetAction(text("cover").c_str(), false, false);
        m_coverAnimation->SetDelay(1000);
        addChild(m_coverAnimation, 0);
    }
    m_coverButton = BoneSprite::CreateSpriteSpine("uiSpine/cover_button.json", "uiSpine/cover_button.atlas", 0, 0);
    if (m_coverButton) {
        m_coverButton->setPosition(W / 2, 60);
        m_coverButton->SetAction("cover_button", false, false);
        m_coverButton->SetDelay(1000);
        addChild(m_coverButton, 0);
    }
    m_versionLabel = zge::Label::create(text("version") + transitDepot::getMyAppVersion(), "reisereise.ttf", 24);
    m_versionLabel->setPosition(W - 80, 20);
    m_versionLabel->setName("version");
    addChild(m_versionLabel, 0);

    music()->MusicInterface_stop_background_music(false);
    music()->play_general_music(kMenuMusic);

    // The battle and the shop start from the current hero's figures and the weapons' ammunition.
    try {
        for (int w = 0; w < WEAPON_COUNT; ++w)
            readWeaponBulletCapacityData(w);
        // currentHero comes from the saved progress, so this has to run after the data steps. The
        // clamp keeps the index inside the table: a stored -1 would read entry 0, and a value past
        // the end the last hero.
        initPlayerLuaData(PlayerAttrTable[std::clamp(gameHistoryData.currentHero, 0, HERO_COUNT - 1)]);
    } catch (const std::exception& e) {
        // Unreadable tables are logged and the cover stays up, as nothing on this screen needs the
        // figures.
        zge::logError("cover: hero or weapon tables unreadable (%s)", e.what());
    }
}

// Each touch is accepted so that its end reaches onTouchEnded, where the menu opens.
bool LoginScene::onTouchBegan(zge::Touch*, zge::TouchEvent*) { return true; }

void LoginScene::onTouchEnded(zge::Touch*, zge::TouchEvent*)
{
    if (m_built && !m_menuShown)
        initZombieChoose();
}

void LoginScene::initZombieChoose()
{
    if (m_menuShown)
        return;
    m_menuShown = true;
    music()->play_general_panel_showEffect();
    const float W = m_win.width, H = m_win.height;
    // Nearly opaque black (240 of 255) at depth 9: above the cover art at 0 and below the buttons,
    // captions and lock, which are added from 10 up.
    m_menuOverlay = zge::LayerColor::create(zge::Color4B(0, 0, 0, 240), W, H);
    m_menuOverlay->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
    m_menuOverlay->setPosition(0, 0);
    m_menuOverlay->setName("menu_overlay");
    addChild(m_menuOverlay, 9);

    // A figure and its button share the same centre. The tag i + 1 is what loginMenuCallBack later
    // reads back and choice() turns into an index again.
    for (int i = 0; i < 3; ++i) {
        const ChoiceLook& c = kChoices[i];
        const float x = W * c.xShare;
        m_choices[i] = zombieChoose::create(this, c.skeleton, c.atlas, "appear", x, H / 2, i, 10);
        // The helpers measure y from the top; the middle is the middle either way.
        draw_buttom_on_layer_center(this, &m_choiceButtons[i], "mainscene_png_l.png", nullptr, x, H / 2, 10, i + 1,
                                    &LoginScene::loginMenuCallBack, this);
        nameMenuItem(m_choiceButtons[i], c.buttonName);
        zge::Label* caption = zge::Label::create(text(c.caption), "reisereise.ttf", 30);
        caption->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
        // Set directly on the label, so y counts from the bottom here and the caption lands 72
        // below the middle, not above it.
        caption->setPosition(x + 20, H / 2 - 72);
        caption->setName(std::string("caption_") + c.caption);
        if (i > 0) {
            zge::RenderTexture* stroke = DrawInfoClass::createStroke(caption, 1, kCaptionStroke);
            const zge::Size s = caption->getContentSize();
            // The stroke is a child of the caption, so its place is relative to the caption's own
            // box: for a caption of 120 by 36 that is (60, 17.5). Depth -1 draws it behind the
            // letters.
            stroke->setPosition(s.width / 2, s.height / 2 - 0.5f);
            caption->addChild(stroke, -1);
        }
        addChild(caption, 11);
        m_choiceCaptions[i] = caption;
    }
    draw_sprite_center(this, &m_lock, "mainscene_lock.png", W * kChoices[2].xShare, H / 2, 12);
    drawSoundButton();
    // Counted from the top, this keeps About and Help near the bottom edge as the window grows. At
    // 640 or less y is 587; at 720 it is 0.125 * 632 + 587 = 666, which leaves 54 below against 53
    // at 640.
    const float y = H > 640 ? (H / 640 - 1) * 632 + 587 : 587;
    draw_buttom_on_layer_center(this, &m_aboutButton, "about.png", nullptr, 82, y, 50, kLoginAboutTag,
                                &LoginScene::loginMenuCallBack, this);
    nameMenuItem(m_aboutButton, "menu_about");
    draw_buttom_on_layer_center(this, &m_helpButton, "help.png", nullptr, 219, y, 50, kLoginHelpTag,
                                &LoginScene::loginMenuCallBack, this);
    nameMenuItem(m_helpButton, "menu_help");
}

// Makes the button anew with the picture for the current soundSwitch and brings the music into
// line with it. It serves both the first opening of the menu and each later switch, so the flag
// must be changed before the call.
void LoginScene::drawSoundButton()
{
    if (m_soundButton)
        m_soundButton->removeFromParent(); // the menu keeps its item alive through the callback
    const char* picture = soundSwitch ? "music_on.png" : "music_off.png";
    draw_buttom_on_layer_center(this, &m_soundButton, picture, picture, m_win.width - 85, 63, 50, kLoginSoundTag,
                                &LoginScene::loginMenuCallBack, this);
    nameMenuItem(m_soundButton, "menu_sound");
    if (soundSwitch)
        music()->play_general_music(kMenuMusic);
    else
        music()->MusicInterface_stop_background_music(false);
}

void LoginScene::toggleSound()
{
    // One switch silences music and effects alike.
    soundSwitch = !soundSwitch;
    // Once the menu is up, drawSoundButton() handles the music too. Before that there is no button
    // to redraw, and calling it would put one on the bare cover.
    if (m_menuShown)
        drawSoundButton();
    else if (soundSwitch)
        music()->play_general_music(kMenuMusic);
    else
        music()->MusicInterface_stop_background_music(false);
}

// Turns a menu tag back into its figure: tag 2 gives m_choices[1]. Tags outside 1 to 3 give null,
// and so does a choice whose figure was not made, so callers test the result.
zombieChoose* LoginScene::choice(int tag) const
{
    return tag >= kLoginCampaignTag && tag <= kLoginLockedTag ? m_choices[tag - 1] : nullptr;
}

void LoginScene::loginMenuCallBack(zge::Ref* sender)
{
    auto* node = dynamic_cast<zge::Node*>(sender);
    // The sender is the button, but the tag sits on the menu around it. A sender that is no node,
    // or has no parent, gives -1 and falls through to the default case.
    m_chosenTag = node && node->getParent() ? node->getParent()->getTag() : -1;
    switch (m_chosenTag) {
    case kLoginCampaignTag:
        if (zombieChoose* c = choice(kLoginCampaignTag))
            c->setZombieChooseAction("break");
        // No screen change yet: selectGateAct runs each frame and makes it once the break action
        // has played out.
        schedule(ZGE_SELECTOR(LoginScene::selectGateAct));
        // Keeps further taps from starting the break action over while the wait is on.
        if (m_choiceButtons[0])
            m_choiceButtons[0]->setEnabled(false);
        music()->play_weapon_attack_effect("AndroidSound/weapon_machinegun.OGG");
        break;
    case kLoginSpecialTag:
        // Until the opening gate is passed the choice ends in a notice, with neither the break
        // action nor the wait started.
        if (gameHistoryData.gateData[kSpecialModeOpeningGate].passed == 0) {
            initLoginStudioDlg(text("warning2"));
            music()->play_general_panel_showEffect();
            break;
        }
        if (zombieChoose* c = choice(kLoginSpecialTag))
            c->setZombieChooseAction("break");
        schedule(ZGE_SELECTOR(LoginScene::selectGateAct));
        music()->play_weapon_attack_effect("AndroidSound/weapon_machinegun.OGG");
        break;
    case kLoginLockedTag:
        // Zero stands for no mode, so selectGateAct would not act on it.
        m_chosenTag = 0;
        initLoginStudioDlg(text("warning3"));
        music()->play_general_panel_showEffect();
        break;
    case kLoginSoundTag:
        toggleSound();
        music()->play_general_btn_pressDownEffect();
        break;
    case kLoginAboutTag:
        // The tag lookup stands in for a pointer: with a panel already up, a second tap adds
        // nothing, and Back finds the panel by the same tag.
        if (!getChildByTag(kAboutPanelTag))
            if (AboutLayer* about = AboutLayer::create(text("about")))
                addChild(about, kAboutZ, kAboutPanelTag);
        break;
    case kLoginHelpTag: ui_change(MQD_UI_HELP); break;
    default: break;
    }
}

// Polled every frame after a mode is chosen. It leaves the cover only when the figure's action has
// ended, and for the endless mode only when its level table could be read.
void LoginScene::selectGateAct(float)
{
    if (m_chosenTag != kLoginCampaignTag && m_chosenTag != kLoginSpecialTag)
        return;
    zombieChoose* c = choice(m_chosenTag);
    if (!reachedLastFrame(c ? c->getCurBoneSprite() : nullptr))
        return;
    // Stopped before the change of screen; otherwise the next frame would find the action still
    // finished and ask for the change again.
    unschedule(ZGE_SELECTOR_KEY(LoginScene::selectGateAct));
    music()->play_general_btn_pressDownEffect();
    if (m_chosenTag == kLoginCampaignTag) {
        ui_change(MQD_UI_SELECT_GATE);
        return;
    }
    try {
        initTollGateGeneralData(tollGateTableName(SPECIAL_GATE_INDEX).c_str());
    } catch (const std::exception& e) {
        zge::logError("cover: the endless mode's level table is unreadable (%s)", e.what());
        // modeIndex and tollGateIdIndex are still untouched here, so the player stays on the cover
        // with the earlier mode in force. The polling has ended, and another tap on the choice
        // tries again.
        return;
    }
    // Both indexes are set before the change, so the game screen starts with the endless mode
    // already selected.
    modeIndex = SPECIAL_GATE_INDEX;
    tollGateIdIndex = SPECIAL_GATE_INDEX;
    ui_change(MQD_UI_GAME);
}

void LoginScene::keyBackClicked()
{
    // The clock's sign does not matter: the timing keeps its own "there was a press" flag.
    if (isTouchDoubleAttack(kLoginBackRepeatMs))
        return;
    // One press closes one thing: the about panel, then a notice, then the quit question. Only
    // with none of them open does Back ask whether to quit. openDialogName() tests in the same
    // order and has to change along with this.
    if (zge::Node* about = getChildByTag(kAboutPanelTag)) {
        about->removeFromParent();
        return;
    }
    if (m_noticeDialog) {
        closeNoticeDialog();
        return;
    }
    if (m_quitDialog) {
        closeQuitDialog();
        return;
    }
    initAndroidExitDlg(text("warning8"));
}

void LoginScene::onKeyDown(const std::string& key)
{
    if (key == "Return" || key == "Space" || key == "Keypad Enter") {
        // The same conditions as for a tap. A key pressed before the first frame has built the
        // cover is ignored.
        if (m_built && !m_menuShown)
            initZombieChoose();
    } else if (key == "M") {
        toggleSound();
        music()->play_general_btn_pressDownEffect();
    }
}

// ---- dialogs -----------------------------------------------------------------------------------------

void LoginScene::initLoginStudioDlg(const std::string& message)
{
    // An earlier notice is sent away first, so m_noticeDialog and m_noticeRoot never lose track of
    // one that is still open.
    closeNoticeDialog();
    // The layout holds the widgets of several dialogs. A notice keeps the single button_yes02 and
    // hides the yes and no pair; the quit question does the reverse.
    m_noticeDialog = openDialog(this, &m_noticeRoot, "notice_dialog", message, 0,
                                {"pic01", "pic02", "dialog_pic02", "diamond", "label_number", "button_yes", "button_no",
                                 "dialog_yesbg", "dialog_nobg"});
    if (!m_noticeDialog)
        return;
    setButton(m_noticeRoot, "button_yes02", "  " + text("btn0"));
    if (auto* ok = seek<zge::UIButton>(m_noticeRoot, "button_yes02"))
        ok->addTouchEventListener(this, &LoginScene::loginYes);
}

void LoginScene::loginYes(zge::Ref* sender, zge::UITouchEventType type)
{
    if (releasedAfterPress(sender, type))
        closeNoticeDialog();
}

void LoginScene::closeNoticeDialog()
{
    // A dialog already on its way out is not told to hide a second time.
    if (m_noticeDialog && !m_noticeDialog->isHiding())
        m_noticeDialog->hideCommonDlg();
    // Cleared at once, without waiting for the disappear action, so Back moves on to the next
    // thing and a new notice can open while the old one fades.
    m_noticeDialog = nullptr;
    m_noticeRoot = nullptr;
}

void LoginScene::initAndroidExitDlg(const std::string& message)
{
    // Drops any earlier question first, for the same reason as with notices.
    closeQuitDialog();
    m_quitDialog = openDialog(this, &m_quitRoot, "quit_dialog", message, 25,
                              {"pic01", "pic02", "dialog_pic02", "diamond", "label_number", "button_yes02"});
    if (!m_quitDialog)
        return;
    setButton(m_quitRoot, "button_yes", "  " + text("btn0"));
    setButton(m_quitRoot, "button_no", "  " + text("UI5_btn1"));
    if (auto* yes = seek<zge::UIButton>(m_quitRoot, "button_yes"))
        yes->addTouchEventListener(this, &LoginScene::loginAndroidExitYes);
    if (auto* no = seek<zge::UIButton>(m_quitRoot, "button_no"))
        no->addTouchEventListener(this, &LoginScene::loginAndroidExitNo);
}

void LoginScene::loginAndroidExitYes(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type))
        return;
    savePhysicalData();
    zge::Director::getInstance()->end();
    savePhysicalData();
}

void LoginScene::loginAndroidExitNo(zge::Ref* sender, zge::UITouchEventType type)
{
    if (releasedAfterPress(sender, type))
        closeQuitDialog();
}

// Works like closeNoticeDialog(): it may be called with nothing open, and it forgets the root
// along with the dialog whose widgets it leads to.
void LoginScene::closeQuitDialog()
{
    if (m_quitDialog && !m_quitDialog->isHiding())
        m_quitDialog->hideCommonDlg();
    m_quitDialog = nullptr;
    m_quitRoot = nullptr;
}

const char* LoginScene::openDialogName() const
{
    if (getChildByTag(kAboutPanelTag))
        return "about";
    if (m_noticeDialog)
        return "notice";
    if (m_quitDialog)
        return "quit";
    return "none";
}

void LoginScene::writeHarnessState(zge::DumpWriter& w) const
{
    w.field("menuShown", m_menuShown);
    w.field("soundOn", soundSwitch);
    w.field("dialog", openDialogName());
    w.field("chosenTag", m_chosenTag);
}

// Registered with the scene; nothing calls them.
void LoginScene::LoginScene_dialog_callback(uint8_t) {}
void LoginScene::LoginScene_progress_callback(uint8_t) {}

void registerCoverHarness()
{
    zge::Harness::addStateProvider("cover", [](zge::DumpWriter& w) {
        w.key("cover");
        zge::Scene* running = zge::Director::getInstance()->getRunningScene();
        // A set pointer is not enough, because scene() fills login before the cover is on stage.
        // The cover must also be the screen layer of the running scene; otherwise the key is
        // written with null, so that it is present in either case.
        if (!login || !running || running->getChildByTag(kSceneLayerTag) != login) {
            w.null();
            return;
        }
        w.beginObject();
        login->writeHarnessState(w);
        w.endObject();
    });
}
