#ifndef ZOMBIE_COMMONDIALOGUE_H
#define ZOMBIE_COMMONDIALOGUE_H

// CommonDialogue: a pop-up built from a UI layout over a dim layer, with the shared dialog frame
// animation. The caller adds it to its layer, finds the layout's widgets by name in the root it gets
// back and attaches its handlers; hideCommonDlg() plays the disappear action and the dialog removes
// itself 501 ms later. A caller that keeps a pointer to it clears that pointer when it hides it.

#include "present/BoneSprite.h"
#include "ui/ZD_LayerColor.h"
#include "Tools/DialogLayout.h"

#include "zge/Layer.h"
#include "zge/UIWidgets.h"

#include <cstdint>
#include <string>

class CommonDialogue : public zge::Layer {
public:
    /// Milliseconds from the show (or the hide) until the frame stands by (or everything goes).
    static constexpr int32_t kSettleMs = 501;

    /// The dialog at offset (x, y); `root` receives the layout's root widget.
    static CommonDialogue* create(zge::UIWidget** root, const std::string& layoutFile, const std::string& actionFile,
                                  const std::string& appearAction, const std::string& disappearAction, float x, float y);
    const char* kindName() const override { return "CommonDialogue"; }

    void hideCommonDlg();
    bool isHiding() const { return m_hiding; }

    zge::UIWidget* getRootWidget() const { return m_layout.root; }
    zge::UITouchGroup* getTouchGroup() const { return m_layout.group; }
    BoneSprite* getFrameAnimation() const { return m_skeleton; }
    ZD_LayerColor* getDimLayer() const { return m_dim; }

private:
    template <class D, class... Args>
    friend D* QD_createDialog(zge::UIWidget** root, const Args&... args);
    bool initDialogue(const std::string& layoutFile, const std::string& actionFile, const std::string& appearAction,
                      const std::string& disappearAction, float x, float y);
    void standbyCheck(float dt);
    void hideCheck(float dt);

    std::string m_layoutFile, m_actionFile, m_appearAction, m_disappearAction;
    // Children of this dialog, so plain pointers.
    ZD_LayerColor* m_dim = nullptr;
    BoneSprite* m_skeleton = nullptr;
    DialogLayout m_layout;
    int32_t m_startTime = 0; // shown, or hide started
    int32_t m_checkTime = 0; // latest check
    bool m_hiding = false;
};

#endif
