/*
 * Shows the defeat screen and leads back to level selection. Setup reports the failed level,
 * darkens the screen and starts the animation, while a scheduled check waits for its end. That
 * check then opens the dialog, whose back button runs the exit once. The exit resumes animations,
 * tears down the pop-ups and changes the screen.
 */
#include "battle/GameFaild.h"

#include "battle/GameScene.h"
#include "data/ReadString.h"
#include "platform/UmengInterface.h"
#include "state/BattleState.h"
#include "ui/SceneRegistry.h"

#include "zge/Director.h"

namespace {
const char* const kCheckKey = "GameFaild::checkSpineExcuteResult";
}

GameFaild* GameFaild::create()
{
    auto* layer = new GameFaild();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameFaild::init()
{
    if (!zge::Layer::init())
        return false;
    setName("GameFaild");
    m_choice = 0;
    drawBeginUI();
    UmengInterface::getInstance()->failLevel(tollGateIdIndex);
    return true;
}

void GameFaild::drawBeginUI()
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    m_shade = zge::LayerColor::create(zge::Color4B(20, 20, 20, 210));
    addChild(m_shade, 0);
    m_spine = BoneSprite::CreateSpriteSpine("uiSpine/fail.json", "uiSpine/fail.atlas", 0, 0);
    if (m_spine) {
        m_spine->SetDelay(1000);
        m_spine->setPosition(win.width / 2, win.height / 2);
        m_spine->SetAction("fail_appear", false, false);
        addChild(m_spine, 1);
    }
    schedule([this](float dt) { checkSpineExcuteResult(dt); }, kCheckKey);
}

void GameFaild::checkSpineExcuteResult(float)
{
    // Without its animation the button comes at once.
    if (m_spine && m_spine->GetSequenceIndex() < m_spine->getzongzhen() - 1)
        return;
    // Unscheduling under the same key makes this a one-time step; otherwise every later tick would
    // open another dialog.
    unschedule(kCheckKey);
    if (m_spine)
        m_spine->SetAction("fail_standby", false, false);
    drawCCSFailedIU();
}

void GameFaild::drawCCSFailedIU()
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    m_layout = QD_openDialogLayout(this, "UIStudio/fail.json", "fail.json", "fail_appear", 2);
    // The shift grows with the window's width beyond 960: none at 960, about 187 at 1280.
    m_layout.group->setPositionX((win.width / 960.f - 1.f) * 560.f);
    zge::UIWidget* root = m_layout.root;
    if (!root)
        return;
    if (zge::UIWidget* restart = root->seekWidgetByName("fail_restart"))
        restart->setVisible(false);
    if (auto* back = dynamic_cast<zge::UIButton*>(root->seekWidgetByName("fail_back"))) {
        back->setTitleText("     " + ReadString::getInstance()->parse("MENU_btn2"));
        back->setTitleFontName("reisereise.ttf");
        back->setTitleFontSize(32);
        back->setTitleColor(zge::Color3B(255, 255, 255));
        back->addTouchEventListener(this, &GameFaild::failedReturnButton);
    }
}

void GameFaild::failedReturnButton(zge::Ref* sender, zge::UITouchEventType type)
{
    auto* button = dynamic_cast<zge::UIButton*>(sender);
    if (type == zge::UI_TOUCH_PRESSED && button) {
        button->setColor(zge::Color3B(128, 128, 128));
        button->setTitleColor(zge::Color3B(128, 128, 128));
    } else if (type == zge::UI_TOUCH_CANCELLED && button) {
        button->setColor(zge::Color3B(255, 255, 255));
        button->setTitleColor(zge::Color3B(255, 255, 255));
    } else if (type == zge::UI_TOUCH_RELEASED) {
        if (button) {
            button->setColor(zge::Color3B(255, 255, 255));
            button->setTitleColor(zge::Color3B(255, 255, 255));
        }
        // The release colours are restored first, but a second release stops here, so the teardown
        // cannot run twice.
        if (m_choice)
            return;
        m_choice = 1;
        returnGameSelectGateInit();
    }
}

void GameFaild::returnGameSelectGateInit()
{
    gameAllAnimateResume();
    unscheduleAllCallbacks();
    QD_closeDialogLayout(m_layout);
    // Emptying the pop-up layer may drop the last outside reference to this layer, so it holds one
    // of its own until the screen change is done. The release must stay last, since the object may
    // be destroyed by it.
    retain();
    removeAllChildren();
    if (gameScene && gameScene->getPopupLayer())
        gameScene->getPopupLayer()->removeAllChildren();
    // The pause flag is global and outlives this layer; left set, it would keep enemies from
    // walking in the next battle.
    isGamePause = false;
    mainGameSceneIndex = 0;
    ui_change(MQD_UI_SELECT_GATE);
    release();
}
