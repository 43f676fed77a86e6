#ifndef ZOMBIE_DIALOGLAYOUT_H
#define ZOMBIE_DIALOGLAYOUT_H

// The layout half of the shared dialogs: a UI layout shown in a touch group with its appear action,
// and the shift full-screen pop-ups get on windows larger than the design size.

#include "zge/UIWidgets.h"

#include <string>

struct DialogLayout {
    zge::UITouchGroup* group = nullptr; // child of the host
    zge::UIWidget* root = nullptr;      // hosted by the group
};

/// Loads `layoutFile` into a new touch group, plays (actionFile, appearAction) and adds the group to
/// `host` at `z`.
DialogLayout QD_openDialogLayout(zge::Node* host, const std::string& layoutFile, const std::string& actionFile,
                                 const std::string& appearAction, int z);
/// Takes the root out of its group and the group off its parent; the layout is empty afterwards.
void QD_closeDialogLayout(DialogLayout& layout);

/// ((W / 960 - 1) x 560, (H / 640 - 1) x 332), the y term only when H > 640.
zge::Vec2 QD_popupShift();

/// The create() of a dialog class D: init(), then D's initDialogue(args...); the root of its layout
/// through `root` (null on failure).
template <class D, class... Args>
D* QD_createDialog(zge::UIWidget** root, const Args&... args)
{
    D* dialog = new D();
    if (!dialog->init() || !dialog->initDialogue(args...)) {
        dialog->release();
        if (root)
            *root = nullptr;
        return nullptr;
    }
    dialog->autorelease();
    if (root)
        *root = dialog->getRootWidget();
    return dialog;
}

#endif
