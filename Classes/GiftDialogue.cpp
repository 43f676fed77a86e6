/*
 * Shows a pop-up with a coloured backing layer and a touch group holding the layout root, both
 * added by create(). hideGiftDlg() only starts the disappear action and a timer; the layer and the
 * group stay until hideCheck(), polled by the scheduler, finds kHideMs elapsed and detaches them
 * and then the dialog itself.
 */
#include "GiftDialogue.h"

#include "TimeTools.h"

#include "zge/Director.h"

namespace {
const std::string kHideKey = "GiftDialogue::hideCheck";
}

GiftDialogue* GiftDialogue::create(zge::UIWidget** root, const std::string& layoutFile, const std::string& actionFile,
                                   const std::string& appearAction, const std::string& disappearAction)
{
    auto* dialog = new GiftDialogue();
    if (!dialog->init() || !dialog->initDialogue(layoutFile, actionFile, appearAction, disappearAction)) {
        dialog->release();
        if (root)
            *root = nullptr;
        return nullptr;
    }
    dialog->autorelease();
    if (root)
        *root = dialog->m_root;
    return dialog;
}

bool GiftDialogue::initDialogue(const std::string& layoutFile, const std::string& actionFile,
                                const std::string& appearAction, const std::string& disappearAction)
{
    m_layoutFile = layoutFile;
    m_actionFile = actionFile;
    m_appearAction = appearAction;
    m_disappearAction = disappearAction;
    m_startTime = m_checkTime = millisecondNow();

    const zge::Size win = zge::Director::getInstance()->getWinSize();
    m_dim = ZD_LayerColor::create(kDimLayerColor);
    addChild(m_dim, 0);

    m_root = zge::UILayoutReader::widgetFromJsonFile(layoutFile);
    m_group = zge::UITouchGroup::create();
    m_group->addWidget(m_root);
    zge::UIActionManager::instance().playActionByName(actionFile, appearAction);
    addChild(m_group, 1);
    // At a width of 720 x is -0.25 x 560 = -140; y stays 0 up to a height of 640 and is 33.2 at
    // 704.
    m_group->setPosition((win.width / 960.f - 1.f) * 560.f,
                         win.height > 640.f ? (win.height / 640.f - 1.f) * 332.f : 0.f);
    return true;
}

void GiftDialogue::hideGiftDlg()
{
    zge::UIActionManager::instance().playActionByName(m_actionFile, m_disappearAction);
    m_hiding = true;
    // Restarts the clock set in initDialogue(), so kHideMs counts from the hide and not from the
    // opening.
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
    m_group->removeWidget(m_root);
    removeChild(m_group);
    m_dim = nullptr;
    m_group = nullptr;
    m_root = nullptr;
    // Last, since it may drop the final reference to this dialog.
    removeFromParent();
}
