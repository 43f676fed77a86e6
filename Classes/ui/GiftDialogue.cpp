/*
 * Shows a layout over a dimming layer, and on hideGiftDlg() plays the disappear action while a
 * timer waits for kHideMs to pass before taking everything down.
 */
#include "ui/GiftDialogue.h"

#include "ZombileTools/TimeTools.h"


namespace {
const std::string kHideKey = "GiftDialogue::hideCheck";
}

GiftDialogue* GiftDialogue::create(zge::UIWidget** root, const std::string& layoutFile, const std::string& actionFile,
                                   const std::string& appearAction, const std::string& disappearAction)
{
    return QD_createDialog<GiftDialogue>(root, layoutFile, actionFile, appearAction, disappearAction);
}

bool GiftDialogue::initDialogue(const std::string& layoutFile, const std::string& actionFile,
                                const std::string& appearAction, const std::string& disappearAction)
{
    m_layoutFile = layoutFile;
    m_actionFile = actionFile;
    m_appearAction = appearAction;
    m_disappearAction = disappearAction;
    m_startTime = m_checkTime = millisecondNow();

    m_dim = ZD_LayerColor::create(kDimLayerColor);
    addChild(m_dim, 0);
    // At z 1 the layout lies above the dimming layer at 0.
    m_layout = QD_openDialogLayout(this, layoutFile, actionFile, appearAction, 1);
    m_layout.group->setPosition(QD_popupShift());
    return true;
}

void GiftDialogue::hideGiftDlg()
{
    zge::UIActionManager::instance().playActionByName(m_actionFile, m_disappearAction);
    m_hiding = true;
    // The start time is taken again here, so the wait counts from the hide request and not from
    // the opening.
    m_startTime = m_checkTime = millisecondNow();
    schedule([this](float dt) { hideCheck(dt); }, kHideKey);
}

void GiftDialogue::hideCheck(float)
{
    m_checkTime = millisecondNow();
    if (elapsedMs(m_checkTime, m_startTime) < kHideMs)
        return;
    unschedule(kHideKey);
    removeChild(m_dim);
    QD_closeDialogLayout(m_layout);
    m_dim = nullptr;
    // This comes last because leaving the parent may destroy the dialog; no member may be touched
    // afterwards.
    removeFromParent();
}
