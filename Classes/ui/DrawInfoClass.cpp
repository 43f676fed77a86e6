/*
 * Draws pictures, buttons, labels, numbers and skeleton figures for the screens, each helper
 * making a node, placing it, adding it to the parent and handing it back through an optional
 * `out`. Most positions come in from the top of the window and are turned over with winHeight();
 * the skeleton helper and labels marked absolute take y from the bottom. The buttons share one
 * fallback for missing pictures, and both number functions go through drawDigits, which gets its
 * text from digitsToDraw.
 */
#include "ui/DrawInfoClass.h"

#include "present/BoneSprite.h"

#include "zge/Director.h"
#include "zge/Log.h"
#include "zge/SpriteFrame.h"

#include <cmath>
#include <cstdio>

namespace {

float winHeight() { return zge::Director::getInstance()->getWinSize().height; }

bool hasFrame(const char* name)
{
    return name && *name && zge::SpriteFrameCache::instance().findSpriteFrame(name) != nullptr;
}

// Without a parent the child stays unattached and can be reached only through the caller's `out`.
void addTo(zge::Node* parent, zge::Node* child, int z)
{
    if (parent && child)
        parent->addChild(child, z);
}

// Cuts each digit from a strip of equal cells, 0 to 9 from the left, and returns the width drawn,
// or -1 with `out` untouched if the value has no drawable text. `out` is an array with room for
// every digit, up to 10; entries past the last digit keep their old values.
int drawDigits(zge::Node* parent, zge::Sprite** out, long long value, const char* stripFile, float x, float y,
               int cellW, int cellH, int gap, int z, int minDigits, bool centred)
{
    const std::string digits = DrawInfoClass::digitsToDraw(value, minDigits);
    if (digits.empty()) {
        zge::logDebug("draw_num_with_gap: %lld cannot be drawn with at most 10 digits", value);
        return -1;
    }
    // The gap is trimmed from every cell. With cellW 20 and gap 4 the step is 16, digit 3 is cut
    // from x 62, and the value 120 returns 48.
    const int step = cellW - gap;
    const float top = winHeight() - y;
    for (size_t k = 0; k < digits.size(); ++k) {
        const int d = digits[k] - '0';
        const zge::Rect cell(static_cast<float>(gap / 2 + cellW * d), 0, static_cast<float>(step),
                             static_cast<float>(cellH));
        zge::Sprite* s = zge::Sprite::create(stripFile ? stripFile : "", cell);
        s->setAntiAliasTexParameters();
        // Centring is vertical only: x is the left edge of the number in both cases.
        s->setAnchorPoint(centred ? zge::Vec2(0, 0.5f) : zge::Vec2(0, 1));
        s->setPosition(x + static_cast<float>(step * static_cast<int>(k)), top);
        addTo(parent, s, z);
        if (out)
            out[k] = s;
    }
    return step * static_cast<int>(digits.size());
}

} // namespace

// Gives the named picture if its frame is loaded, else the fallback in the missing-picture tint.
// The result is null only when the frame is missing and there is no fallback.
zge::Sprite* QD_pictureOrTinted(const char* name, const char* fallback)
{
    if (hasFrame(name))
        return zge::Sprite::createWithSpriteFrameName(name);
    if (!fallback)
        return nullptr;
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(fallback);
    s->setColor(kMissingPictureTint);
    return s;
}

// Pads with zeros up to `minDigits`: 42 with 5 gives "00042". Negative values and texts longer
// than 10 characters give an empty string, which drawDigits takes as a failure.
std::string DrawInfoClass::digitsToDraw(long long value, int minDigits)
{
    if (value < 0)
        return "";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", minDigits, value);
    std::string digits(buffer);
    return digits.size() > 10 ? "" : digits;
}

void DrawInfoClass::drawSpriteCenter(zge::Node* parent, zge::Sprite** out, const char* frameName, float x, float y,
                                     int z, bool flipX, bool flipY)
{
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(frameName ? frameName : "");
    s->setAntiAliasTexParameters();
    s->setPosition(x, winHeight() - y);
    s->setFlipX(flipX);
    s->setFlipY(flipY);
    addTo(parent, s, z);
    if (out)
        *out = s;
}

void DrawInfoClass::drawButtomLayerCenter(zge::Node* parent, zge::Menu** out, const char* normal, const char* selected,
                                          float x, float y, int z, int tag, zge::MenuCallback handler,
                                          const char* disabled, bool mirrorX, bool mirrorY)
{
    zge::Sprite* pictures[3] = {zge::Sprite::createWithSpriteFrameName(normal ? normal : ""),
                                QD_pictureOrTinted(selected, normal), QD_pictureOrTinted(disabled, normal)};
    // Mirrored in place: the pictures keep the item's box, so the touch area stays where it is drawn.
    for (zge::Sprite* p : pictures) {
        // A state without its own picture is null when `normal` is null too, as there is nothing
        // to tint.
        if (!p)
            continue;
        p->setFlipX(mirrorX);
        p->setFlipY(mirrorY);
    }
    zge::MenuItemSprite* item = zge::MenuItemSprite::create(pictures[0], pictures[1], pictures[2], std::move(handler));
    item->setPosition(x, winHeight() - y);
    zge::Menu* menu = zge::Menu::createWithItem(item);
    // With the menu at the origin, the item's position counts from the parent's corner.
    menu->setPosition(0, 0);
    if (parent)
        parent->addChild(menu, z, tag);
    if (out)
        *out = menu;
}

void DrawInfoClass::drawMenuGroupCenter(zge::Node* parent, zge::Menu** outMenu, zge::MenuItemSprite** outItem,
                                        const char* normal, const char* selected, float x, float y, int z, int tag,
                                        zge::MenuCallback handler, bool mirror)
{
    zge::Sprite* normalPic = zge::Sprite::createWithSpriteFrameName(normal ? normal : "");
    zge::Sprite* selectedPic = nullptr;
    zge::Sprite* disabledPic = nullptr;
    // One picture serves both the selected and the disabled state, but each state gets a sprite of
    // its own, because a node can have only one parent.
    if (hasFrame(selected)) {
        selectedPic = zge::Sprite::createWithSpriteFrameName(selected);
        disabledPic = zge::Sprite::createWithSpriteFrameName(selected);
    } else {
        selectedPic = QD_pictureOrTinted(nullptr, normal);
        disabledPic = QD_pictureOrTinted(nullptr, normal);
    }
    zge::MenuItemSprite* item = zge::MenuItemSprite::create(normalPic, selectedPic, disabledPic, std::move(handler));
    const zge::Size size = item->getContentSize();
    // Here (x, y) is the top left corner, not the centre: (100, 50) with an 80 x 40 item in a 640
    // high window puts the centre at (140, 570).
    item->setPosition(x + size.width / 2, winHeight() - (y + size.height / 2));
    // Flips the whole item about its centre, where drawButtomLayerCenter flips the pictures inside
    // it.
    if (mirror)
        item->setScaleX(-1);
    zge::Menu* menu = zge::Menu::createWithItem(item);
    menu->setPosition(0, 0);
    if (parent)
        parent->addChild(menu, z, tag);
    if (outMenu)
        *outMenu = menu;
    if (outItem)
        *outItem = item;
}

void DrawInfoClass::DrawInfoClassDrawLabel(zge::Node* parent, zge::Label** out, const char* text, bool absolute,
                                           float x, float y, const zge::Vec2& anchor, int z, const zge::Color3B& color,
                                           const char* font)
{
    // Null text draws nothing and leaves `out` as it was, so callers should set their pointer
    // beforehand.
    if (!text)
        return;
    zge::Label* label = zge::Label::create(text, font ? font : "reisereise.ttf", 20);
    label->setAnchorPoint(anchor);
    label->setPosition(x, absolute ? y : winHeight() - y);
    label->setColor(color);
    addTo(parent, label, z);
    if (out)
        *out = label;
}

void DrawInfoClass::DrawMyContentLabel_str_on_layer(zge::Node* parent, zge::Label** out, const char* text,
                                                    const char* font, float x, float y, float size,
                                                    const zge::Size& box, int z, const zge::Color3B& color,
                                                    bool outline, const zge::Color3B& outlineColor,
                                                    const zge::Vec2& anchor)
{
    // Unlike DrawInfoClassDrawLabel, null text still makes a label, an empty one, so `out` is
    // filled.
    zge::Label* label = zge::Label::create(text ? text : "", font ? font : "reisereise.ttf", size, box,
                                           zge::TextHAlignment::Left, zge::TextVAlignment::Top);
    label->setAnchorPoint(anchor);
    label->setPosition(x, winHeight() - y);
    label->setColor(color);
    if (outline) {
        zge::RenderTexture* stroke = createStroke(label, 1, outlineColor);
        const zge::Size s = label->getContentSize();
        // The stroke becomes a child at z -1, behind the text and moving with it. Its position is
        // therefore set again in the label's own space, replacing the one from createStroke.
        stroke->setPosition(s.width / 2, s.height / 2 - 0.5f);
        label->addChild(stroke, -1);
    }
    addTo(parent, label, z);
    if (out)
        *out = label;
}

// Makes an outline by drawing the label 12 times, every 30 degrees on a circle of radius `width`,
// into a texture with that margin on each side: a 100 x 20 label with width 1 needs 102 x 22. The
// caller adds the result to a node.
zge::RenderTexture* DrawInfoClass::createStroke(zge::Label* label, float width, const zge::Color3B& color)
{
    const zge::Size size = label->getContentSize();
    const zge::Vec2 anchor = label->getAnchorPoint();
    zge::RenderTexture* target = zge::RenderTexture::create(static_cast<int>(std::ceil(size.width + 2 * width)),
                                                            static_cast<int>(std::ceil(size.height + 2 * width)));
    // The label itself serves as the brush, so whatever the drawing changes is saved here and put
    // back afterwards.
    const zge::Vec2 position = label->getPosition();
    const zge::Color3B oldColor = label->getColor();
    const bool oldVisible = label->isVisible();
    const zge::BlendFunc oldBlend = label->getBlendFunc();

    label->setColor(color);
    // A hidden label would leave the texture empty.
    label->setVisible(true);
    target->beginWithClear(zge::Color4B(0, 0, 0, 0));
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const float a = static_cast<float>(degrees) * 3.14159265f / 180.f;
        label->setPosition(size.width * anchor.x + width + width * std::sin(a),
                           size.height * anchor.y + width + width * std::cos(a));
        target->visitNode(label);
    }
    target->end();

    label->setPosition(position);
    label->setColor(oldColor);
    label->setBlendFunc(oldBlend);
    label->setVisible(oldVisible);
    // Places the stroke on the label's centre in the space of the label's parent. A 100 x 20 label
    // at (200, 100) with anchor (0, 1) gives (250, 90).
    target->setPosition(position - zge::Vec2(size.width * anchor.x - size.width / 2,
                                             size.height * anchor.y - size.height / 2));
    return target;
}

// Sets `out` to null when the figure can't be made, so callers can test it. y is passed on
// unturned, from the bottom.
void DrawInfoClass::DrawInfoClassCreateAnimateSpine(zge::Node* parent, BoneSprite** out, const char* skeletonFile,
                                                    const char* atlasFile, const char* action, float x, float y, int z)
{
    BoneSprite* sprite = BoneSprite::CreateSpriteSpine(skeletonFile, atlasFile, 0, 0);
    if (!sprite) {
        if (out)
            *out = nullptr;
        return;
    }
    sprite->SetAction(action, false, false);
    sprite->SetDelay(1000);
    sprite->setPosition(x, y);
    addTo(parent, sprite, z);
    if (out)
        *out = sprite;
}

int DrawInfoClass::draw_num_with_gap_ext(zge::Node* parent, zge::Sprite** out, long long value, const char* stripFile,
                                         float x, float y, int cellW, int cellH, int gap, int z)
{
    // Draws at least one digit, so 0 shows as "0", with y as the top edge.
    return drawDigits(parent, out, value, stripFile, x, y, cellW, cellH, gap, z, 1, false);
}

int DrawInfoClass::draw_num_with_gap_extend(zge::Node* parent, zge::Sprite** out, long long value,
                                            const char* stripFile, float x, float y, int cellW, int cellH, int gap,
                                            int z)
{
    // Pads to five digits, with y as the middle of the digits.
    return drawDigits(parent, out, value, stripFile, x, y, cellW, cellH, gap, z, 5, true);
}
