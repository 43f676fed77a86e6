#ifndef ZGE_UIWIDGETS_H
#define ZGE_UIWIDGETS_H

#include "zge/Layer.h"
#include "zge/UILayoutModel.h"

#include <functional>
#include <string>

namespace zge {

/// Touch events delivered to widget handlers, with the codes the game switches on.
enum UITouchEventType {
    UI_TOUCH_PRESSED = 0,
    UI_TOUCH_MOVED = 1,
    UI_TOUCH_RELEASED = 2,    // released inside the widget
    UI_TOUCH_CANCELLED = 3,   // released outside, or cancelled by the system
};

using UITouchHandler = std::function<void(Ref* sender, UITouchEventType type)>;
/// A widget touch handler that helpers can pass around: ZGE_TOUCH_SELECTOR(Class::method).
using SEL_TouchEvent = void (Ref::*)(Ref*, UITouchEventType);
#define ZGE_TOUCH_SELECTOR(member) static_cast<::zge::SEL_TouchEvent>(&member)

/// Where a picture name points: a file under the resources, or a frame of the sprite-frame cache.
enum class UITextureType { Local, Plist };

/// Base of the UI-layout widgets. Widgets cascade their opacity and colour to their children (so a
/// faded or tinted panel fades or tints everything in it) and are found by name anywhere below a
/// root. A widget takes touches only through the touch group that hosts its tree.
class UIWidget : public Node {
public:
    static UIWidget* create();
    bool init() override;
    ~UIWidget() override;
    const char* kindName() const override { return "Widget"; }
    void dumpFields(DumpWriter& w) const override;

    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// A disabled widget takes no touches (a button also shows its disabled picture).
    virtual void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    void addTouchEventListener(UITouchHandler handler) { m_handler = std::move(handler); }
    /// Binds a member function of `target` (not retained: the target owns the widget's layer).
    template <class T>
    void addTouchEventListener(T* target, void (T::*handler)(Ref*, UITouchEventType))
    {
        m_handler = target && handler
                        ? UITouchHandler([target, handler](Ref* s, UITouchEventType e) { (target->*handler)(s, e); })
                        : UITouchHandler();
    }

    /// This widget or the first widget below it with that name (pre-order, depth-first); null on a miss.
    UIWidget* seekWidgetByName(const std::string& name);
    /// Sets the content size.
    void setSize(const Size& s) { setContentSize(s); }
    const Size& getSize() const { return getContentSize(); }
    /// Size as a fraction of the parent's size, applied now (no effect without a parent).
    void setSizePercent(const Vec2& percent);

    /// True when the world point lies inside the widget's rectangle.
    virtual bool hitTest(const Vec2& world) const;
    /// The touch group's entry points: the finger is on (or off) a pressed widget, and events.
    virtual void setPressedLook(bool) {}
    void fireTouchEvent(UITouchEventType type);

    /// Set on the root of a loaded layout: its file name (for actions) and whether it is modal.
    void setLayoutSource(const std::string& actionFile, bool modal);
    const std::string& getLayoutActionFile() const { return m_layoutFile; }
    bool isLayoutModal() const { return m_layoutModal; }

protected:
    bool m_touchEnabled = false;
    bool m_enabled = true;
    UITouchHandler m_handler;
    std::string m_layoutFile;
    bool m_layoutModal = false;
};

/// A container widget, anchored at its corner, with an optional background colour or picture.
class UIPanel : public UIWidget {
public:
    static UIPanel* create();
    bool init() override;
    const char* kindName() const override { return "Panel"; }
    void setBackgroundColor(const Color4B& c);
    void setBackgroundImage(const std::string& name, UITextureType type = UITextureType::Local);
    void setContentSize(const Size& s) override;
    void draw(Renderer* renderer, const AffineTransform& world) override;

private:
    bool m_hasColor = false;
    Color4B m_color;
    Node* m_background = nullptr;
};

/// A button with normal, pressed and disabled pictures (missing ones fall back to normal) and a
/// title. It shows the pressed picture while the finger is on it.
class UIButton : public UIWidget {
public:
    static UIButton* create();
    bool init() override;
    const char* kindName() const override { return "Button"; }
    void dumpFields(DumpWriter& w) const override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      UITextureType type = UITextureType::Local);
    void loadTextureNormal(const std::string& name, UITextureType type = UITextureType::Local);
    void loadTexturePressed(const std::string& name, UITextureType type = UITextureType::Local);
    void loadTextureDisabled(const std::string& name, UITextureType type = UITextureType::Local);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_titleText; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return m_titleFont; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return m_titleSize; }
    void setTitleColor(const Color3B& c);
    const Color3B& getTitleColor() const { return m_titleColor; }

    void setEnabled(bool on) override;
    void setPressedLook(bool pressed) override;
    bool isPressedLook() const { return m_pressedLook; }
    /// The picture currently shown, null when the button has none.
    Node* getShownPicture() const;
    void setContentSize(const Size& s) override;

    /// The layout gave an explicit size: pictures are stretched to it instead of sizing the button.
    void setFixedSize(bool on) { m_fixedSize = on; }

private:
    void setPicture(Node*& slot, Node* pic);
    void refresh();
    void rebuildTitle();
    Node* m_normal = nullptr;
    Node* m_pressed = nullptr;
    Node* m_disabled = nullptr;
    Node* m_title = nullptr;
    std::string m_titleText;
    std::string m_titleFont = "reisereise.ttf";
    float m_titleSize = 20;
    Color3B m_titleColor;
    bool m_pressedLook = false;
    bool m_fixedSize = false;
};

/// A text widget. By default its size follows its text; after ignoreContentAdaptWithSize(false) it
/// keeps the size set and wraps the text inside it with the chosen alignments.
class UILabel : public UIWidget {
public:
    static UILabel* create();
    bool init() override;
    const char* kindName() const override { return "Label"; }
    void dumpFields(DumpWriter& w) const override;

    void setText(const std::string& text);
    const std::string& getStringValue() const { return m_text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return m_font; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setTextHorizontalAlignment(UIHAlign a);
    void setTextVerticalAlignment(UIVAlign a);
    UIHAlign getTextHorizontalAlignment() const { return m_hAlign; }
    UIVAlign getTextVerticalAlignment() const { return m_vAlign; }
    /// True (the default): the size follows the text.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_adaptToText; }
    void setContentSize(const Size& s) override;

private:
    void rebuild();
    std::string m_text;
    std::string m_font = "reisereise.ttf";
    float m_fontSize = 20;
    UIHAlign m_hAlign = UIHAlign::Left;
    UIVAlign m_vAlign = UIVAlign::Top;
    bool m_adaptToText = true;
    Node* m_textNode = nullptr;
    bool m_inRebuild = false;
};

/// A picture from a file or a sprite frame.
class UIImageView : public UIWidget {
public:
    static UIImageView* create();
    const char* kindName() const override { return "ImageView"; }
    void dumpFields(DumpWriter& w) const override;
    void loadTexture(const std::string& name, UITextureType type = UITextureType::Local);
    const std::string& getTextureName() const { return m_textureName; }
    Node* getPicture() const { return m_picture; }
    void setContentSize(const Size& s) override;
    void setFixedSize(bool on) { m_fixedSize = on; }

private:
    Node* m_picture = nullptr;
    std::string m_textureName;
    bool m_fixedSize = false;
};

/// A bar picture shown from its left (or right) edge up to a percentage of its width.
class UILoadingBar : public UIWidget {
public:
    static UILoadingBar* create();
    const char* kindName() const override { return "LoadingBar"; }
    void dumpFields(DumpWriter& w) const override;
    void loadTexture(const std::string& name, UITextureType type = UITextureType::Local);
    /// 0-100, clamped.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void setFillFromRight(bool on);
    bool isFillFromRight() const { return m_fromRight; }
    void setContentSize(const Size& s) override;
    void setFixedSize(bool on) { m_fixedSize = on; }
    Node* getBar() const { return m_bar; }

private:
    void refresh();
    Node* m_bar = nullptr;
    int m_percent = 100;
    bool m_fromRight = false;
    bool m_fixedSize = false;
};

/// The layer that shows a layout's widget tree and gives its widgets their touches: a targeted
/// handler at priority -128 that swallows what it claims. It claims a touch that begins on a
/// visible, enabled, touch-enabled widget (the front-most one gets the events), and every touch
/// while it hosts a visible modal layout; anything else passes on to the handlers below.
class UITouchGroup : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    static UITouchGroup* create();
    bool init() override;
    const char* kindName() const override { return "TouchGroup"; }

    void addWidget(UIWidget* root);
    void removeWidget(UIWidget* root);
    /// Searches every hosted tree; null on a miss.
    UIWidget* getWidgetByName(const std::string& name) const;
    /// The front-most widget that would take a touch at this world point, or null.
    UIWidget* widgetForWorldPoint(const Vec2& world) const;

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;
    void onExit() override;

private:
    bool m_tracking = false;
    int m_touchId = -1;
    RefPtr<UIWidget> m_pressed;
};

/// Builds widget trees from layout files and registers their named actions.
class UILayoutReader {
public:
    /// Loads "UIStudio/…json" into a new root widget (an empty panel when the file is missing or
    /// broken) and registers the file's actions under its name without "UIStudio/".
    static UIWidget* widgetFromJsonFile(const std::string& resourceName);
    /// Builds a tree from a description; `parentSize` resolves percentage sizes of the root.
    static UIWidget* buildWidget(const UIWidgetDesc& desc, const Size& parentSize);
    /// "UIStudio/reviveDialog.json" -> "reviveDialog.json".
    static std::string actionFileName(const std::string& resourceName);
};

/// The named UI actions of every loaded layout, addressed by (action file, action name). An
/// action plays on the widgets of the tree most recently loaded from that file; it is visual only
/// and nothing waits for it.
class UIActionManager {
public:
    static UIActionManager& instance();
    static UIActionManager* getInstance() { return &instance(); }

    void registerLayout(const std::string& actionFile, const std::vector<UIActionDesc>& actions, UIWidget* root);
    /// False, with a log line, when the file or the action is unknown or its tree is gone.
    bool playActionByName(const std::string& actionFile, const std::string& actionName);
    /// Stops whatever UI action runs on the widgets of that file's tree.
    void stopActions(const std::string& actionFile);
    /// The root's tree is going away: its actions can no longer play.
    void forgetRoot(UIWidget* root);
    void releaseActions() { m_layouts.clear(); }
    bool hasAction(const std::string& actionFile, const std::string& actionName) const;

    /// Tag of the action a UI track runs on its widget.
    static constexpr int kTimelineTag = 0x55494131;

private:
    struct Layout {
        UIWidget* root = nullptr;   // not retained; the root tells us when it dies
        std::vector<UIActionDesc> actions;
    };
    std::vector<std::pair<std::string, Layout>> m_layouts;
    Layout* find(const std::string& actionFile);
    const Layout* find(const std::string& actionFile) const;
};

} // namespace zge

#endif
