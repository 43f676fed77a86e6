/*
 * Runs a dialog through two timed phases that share one start time. Showing puts the dim layer and
 * the frame at z 0 with the layout at z 1, then standbyCheck waits for the appear action to
 * settle. Hiding restarts the clock and plays the disappear actions, after which hideCheck takes
 * down the children and, last, the dialog itself.
 */
#include "ui/CommonDialogue.h"

#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"

namespace {

const std::string kStandbyKey = "CommonDialogue::standbyCheck";
const std::string kHideKey = "CommonDialogue::hideCheck";

} // namespace

CommonDialogue* CommonDialogue::create(zge::UIWidget** root, const std::string& layoutFile,
                                       const std::string& actionFile, const std::string& appearAction,
                                       const std::string& disappearAction, float x, float y)
{
    return QD_createDialog<CommonDialogue>(root, layoutFile, actionFile, appearAction, disappearAction, x, y);
}

bool CommonDialogue::initDialogue(const std::string& layoutFile, const std::string& actionFile,
                                  const std::string& appearAction, const std::string& disappearAction, float x,
                                  float y)
{
    m_layoutFile = layoutFile;
    m_actionFile = actionFile;
    m_appearAction = appearAction;
    m_disappearAction = disappearAction;
    m_startTime = m_checkTime = millisecondNow();

    const zge::Size win = zge::Director::getInstance()->getWinSize();
    const zge::Vec2 shift = QD_popupShift();

    m_dim = ZD_LayerColor::create(kDimLayerColor);
    m_dim->setPosition(x, y);
    addChild(m_dim, 0);

    m_skeleton = BoneSprite::CreateSpriteSpine("uiSpine/dialogScene.json", "uiSpine/dialogScene.atlas", 0, 0);
    if (m_skeleton) {
        m_skeleton->SetAction("dialog_appear", true, false);
        m_skeleton->SetDelay(1000);
        m_skeleton->setPosition(win.width / 2 + x + shift.x, win.height / 2 + y);
        addChild(m_skeleton, 0);
        schedule([this](float dt) { standbyCheck(dt); }, kStandbyKey);
    }

    m_layout = QD_openDialogLayout(this, layoutFile, actionFile, appearAction, 1);
    m_layout.group->setPosition(x + shift.x, y + shift.y);
    return true;
}

void CommonDialogue::standbyCheck(float)
{
    m_checkTime = millisecondNow();
    // Polled by the timer, so the switch comes on the first check at 501 ms or later; 500 ms still
    // waits.
    if (elapsedMs(m_checkTime, m_startTime) < kSettleMs)
        return;
    m_skeleton->SetAction("dialog_standby", false, false);
    // The frame moves behind the layout while it appears and stands in front of it, at z 2 over z
    // 1, once settled.
    reorderChild(m_skeleton, 2);
    unschedule(kStandbyKey);
}

void CommonDialogue::hideCommonDlg()
{
    // A dialog hidden before its frame stood by must not be switched to standby while it goes.
    unschedule(kStandbyKey);
    zge::UIActionManager::instance().playActionByName(m_actionFile, m_disappearAction);
    if (m_skeleton) {
        m_skeleton->SetAction("dialog_disappear", true, false);
        reorderChild(m_skeleton, 0);
    }
    m_hiding = true;
    // The start time now counts from the hide. Another call while hiding sets it again and so puts
    // off the removal.
    m_startTime = m_checkTime = millisecondNow();
    schedule([this](float dt) { hideCheck(dt); }, kHideKey);
}

void CommonDialogue::hideCheck(float)
{
    m_checkTime = millisecondNow();
    if (elapsedMs(m_checkTime, m_startTime) < kSettleMs)
        return;
    unschedule(kHideKey);
    removeChild(m_dim);
    if (m_skeleton)
        removeChild(m_skeleton);
    QD_closeDialogLayout(m_layout);
    // The removed children may be gone by now, so their pointers are cleared. Leaving the parent
    // comes last because it can destroy this dialog, and no member may be touched after it.
    m_dim = nullptr;
    m_skeleton = nullptr;
    removeFromParent();
}
