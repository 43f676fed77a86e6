/*
 * Declares a dialog layer that is opened through create() and closed by a timed hide, keeping its
 * layout, action names and timestamps for the time between.
 */
#ifndef ZOMBIE_GIFTDIALOGUE_H
#define ZOMBIE_GIFTDIALOGUE_H

// GiftDialogue: like CommonDialogue, without the frame animation (the daily gift). hideGiftDlg() plays
// the disappear action and the dialog removes itself 601 ms later.

#include "ui/ZD_LayerColor.h"
#include "Tools/DialogLayout.h"

#include "zge/Layer.h"
#include "zge/UIWidgets.h"

#include <cstdint>
#include <string>

class GiftDialogue : public zge::Layer {
public:
    // The check lets go at the first tick with at least this many milliseconds elapsed.
    static constexpr int32_t kHideMs = 601;

    static GiftDialogue* create(zge::UIWidget** root, const std::string& layoutFile, const std::string& actionFile,
                                const std::string& appearAction, const std::string& disappearAction);
    const char* kindName() const override { return "GiftDialogue"; }

    void hideGiftDlg();
    bool isHiding() const { return m_hiding; }
    zge::UIWidget* getRootWidget() const { return m_layout.root; }
    zge::UITouchGroup* getTouchGroup() const { return m_layout.group; }

private:
    // Gives the factory behind create() access to the private initDialogue().
    template <class D, class... Args>
    friend D* QD_createDialog(zge::UIWidget** root, const Args&... args);
    bool initDialogue(const std::string& layoutFile, const std::string& actionFile, const std::string& appearAction,
                      const std::string& disappearAction);
    void hideCheck(float dt);

    // Kept after opening because hideGiftDlg() needs the action file and the disappear action's
    // name.
    std::string m_layoutFile, m_actionFile, m_appearAction, m_disappearAction;
    // A child of this layer; set to null once hideCheck() has removed it.
    ZD_LayerColor* m_dim = nullptr;
    DialogLayout m_layout;
    int32_t m_startTime = 0;
    int32_t m_checkTime = 0;
    // Set by hideGiftDlg() and not cleared again.
    bool m_hiding = false;
};

#endif
