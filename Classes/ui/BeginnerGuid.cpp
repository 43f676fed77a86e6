/*
 * Builds a one-use overlay from a dim colour clipped around a hole, a finger and a text panel. The
 * hole and the finger are given from the top of the window, so their y is turned over with the
 * visible height before it reaches a node. The rectangle itself is kept unturned for onTouchBegan,
 * which compares it with view points and decides whether a tap ends the overlay.
 */
#include "ui/BeginnerGuid.h"

#include "Tools/DialogLayout.h"
#include "data/ReadString.h"

#include "zge/Director.h"
#include "zge/SkeletonAnimation.h"

#include <string>

BeginnerGuid* BeginnerGuid::create(const char* picture, const zge::Rect& rect, int placement, int textIndex,
                                   float fingerX, float scaleX, float scaleY)
{
    auto* guide = new BeginnerGuid();
    if (!guide->init() || !guide->initGuide(picture, rect, placement, textIndex, fingerX, scaleX, scaleY)) {
        guide->release();
        return nullptr;
    }
    guide->autorelease();
    return guide;
}

bool BeginnerGuid::initGuide(const char* picture, const zge::Rect& rect, int placement, int textIndex,
                             float fingerX, float scaleX, float scaleY)
{
    m_rect = rect;
    m_textIndex = textIndex;
    m_visible = zge::Director::getInstance()->getVisibleSize();

    m_stencil = zge::Sprite::createWithSpriteFrameName(picture ? picture : "");
    m_stencil->setPosition(rect.origin.x, m_visible.height - rect.origin.y);
    m_stencil->setScale(scaleX, scaleY);
    m_clip = zge::ClippingNode::create(m_stencil);
    // Inverted, the clip draws the dim colour everywhere but on the stencil; threshold 0 leaves
    // the picture's transparent pixels dark, so the hole has its shape.
    m_clip->setInverted(true);
    m_clip->setAlphaThreshold(0);
    m_clip->addChild(zge::LayerColor::create(zge::Color4B(0, 0, 0, 150)));
    addChild(m_clip);

    m_finger = BoneSprite::CreateSpriteSpine("uiSpine/finger.json", "uiSpine/finger.atlas", 0, 0);
    if (m_finger) {
        m_finger->SetAction("finger", false, false);
        m_finger->SetDelay(1000);
        // The finger points a third of the hole's height below its centre: centre 500 and height
        // 90 in a 640 high window give y 110.
        m_finger->setPosition(fingerX, m_visible.height - (rect.origin.y + rect.size.height / 3));
        keepFingerInside();
        addChild(m_finger);
    }

    const DialogLayout layout = QD_openDialogLayout(this, "UIStudio/teach.json", "teach.json", "teach_appear", 0);
    m_group = layout.group;
    m_root = layout.root;
    m_group->setPositionX(QD_popupShift().x);
    // A 640 high window puts the panel at y 100 for placement 0; a value other than 0 or 1 keeps
    // the y the layout was opened with.
    if (placement == 0)
        m_group->setPositionY(m_visible.height - 540.f);
    else if (placement == 1)
        m_group->setPositionY(-200.f);
    if (auto* label = dynamic_cast<zge::UILabel*>(m_root->seekWidgetByName("label"))) {
        const std::string key = "guide_" + std::to_string(textIndex);
        label->setText(ReadString::getInstance()->parse(key));
        label->setFontName("reisereise.ttf");
        label->setFontSize(18);
        label->setTextHorizontalAlignment(zge::UIHAlign::Left);
        label->ignoreContentAdaptWithSize(false);
        label->setSizePercent(zge::Vec2(0.5f, 0.4f));
    }

    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void BeginnerGuid::keepFingerInside()
{
    // Near a window edge (the attack button sits in a corner) the hand would tap partly off screen:
    // the whole of its animation is moved inside, the pointing spot as close to the control as fits.
    zge::SkeletonAnimation* hand = m_finger->spineNode();
    if (!hand)
        return;
    // Collects the area covered by 61 poses, about two seconds of animation. The first box that
    // isn't empty replaces `reach`, since a union with the initial empty rectangle could pull in
    // the origin.
    zge::Rect reach;
    bool any = false;
    const float step = 1.f / 30.f;
    for (int i = 0; i <= 60; ++i) {
        const zge::Rect r = hand->poseBounds();
        if (r.size.width > 0 || r.size.height > 0) {
            reach = any ? reach.unionWith(r) : r;
            any = true;
        }
        hand->update(step);
    }
    // Sampling has moved the animation on, so it is started again from its first pose.
    hand->setAnimation(0, "finger", true);
    if (!any)
        return;
    const zge::Rect box = (m_finger->getNodeToParentTransform() * hand->getNodeToParentTransform()).apply(reach);
    zge::Vec2 shift;
    // The left and bottom edges win when the animation is larger than the window. A box from 900
    // to 1000 in a 960 wide window shifts by -40.
    if (box.getMinX() < 0)
        shift.x = -box.getMinX();
    else if (box.getMaxX() > m_visible.width)
        shift.x = m_visible.width - box.getMaxX();
    if (box.getMinY() < 0)
        shift.y = -box.getMinY();
    else if (box.getMaxY() > m_visible.height)
        shift.y = m_visible.height - box.getMaxY();
    m_finger->setPosition(m_finger->getPositionX() + shift.x, m_finger->getPositionY() + shift.y);
}

void BeginnerGuid::registerWithTouchDispatcher()
{
    zge::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

bool BeginnerGuid::onTouchBegan(zge::Touch* touch, zge::TouchEvent*)
{
    // The cut-out is given from the top of the window, as the touch's view point is.
    const zge::Vec2 p = touch->getLocationInView();
    // The origin holds the centre, hence the half sizes: centre (100, 200) and size 60 x 40 accept
    // x 70 to 130 and y 180 to 220.
    const zge::Rect hole(m_rect.origin.x - m_rect.size.width / 2, m_rect.origin.y - m_rect.size.height / 2,
                         m_rect.size.width, m_rect.size.height);
    if (hole.containsPoint(p)) {
        removeFromParent();
        return false;
    }
    return true;
}
