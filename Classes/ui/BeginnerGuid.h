#ifndef ZOMBIE_BEGINNERGUID_H
#define ZOMBIE_BEGINNERGUID_H

// BeginnerGuid: the tutorial overlay. It darkens the whole window except a cut-out in the shape of a
// sprite frame, points at it with the finger and shows one guide text. A tap inside the cut-out removes
// the overlay and goes on to the control below in the same tap; every other tap is swallowed.
// Callers add it to their scene at z kBeginnerGuideZ with kTutorialOverlayTag; it is used once.

#include "present/BoneSprite.h"
#include "ui/LayerTags.h"

#include "zge/ClippingNode.h"
#include "zge/Layer.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

constexpr int kBeginnerGuideZ = 2000;

class BeginnerGuid : public zge::Layer {
public:
    /// `rect`: the cut-out's centre (x, and y from the top of the window) in its origin and its size;
    /// `picture`: the stencil frame, scaled by (scaleX, scaleY) and centred on the cut-out; `placement`
    /// 0 puts the text panel at the top, 1 lower down; the text is the key "guide_" + `textIndex`.
    static BeginnerGuid* create(const char* picture, const zge::Rect& rect, int placement, int textIndex,
                                float fingerX, float scaleX, float scaleY);
    const char* kindName() const override { return "BeginnerGuid"; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;

    const zge::Rect& getCutOut() const { return m_rect; }
    /// The guide text's number ("guide_" + it): which control the overlay asks for.
    int textIndex() const { return m_textIndex; }
    zge::ClippingNode* getClippingNode() const { return m_clip; }
    zge::Sprite* getStencil() const { return m_stencil; }
    BoneSprite* getFinger() const { return m_finger; }
    zge::UITouchGroup* getTextGroup() const { return m_group; }
    zge::UIWidget* getTextRoot() const { return m_root; }

private:
    void keepFingerInside();
    bool initGuide(const char* picture, const zge::Rect& rect, int placement, int textIndex, float fingerX,
                   float scaleX, float scaleY);

    zge::Rect m_rect;
    int m_textIndex = -1;
    zge::Size m_visible;
    // Children of the overlay.
    zge::ClippingNode* m_clip = nullptr;
    zge::Sprite* m_stencil = nullptr;
    BoneSprite* m_finger = nullptr;
    zge::UITouchGroup* m_group = nullptr;
    zge::UIWidget* m_root = nullptr;
};

#endif
