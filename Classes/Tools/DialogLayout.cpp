/*
 * Opens and closes a layout without a dialog class: the caller holds the DialogLayout returned by
 * the open call and passes it back to close.
 */
#include "Tools/DialogLayout.h"

#include "zge/Director.h"

DialogLayout QD_openDialogLayout(zge::Node* host, const std::string& layoutFile, const std::string& actionFile,
                                 const std::string& appearAction, int z)
{
    DialogLayout layout;
    layout.root = zge::UILayoutReader::widgetFromJsonFile(layoutFile);
    layout.group = zge::UITouchGroup::create();
    layout.group->addWidget(layout.root);
    zge::UIActionManager::instance().playActionByName(actionFile, appearAction);
    if (host)
        host->addChild(layout.group, z);
    return layout;
}

void QD_closeDialogLayout(DialogLayout& layout)
{
    if (layout.group && layout.root)
        layout.group->removeWidget(layout.root);
    // A layout opened with a null host may have no parent.
    if (layout.group && layout.group->getParent())
        layout.group->removeFromParent();
    layout = DialogLayout();
}

zge::Vec2 QD_popupShift()
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    // At 1200 x 768 this gives 0.25 x 560 = 140 and 0.2 x 332 = 66.4.
    return zge::Vec2((win.width / 960.f - 1.f) * 560.f, win.height > 640.f ? (win.height / 640.f - 1.f) * 332.f : 0.f);
}
