/*
 * Builds the pause screen, plays its appear animation and reports the player's choice once the
 * closing animation has had its time. A button release goes to close, which records the choice and
 * the start time; a scheduled check then waits and calls the handler. Two timers drive this, one
 * for the figure's appearance and one for the closing delay.
 */
#include "battle/gamePauseLayer.h"

#include "data/ReadString.h"
#include "present/MusicInterface.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/UIWidgets.h"

namespace {
const char* const kLayout = "UIStudio/pauseScene.json";
const char* const kActions = "pauseScene.json";
const char* const kSpineKey = "gamePauseLayer::updateSpine";
const char* const kExtendKey = "gamePauseLayer::updateSpineExtend";

// Gives null for a missing root, an unknown name or a widget of another type, so callers test the
// result and skip that button.
template <class T>
T* seek(zge::UIWidget* root, const char* name)
{
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

void titleButton(zge::UIButton* b, const char* textId)
{
    b->setTitleText("    " + ReadString::getInstance()->parse(textId));
    b->setTitleFontName("reisereise.ttf");
    b->setTitleFontSize(32);
    b->setTitleColor(zge::Color3B(255, 255, 255));
}
} // namespace

gamePauseLayer* gamePauseLayer::create(std::function<void(int)> onChoice)
{
    auto* layer = new gamePauseLayer();
    if (!layer->initLayer(std::move(onChoice))) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool gamePauseLayer::initLayer(std::function<void(int)> onChoice)
{
    if (!zge::Layer::init())
        return false;
    setName("gamePauseLayer");
    m_onChoice = std::move(onChoice);
    m_shade = zge::LayerColor::create(zge::Color4B(20, 20, 20, 210));
    addChild(m_shade, 0);
    m_empty = zge::Layer::create();
    addChild(m_empty, 1);
    drawPauseLayer();
    return true;
}

void gamePauseLayer::drawPauseLayer()
{
    m_choice = kNone;
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    m_layout = QD_openDialogLayout(this, kLayout, kActions, "pause_appear", 2);
    // Shifts the layout for windows that differ from 960 by 640. At 1280 by 720, x is (1.333 - 1)
    // * 560, about 187, and y is (1.125 - 1) * 332 = 41.5. Heights up to 640 give no vertical
    // shift, while widths below 960 move the group left.
    const float e = win.height > 640 ? (win.height / 640.f - 1.f) * 332.f : 0.f;
    m_layout.group->setPosition((win.width / 960.f - 1.f) * 560.f, e);
    zge::UIWidget* root = m_layout.root;
    if (auto* goon = seek<zge::UIButton>(root, "pause_goon")) {
        titleButton(goon, "MENU_btn0");
        goon->addTouchEventListener(this, &gamePauseLayer::continueGame);
    }
    if (auto* leave = seek<zge::UIButton>(root, "pause_restart")) {
        titleButton(leave, "MENU_btn2");
        leave->addTouchEventListener(this, &gamePauseLayer::returnMainMenu);
    }
    if (zge::UIWidget* back = seek<zge::UIWidget>(root, "pause_back"))
        back->setVisible(false);
    m_spine = BoneSprite::CreateSpriteSpine("uiSpine/pauseScene.json", "uiSpine/pauseScene.atlas", 0, 0);
    if (m_spine) {
        m_spine->setPosition(win.width / 2, win.height / 2);
        m_spine->SetDelay(1000);
        m_spine->SetAction("pause_appear", false, false);
        addChild(m_spine, 1);
        schedule([this](float dt) { updateSpine(dt); }, kSpineKey);
    }
}

void gamePauseLayer::updateSpine(float)
{
    if (m_spine->GetActionName() != "pause_appear" || m_spine->GetSequenceIndex() < m_spine->getzongzhen() - 1)
        return;
    m_spine->SetAction("pause_standby", false, false);
    reorderChild(m_spine, 3);
    unschedule(kSpineKey);
}

void gamePauseLayer::close(int choice)
{
    // The first choice stands: later taps during the closing animation neither change it nor
    // restart the delay.
    if (m_choice != kNone)
        return;
    zge::UIActionManager::instance().playActionByName(kActions, "pause_disappear");
    if (m_spine) {
        // The player may close the screen before the figure has finished appearing, when this
        // check is still scheduled.
        unschedule(kSpineKey);
        m_spine->SetAction("pause_disappear", false, false);
        reorderChild(m_spine, 1);
    }
    m_closeStart = millisecondNow();
    m_choice = choice;
    schedule([this](float dt) { updateSpineExtend(dt); }, kExtendKey);
}

void gamePauseLayer::continueGame(zge::Ref*, zge::UITouchEventType type)
{
    if (type == zge::UI_TOUCH_RELEASED)
        close(kContinue);
}

void gamePauseLayer::returnMainMenu(zge::Ref*, zge::UITouchEventType type)
{
    if (type == zge::UI_TOUCH_RELEASED)
        close(kMainMenu);
}

void gamePauseLayer::updateSpineExtend(float)
{
    m_now = millisecondNow();
    // The delay runs on the clock, not on the figure's frames, so closing also works without a
    // figure. At exactly 658 ms it still waits.
    if (elapsedMs(m_now, m_closeStart) <= kPauseCloseMs)
        return;
    // Stopped before the handler runs, so the choice is reported once.
    unschedule(kExtendKey);
    // The handler takes this layer off the stage: keep it until the call returns.
    retain();
    if (m_onChoice)
        m_onChoice(m_choice);
    release();
}

void gamePauseLayer::initFunc()
{
    // The timers stop before the children go, because updateSpine uses m_spine without testing it.
    unscheduleAllCallbacks();
    QD_closeDialogLayout(m_layout);
    removeAllChildren();
    m_spine = nullptr;
}

void gamePauseLayer::onExit()
{
    zge::Layer::onExit();
    unscheduleAllCallbacks();
}
