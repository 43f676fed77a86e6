#ifndef ZOMBIE_DRAWINFOCLASS_H
#define ZOMBIE_DRAWINFOCLASS_H

// DrawInfoClass: one-call placement of sprites, buttons, labels, digit strips and skeleton animations in
// the 960 x 640 design space. Unless a routine says otherwise, y is measured from the top of the window
// (the node goes to window height - y). What a routine makes is added to `parent` (retained there) and
// handed back through the out pointer, which may be null.

#include "zge/Label.h"
#include "zge/Menu.h"
#include "zge/RenderTexture.h"
#include "zge/Sprite.h"

class BoneSprite;

class DrawInfoClass {
public:
    /// Sprite of a cached frame, centred at (x, H - y), antialiased, optionally flipped.
    static void drawSpriteCenter(zge::Node* parent, zge::Sprite** out, const char* frameName, float x, float y, int z,
                                 bool flipX = false, bool flipY = false);

    /// Menu button of three frames, centred at (x, H - y), in a menu at the origin added with z and tag.
    /// A missing selected or disabled frame is the normal frame tinted (255, 128, 0); the mirror flags
    /// mirror the pictures in place.
    static void drawButtomLayerCenter(zge::Node* parent, zge::Menu** out, const char* normal, const char* selected,
                                      float x, float y, int z, int tag, zge::MenuCallback handler,
                                      const char* disabled = nullptr, bool mirrorX = false, bool mirrorY = false);
    template <class T>
    static void drawButtomLayerCenter(zge::Node* parent, zge::Menu** out, const char* normal, const char* selected,
                                      float x, float y, int z, int tag, void (T::*handler)(zge::Ref*), T* target,
                                      const char* disabled = nullptr, bool mirrorX = false, bool mirrorY = false)
    {
        drawButtomLayerCenter(parent, out, normal, selected, x, y, z, tag, bind(handler, target), disabled, mirrorX,
                              mirrorY);
    }

    /// As above with the item's top-left corner at (x, y from the top); the selected frame, when given,
    /// is also the disabled picture; `mirror` sets the item's x scale to -1.
    static void drawMenuGroupCenter(zge::Node* parent, zge::Menu** outMenu, zge::MenuItemSprite** outItem,
                                    const char* normal, const char* selected, float x, float y, int z, int tag,
                                    zge::MenuCallback handler, bool mirror = false);
    template <class T>
    static void drawMenuGroupCenter(zge::Node* parent, zge::Menu** outMenu, zge::MenuItemSprite** outItem,
                                    const char* normal, const char* selected, float x, float y, int z, int tag,
                                    void (T::*handler)(zge::Ref*), T* target, bool mirror = false)
    {
        drawMenuGroupCenter(parent, outMenu, outItem, normal, selected, x, y, z, tag, bind(handler, target), mirror);
    }

    /// A size-20 TTF label (whatever the caller's wish) with the anchor, at (x, y) in window coordinates
    /// when `absolute`, else at (x, H - y). Nothing is made for a null text.
    static void DrawInfoClassDrawLabel(zge::Node* parent, zge::Label** out, const char* text, bool absolute, float x,
                                       float y, const zge::Vec2& anchor, int z, const zge::Color3B& color,
                                       const char* font);

    /// A left-aligned label of `size` wrapped in `box` (height 0 grows) at (x, H - y) with the anchor and
    /// colour; with `outline`, a 1-point outline of `outlineColor` behind it (z -1).
    static void DrawMyContentLabel_str_on_layer(zge::Node* parent, zge::Label** out, const char* text, const char* font,
                                                float x, float y, float size, const zge::Size& box, int z,
                                                const zge::Color3B& color, bool outline,
                                                const zge::Color3B& outlineColor, const zge::Vec2& anchor);

    /// Outline picture of a label, `width` points wide around its glyphs, placed over the label in the
    /// label's parent space. The label is left as it was.
    static zge::RenderTexture* createStroke(zge::Label* label, float width, const zge::Color3B& color);

    /// A skeleton animation playing `action` from its start at normal speed, at (x, y) in window coordinates.
    static void DrawInfoClassCreateAnimateSpine(zge::Node* parent, BoneSprite** out, const char* skeletonFile,
                                                const char* atlasFile, const char* action, float x, float y, int z);

    /// One sprite per decimal digit, cut from a strip of ten `cellW`-wide cells "0".."9": digit k is
    /// (gap / 2 + cellW x k, 0, cellW - gap, cellH). The first digit's top-left corner is at
    /// (x, y from the top), each next one (cellW - gap) further right. `out`, when given, receives one
    /// sprite per digit and must hold 10. Returns the drawn width, or -1 (nothing drawn) for more than
    /// 10 digits or a negative value.
    static int draw_num_with_gap_ext(zge::Node* parent, zge::Sprite** out, long long value, const char* stripFile,
                                     float x, float y, int cellW, int cellH, int gap, int z);
    /// As above, with at least five digits (leading zeros) and each digit centred vertically on y.
    static int draw_num_with_gap_extend(zge::Node* parent, zge::Sprite** out, long long value, const char* stripFile,
                                        float x, float y, int cellW, int cellH, int gap, int z);

    /// Decimal digits of a value as drawn, or "" when it cannot be drawn (negative, more than 10 digits).
    static std::string digitsToDraw(long long value, int minDigits);

private:
    template <class T>
    static zge::MenuCallback bind(void (T::*handler)(zge::Ref*), T* target)
    {
        if (!handler || !target)
            return {};
        return [target, handler](zge::Ref* sender) { (target->*handler)(sender); };
    }
};

/// The tint that stands for a missing pressed or disabled picture.
constexpr zge::Color3B kMissingPictureTint{255, 128, 0};

/// A picture of the cached frame `name`, or, when it is null, empty or not cached, the frame
/// `fallback` tinted (255, 128, 0). Null when neither exists.
zge::Sprite* QD_pictureOrTinted(const char* name, const char* fallback);

#endif
