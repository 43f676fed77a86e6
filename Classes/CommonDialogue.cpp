/*
 * Shows a pop-up made of a coloured backing layer, a spine frame when one could be created, and a
 * touch group holding the layout root. create() builds the parts and starts the appear action;
 * hideCommonDlg() starts the disappear action, and the scheduled hideCheck() takes the parts down
 * once kSettleMs has passed. Both phases time themselves with m_startTime and m_checkTime, so each
 * sets them before scheduling its check.
 */
#include "CommonDialogue.h"

#include "TimeTools.h"

#include "zge/Director.h"

namespace {

const std::string kStandbyKey = "CommonDialogue::standbyCheck";
const std::string kHideKey = "CommonDialogue::hideCheck";

} // namespace

CommonDialogue* CommonDialogue::create(zge::UIWidget** root, const std::string& layoutFile,
                                       const std::string& actionFile, const std::string& appearAction,
                                       const std::string& disappearAction, float x, float y)
{
    auto* dialog = new CommonDialogue();
    if (!dialog->init() || !dialog->initDialogue(layoutFile, actionFile, appearAction, disappearAction, x, y)) {
        // Gives back the reference held since new; on success autorelease() does so later, so the
        // caller must attach the dialog to keep it.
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
    // At 1440 x 800 the shifts are 0.5 x 560 = 280 and 0.25 x 332 = 83; a width below 960 shifts
    // left, while a height below 640 shifts nothing.
    const float shiftX = (win.width / 960.f - 1.f) * 560.f;
    const float shiftY = win.height > 640.f ? (win.height / 640.f - 1.f) * 332.f : 0.f;

    m_dim = ZD_LayerColor::create(kDimLayerColor);
    m_dim->setPosition(x, y);
    addChild(m_dim, 0);

    m_skeleton = BoneSprite::CreateSpriteSpine("uiSpine/dialogScene.json", "uiSpine/dialogScene.atlas", 0, 0);
    if (m_skeleton) {
        m_skeleton->SetAction("dialog_appear", true, false);
        m_skeleton->SetDelay(1000);
        m_skeleton->setPosition(win.width / 2 + x + shiftX, win.height / 2 + y);
        addChild(m_skeleton, 0);
        // Scheduled only with a skeleton, which is why standbyCheck() uses m_skeleton without a
        // null test.
        schedule([this](float dt) { standbyCheck(dt); }, kStandbyKey);
    }

    m_root = zge::UILayoutReader::widgetFromJsonFile(layoutFile);
    m_group = zge::UITouchGroup::create();
    m_group->addWidget(m_root);
    zge::UIActionManager::instance().playActionByName(actionFile, appearAction);
    addChild(m_group, 1);
    m_group->setPosition(x + shiftX, y + shiftY);
    return true;
}

void CommonDialogue::standbyCheck(float)
{
    m_checkTime = millisecondNow();
    if (elapsedMs(m_checkTime, m_startTime) < kSettleMs)
        return;
    m_skeleton->SetAction("dialog_standby", false, false);
    // Raised above the group at z 1 until hiding puts it back to 0.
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
    m_group->removeWidget(m_root);
    removeChild(m_group);
    m_dim = nullptr;
    m_skeleton = nullptr;
    m_group = nullptr;
    m_root = nullptr;
    // Comes last, because losing the parent may destroy this object.
    removeFromParent();
}
