#ifndef ZGE_UILAYOUTMODEL_H
#define ZGE_UILAYOUTMODEL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zge {

// The plain description of a UI-layout file (docs/ui-layout.md), before any node exists. The reader
// fills it from JSON; the widget builder turns it into nodes.

struct UIVec2 {
    float x = 0, y = 0;
    bool operator==(const UIVec2& o) const { return x == o.x && y == o.y; }
};

struct UIColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const UIColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// A picture named by file or by sprite frame.
struct UIPicture {
    enum class Source { None, File, Frame };
    Source source = Source::None;
    std::string name;
    bool empty() const { return source == Source::None; }
};

enum class UIWidgetType { Panel, Button, Label, ImageView, LoadingBar };
enum class UIHAlign { Left, Center, Right };
enum class UIVAlign { Top, Center, Bottom };

struct UIWidgetDesc {
    UIWidgetType type = UIWidgetType::Panel;
    std::string name;
    int tag = -1;
    int z = 0;
    UIVec2 position;
    UIVec2 anchor;                     // set from the type when the file has none
    std::optional<UIVec2> size;
    std::optional<UIVec2> sizePercent;
    UIVec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    UIColor color;
    bool touchEnabled = false;

    // Panel
    std::optional<UIColor> backgroundColor;
    UIPicture backgroundImage;
    // Button
    UIPicture normal, pressed, disabled;
    bool enabled = true;
    std::string titleText;
    std::string titleFont = "reisereise.ttf";
    float titleFontSize = 20;
    UIColor titleColor;
    // Label
    std::string text;
    std::string font = "reisereise.ttf";
    float fontSize = 20;
    UIHAlign hAlign = UIHAlign::Left;
    UIVAlign vAlign = UIVAlign::Top;
    // ImageView and LoadingBar
    UIPicture image;
    int percent = 100;
    bool fillFromRight = false;

    std::vector<UIWidgetDesc> children;

    /// Pre-order depth-first search, the widget itself first. Null on a miss.
    const UIWidgetDesc* find(const std::string& widgetName) const;
};

/// The state a track sets at one instant; unset fields leave the widget as it is.
struct UIPose {
    std::optional<UIVec2> position, scale;
    std::optional<float> rotation, opacity;
    std::optional<bool> visible;
};

enum class UIEase { Linear, In, Out, InOut };

struct UIKeyframe {
    float time = 0;
    UIPose pose;
    UIEase ease = UIEase::Linear;
    float rate = 2;
};

struct UITrack {
    std::string widget;
    std::vector<UIKeyframe> keyframes;   // sorted by time
    float duration() const { return keyframes.empty() ? 0.f : keyframes.back().time; }
    /// The pose at `t` seconds from the action's start (see docs/ui-layout.md for the rules).
    UIPose sample(float t) const;
};

struct UIActionDesc {
    std::string name;
    std::vector<UITrack> tracks;
    float duration() const;
};

struct UILayoutDesc {
    bool modal = false;
    UIWidgetDesc root;
    std::vector<UIActionDesc> actions;
    const UIActionDesc* action(const std::string& actionName) const;
};

/// Eased progress for `t` in 0..1.
float applyUIEase(UIEase ease, float rate, float t);

/// Reads a layout document. Never fails: problems are logged (prefixed with `sourceName`) and give
/// defaults; an unreadable document gives an empty root panel. `ok`, when given, tells whether the
/// document was well formed.
UILayoutDesc parseUILayout(const std::string& json, const std::string& sourceName, bool* ok = nullptr);
/// Reads a resource file, for example "UIStudio/hp.json"; a missing file is logged and gives an empty
/// root panel.
UILayoutDesc loadUILayoutFile(const std::string& resourceName, bool* ok = nullptr);

} // namespace zge

#endif
