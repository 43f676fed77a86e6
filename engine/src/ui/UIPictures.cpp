// Widget pictures and texts through the sprite, label and progress-timer nodes.
#include "UIPictures.h"

#include "zge/Label.h"
#include "zge/ProgressTimer.h"
#include "zge/Sprite.h"
#include "zge/SpriteFrame.h"

namespace zge::uidetail {

namespace {

// An empty name means that no picture is wanted and gives null, unlike a name that cannot be
// found.
Sprite* makeSprite(const std::string& name, UITextureType type)
{
    if (name.empty())
        return nullptr;
    // A missing picture gives an empty sprite (logged by the sprite), which keeps the widget usable.
    Sprite* s = type == UITextureType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (s)
        s->setAntiAliasTexParameters();
    return s;
}

TextHAlignment hAlign(UIHAlign a)
{
    switch (a) {
    case UIHAlign::Left: return TextHAlignment::Left;
    case UIHAlign::Center: return TextHAlignment::Center;
    case UIHAlign::Right: return TextHAlignment::Right;
    }
    return TextHAlignment::Left;
}

TextVAlignment vAlign(UIVAlign a)
{
    switch (a) {
    case UIVAlign::Top: return TextVAlignment::Top;
    case UIVAlign::Center: return TextVAlignment::Center;
    case UIVAlign::Bottom: return TextVAlignment::Bottom;
    }
    return TextVAlignment::Top;
}

} // namespace

Node* createPicture(const std::string& name, UITextureType type)
{
    Sprite* s = makeSprite(name, type);
    if (s) {
        // The bottom-left corner sits on the parent's origin, so a picture scaled to the widget's
        // size covers it exactly.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(Vec2(0, 0));
    }
    return s;
}

void fitPicture(Node* picture, const Size& size)
{
    if (!picture)
        return;
    // The scale is worked out from the content size, which for a bar is that of the sprite inside
    // the timer. A 100x50 picture fitted to 200x50 gets the scale (2, 1).
    Size own = picture->getContentSize();
    if (auto* timer = dynamic_cast<ProgressTimer*>(picture))
        if (timer->getSprite())
            own = timer->getSprite()->getContentSize();
    // An empty size on either side leaves the picture as it is, which also avoids dividing by
    // zero.
    if (own.width <= 0 || own.height <= 0 || size.width <= 0 || size.height <= 0)
        return;
    picture->setScale(size.width / own.width, size.height / own.height);
    // A bar is placed by its centre, as in createBar, while plain pictures stay at the origin.
    if (dynamic_cast<ProgressTimer*>(picture))
        picture->setPosition(Vec2(size.width / 2, size.height / 2));
}

Node* createText(const std::string& text, const std::string& font, float fontSize, const Size& box, UIHAlign h,
                 UIVAlign v, const Color3B& colour)
{
    Label* l = Label::create(text, font, fontSize, box, hAlign(h), vAlign(v));
    if (!l)
        return nullptr;
    l->setAnchorPoint(Vec2(0, 0));
    l->setColor(colour);
    return l;
}

Node* createBar(const std::string& name, UITextureType type)
{
    Sprite* s = makeSprite(name, type);
    if (!s)
        return nullptr;
    ProgressTimer* bar = ProgressTimer::create(s);
    bar->setType(ProgressTimer::Type::Bar);
    // The bar changes along x only, and a midpoint at x = 0 makes it grow from the left edge.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(100);
    bar->setPosition(Vec2(bar->getContentSize().width / 2, bar->getContentSize().height / 2));
    return bar;
}

// Nodes other than progress timers, null included, are ignored. Moving the midpoint to x = 1 makes
// the bar fill from the right.
void setBarPercent(Node* bar, int percent, bool fromRight)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(bar)) {
        timer->setMidpoint(Vec2(fromRight ? 1.f : 0.f, 0));
        timer->setPercentage(static_cast<float>(percent));
    }
}

} // namespace zge::uidetail
