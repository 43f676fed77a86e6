/*
 * Implements the widgets on top of scene nodes and routes touches to them. A widget shows its
 * picture or text through child nodes made by the uidetail functions, and the setContentSize
 * overrides keep those children matched to its size. Where a widget instead takes its size from
 * its content, it calls UIWidget::setContentSize directly, which bypasses its own override.
 * UITouchGroup is the layer above the widget trees: it picks the widget under a touch, holds on to
 * it until the touch ends, and reports press, move and release through fireTouchEvent.
 */
#include "zge/UIWidgets.h"

#include "UIPictures.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Renderer.h"

#include <algorithm>

namespace zge {

// --- UIWidget ------------------------------------------------------------------------------------

UIWidget* UIWidget::create()
{
    return createNode<UIWidget>();
}

bool UIWidget::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Pictures and texts are child nodes, so the widget's opacity and colour have to cascade to
    // reach them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

UIWidget::~UIWidget()
{
    // Only a widget that was given a layout file through setLayoutSource needs to be dropped from
    // the action manager.
    if (!m_layoutFile.empty())
        UIActionManager::instance().forgetRoot(this);
}

void UIWidget::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    w.field("widget", getName());
    w.field("touchEnabled", m_touchEnabled);
    if (!m_enabled)
        w.field("enabled", false);
}

// Searches depth first, starting with this widget, so the first match wins when names repeat. The
// search descends through widgets only: one placed below a plain node is not found.
UIWidget* UIWidget::seekWidgetByName(const std::string& name)
{
    if (getName() == name)
        return this;
    for (Node* c : getChildren())
        if (auto* w = dynamic_cast<UIWidget*>(c))
            if (UIWidget* hit = w->seekWidgetByName(name))
                return hit;
    return nullptr;
}

// A one-time calculation from the parent's present size: 0.5 of a 480 wide parent gives 240.
// Without a parent it does nothing, so the widget must be added first, and a later resize of the
// parent is not followed.
void UIWidget::setSizePercent(const Vec2& percent)
{
    if (Node* p = getParent()) {
        const Size& ps = p->getContentSize();
        setContentSize(Size(ps.width * percent.x, ps.height * percent.y));
    }
}

// The point is tested in the widget's own space, so its position, scale and rotation are taken
// into account.
bool UIWidget::hitTest(const Vec2& world) const
{
    Vec2 local = convertToNodeSpace(world);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

void UIWidget::fireTouchEvent(UITouchEventType type)
{
    if (!m_handler)
        return;
    // The handler may remove this widget's whole layer.
    RefPtr<UIWidget> keep(this);
    // The copy keeps the running function alive even if the handler replaces or clears m_handler.
    UITouchHandler h = m_handler;
    h(this, type);
}

void UIWidget::setLayoutSource(const std::string& actionFile, bool modal)
{
    m_layoutFile = actionFile;
    m_layoutModal = modal;
}

// --- UIPanel -------------------------------------------------------------------------------------

UIPanel* UIPanel::create()
{
    return createNode<UIPanel>();
}

bool UIPanel::init()
{
    UIWidget::init();
    // Has to follow UIWidget::init, which sets a centred anchor.
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void UIPanel::setBackgroundColor(const Color4B& c)
{
    m_hasColor = true;
    m_color = c;
}

// Replaces any earlier picture. The new one is stretched to the panel's current size and put at z
// -1000 to lie behind the panel's other children.
void UIPanel::setBackgroundImage(const std::string& name, UITextureType type)
{
    if (m_background) {
        removeChild(m_background, true);
        m_background = nullptr;
    }
    m_background = uidetail::createPicture(name, type);
    if (m_background) {
        uidetail::fitPicture(m_background, getContentSize());
        addChild(m_background, -1000);
    }
}

void UIPanel::setContentSize(const Size& s)
{
    UIWidget::setContentSize(s);
    if (m_background)
        uidetail::fitPicture(m_background, s);
}

// Draws only the colour fill; the background image is a child node and draws itself. Having no
// colour set differs from a transparent one in that nothing is sent to the renderer.
void UIPanel::draw(Renderer* renderer, const AffineTransform& world)
{
    if (!m_hasColor)
        return;
    const Color3B& tint = getDisplayedColor();
    // Each channel is scaled by the displayed tint, and alpha by the displayed opacity: 200 with a
    // tint of 128 gives 200 * 128 / 255 = 100.
    Color4B c(static_cast<uint8_t>(m_color.r * tint.r / 255), static_cast<uint8_t>(m_color.g * tint.g / 255),
              static_cast<uint8_t>(m_color.b * tint.b / 255),
              static_cast<uint8_t>(m_color.a * getDisplayedOpacity() / 255));
    const Size& s = getContentSize();
    renderer->fillRect(Rect(0, 0, s.width, s.height), world, c);
}

// --- UIButton ------------------------------------------------------------------------------------

UIButton* UIButton::create()
{
    return createNode<UIButton>();
}

bool UIButton::init()
{
    UIWidget::init();
    m_touchEnabled = true;
    return true;
}

void UIButton::dumpFields(DumpWriter& w) const
{
    UIWidget::dumpFields(w);
    if (!m_titleText.empty())
        w.field("text", m_titleText);
    w.field("pressed", m_pressedLook);
}

// Takes the slot by reference, so one function serves all three state pictures. A null picture
// just empties the slot. Pictures go to z -1, below the title at z 1.
void UIButton::setPicture(Node*& slot, Node* pic)
{
    if (slot)
        removeChild(slot, true);
    slot = pic;
    if (pic)
        addChild(pic, -1);
}

void UIButton::loadTextureNormal(const std::string& name, UITextureType type)
{
    setPicture(m_normal, name.empty() ? nullptr : uidetail::createPicture(name, type));
    // Only the normal picture decides the button's size, and only while no fixed size applies. The
    // pressed and disabled ones are stretched to it by refresh().
    if (m_normal && !m_fixedSize)
        UIWidget::setContentSize(m_normal->getContentSize());
    refresh();
}

void UIButton::loadTexturePressed(const std::string& name, UITextureType type)
{
    setPicture(m_pressed, name.empty() ? nullptr : uidetail::createPicture(name, type));
    refresh();
}

void UIButton::loadTextureDisabled(const std::string& name, UITextureType type)
{
    setPicture(m_disabled, name.empty() ? nullptr : uidetail::createPicture(name, type));
    refresh();
}

void UIButton::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                            UITextureType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// Disabled takes precedence over pressed, and both fall back to the normal picture when they have
// none of their own. The result is null if that is missing too.
Node* UIButton::getShownPicture() const
{
    if (!m_enabled)
        return m_disabled ? m_disabled : m_normal;
    if (m_pressedLook)
        return m_pressed ? m_pressed : m_normal;
    return m_normal;
}

// Brings the child nodes in line with the button's state and size. It must run after every change
// to either, or the wrong picture stays visible or keeps an old scale.
void UIButton::refresh()
{
    Node* shown = getShownPicture();
    const Size& s = getContentSize();
    for (Node* p : {m_normal, m_pressed, m_disabled}) {
        if (!p)
            continue;
        p->setVisible(p == shown);
        uidetail::fitPicture(p, s);
    }
    if (m_title)
        m_title->setPosition(Vec2((s.width - m_title->getContentSize().width) / 2,
                                  (s.height - m_title->getContentSize().height) / 2));
}

// An empty text leaves the button without a title node. Otherwise a new node is sized to its text,
// and refresh() centres it.
void UIButton::rebuildTitle()
{
    if (m_title) {
        removeChild(m_title, true);
        m_title = nullptr;
    }
    if (m_titleText.empty())
        return;
    m_title = uidetail::createText(m_titleText, m_titleFont, m_titleSize, Size(), UIHAlign::Center,
                                   UIVAlign::Center, m_titleColor);
    if (m_title)
        addChild(m_title, 1);
    refresh();
}

void UIButton::setTitleText(const std::string& text)
{
    m_titleText = text;
    rebuildTitle();
}

void UIButton::setTitleFontName(const std::string& font)
{
    m_titleFont = font;
    rebuildTitle();
}

void UIButton::setTitleFontSize(float size)
{
    m_titleSize = size;
    rebuildTitle();
}

void UIButton::setTitleColor(const Color3B& c)
{
    // Stored as well as applied, so that the next rebuildTitle creates the node in this colour.
    m_titleColor = c;
    if (m_title)
        m_title->setColor(c);
}

void UIButton::setEnabled(bool on)
{
    UIWidget::setEnabled(on);
    // Without this, a button disabled during a press would look pressed when enabled again.
    if (!on)
        m_pressedLook = false;
    refresh();
}

void UIButton::setPressedLook(bool pressed)
{
    m_pressedLook = pressed;
    refresh();
}

void UIButton::setContentSize(const Size& s)
{
    UIWidget::setContentSize(s);
    refresh();
}

// --- UILabel -------------------------------------------------------------------------------------

UILabel* UILabel::create()
{
    return createNode<UILabel>();
}

bool UILabel::init()
{
    UIWidget::init();
    rebuild();
    return true;
}

void UILabel::dumpFields(DumpWriter& w) const
{
    UIWidget::dumpFields(w);
    w.field("text", m_text);
}

// Recreates the text node from the stored settings. In adapting mode the empty box lets the text
// set its own size, which the label then takes over; otherwise the text is laid out in the label's
// present size.
void UILabel::rebuild()
{
    // A nested call returns at once, so the node being replaced is not removed or created twice.
    if (m_inRebuild)
        return;
    m_inRebuild = true;
    if (m_textNode) {
        removeChild(m_textNode, true);
        m_textNode = nullptr;
    }
    Size box = m_adaptToText ? Size() : getContentSize();
    // The text itself is white, so the label's cascaded colour shows unchanged.
    m_textNode = uidetail::createText(m_text, m_font, m_fontSize, box, m_hAlign, m_vAlign, Color3B::WHITE);
    if (m_textNode) {
        addChild(m_textNode);
        if (m_adaptToText)
            UIWidget::setContentSize(m_textNode->getContentSize());
    }
    m_inRebuild = false;
}

void UILabel::setText(const std::string& text)
{
    m_text = text;
    rebuild();
}

void UILabel::setFontName(const std::string& font)
{
    m_font = font;
    rebuild();
}

void UILabel::setFontSize(float size)
{
    m_fontSize = size;
    rebuild();
}

void UILabel::setTextHorizontalAlignment(UIHAlign a)
{
    m_hAlign = a;
    rebuild();
}

void UILabel::setTextVerticalAlignment(UIVAlign a)
{
    m_vAlign = a;
    rebuild();
}

// True makes the label's size follow its text; false keeps the size and fits the text into it.
void UILabel::ignoreContentAdaptWithSize(bool ignore)
{
    m_adaptToText = ignore;
    rebuild();
}

void UILabel::setContentSize(const Size& s)
{
    UIWidget::setContentSize(s);
    // Wrapping and alignment depend on the box, so a new size needs a new text node. In adapting
    // mode the size given here lasts only until the next rebuild.
    if (!m_adaptToText)
        rebuild();
}

// --- UIImageView ---------------------------------------------------------------------------------

UIImageView* UIImageView::create()
{
    return createNode<UIImageView>();
}

void UIImageView::dumpFields(DumpWriter& w) const
{
    UIWidget::dumpFields(w);
    w.field("image", m_textureName);
}

// The old picture is removed first, so a load that yields no node leaves the view without a
// picture, with its size unchanged and the new name recorded.
void UIImageView::loadTexture(const std::string& name, UITextureType type)
{
    if (m_picture) {
        removeChild(m_picture, true);
        m_picture = nullptr;
    }
    m_textureName = name;
    m_picture = uidetail::createPicture(name, type);
    if (!m_picture)
        return;
    addChild(m_picture, -1);
    // Size flows one way or the other: a fixed size stretches the picture, otherwise the widget
    // takes the picture's size.
    if (m_fixedSize)
        uidetail::fitPicture(m_picture, getContentSize());
    else
        UIWidget::setContentSize(m_picture->getContentSize());
}

void UIImageView::setContentSize(const Size& s)
{
    UIWidget::setContentSize(s);
    if (m_picture)
        uidetail::fitPicture(m_picture, s);
}

// --- UILoadingBar --------------------------------------------------------------------------------

UILoadingBar* UILoadingBar::create()
{
    return createNode<UILoadingBar>();
}

void UILoadingBar::dumpFields(DumpWriter& w) const
{
    UIWidget::dumpFields(w);
    w.field("percent", m_percent);
}

void UILoadingBar::loadTexture(const std::string& name, UITextureType type)
{
    if (m_bar) {
        removeChild(m_bar, true);
        m_bar = nullptr;
    }
    m_bar = uidetail::createBar(name, type);
    if (!m_bar)
        return;
    addChild(m_bar, -1);
    if (!m_fixedSize)
        UIWidget::setContentSize(m_bar->getContentSize());
    // A new bar starts at 100 percent from the left, so the stored percentage and direction must
    // be applied again.
    refresh();
}

void UILoadingBar::setPercent(int percent)
{
    m_percent = std::clamp(percent, 0, 100);
    refresh();
}

void UILoadingBar::setFillFromRight(bool on)
{
    m_fromRight = on;
    refresh();
}

void UILoadingBar::setContentSize(const Size& s)
{
    UIWidget::setContentSize(s);
    refresh();
}

// Before a texture is loaded this does nothing. Percentage and direction wait in their fields, so
// they may be set in any order relative to loadTexture.
void UILoadingBar::refresh()
{
    if (!m_bar)
        return;
    uidetail::fitPicture(m_bar, getContentSize());
    uidetail::setBarPercent(m_bar, m_percent, m_fromRight);
}

// --- UITouchGroup --------------------------------------------------------------------------------

UITouchGroup* UITouchGroup::create()
{
    return createNode<UITouchGroup>();
}

bool UITouchGroup::init()
{
    if (!Layer::init())
        return false;
    // One-by-one mode delivers touches singly and lets onTouchBegan claim or refuse each. With
    // swallowing on, a claimed touch does not reach handlers of lower priority.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void UITouchGroup::addWidget(UIWidget* root)
{
    if (root)
        addChild(root);
}

void UITouchGroup::removeWidget(UIWidget* root)
{
    // Only a direct child of the group is removed; a widget deeper in a tree is left alone.
    if (root && root->getParent() == this)
        removeChild(root, true);
}

UIWidget* UITouchGroup::getWidgetByName(const std::string& name) const
{
    for (Node* c : getChildren())
        if (auto* w = dynamic_cast<UIWidget*>(c))
            if (UIWidget* hit = w->seekWidgetByName(name))
                return hit;
    return nullptr;
}

namespace {

// Finds the topmost widget that accepts the point, trying later children first and children before
// their parent. An invisible widget rules out its whole subtree, but a disabled or untouchable one
// rules out only itself. Children are not clipped to the parent, so one that sticks out can still
// be hit there.
UIWidget* pick(UIWidget* w, const Vec2& world)
{
    if (!w->isVisible())
        return nullptr;
    const auto& kids = w->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* c = dynamic_cast<UIWidget*>(*it))
            if (UIWidget* hit = pick(c, world))
                return hit;
    if (w->isTouchEnabled() && w->isEnabled() && w->hitTest(world))
        return w;
    return nullptr;
}

} // namespace

UIWidget* UITouchGroup::widgetForWorldPoint(const Vec2& world) const
{
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* w = dynamic_cast<UIWidget*>(*it))
            if (UIWidget* hit = pick(w, world))
                return hit;
    return nullptr;
}

// Follows one touch at a time and refuses further ones until it ends. A touch that hits no widget
// is still claimed if a visible root is modal, which keeps it from whatever lies below.
bool UITouchGroup::onTouchBegan(Touch* touch, TouchEvent*)
{
    if (m_tracking || !isRunning() || !isVisibleInTree())
        return false;
    UIWidget* hit = widgetForWorldPoint(touch->getLocation());
    bool modal = false;
    for (Node* c : getChildren())
        if (auto* w = dynamic_cast<UIWidget*>(c))
            modal = modal || (w->isVisible() && w->isLayoutModal());
    if (!hit && !modal)
        return false;
    // The state is complete before the handler runs. If the handler takes the group off the scene,
    // onExit clears it, and setting it afterwards would undo that.
    m_tracking = true;
    m_touchId = touch->getID();
    // The reference keeps the widget alive for the rest of the touch, even if it is removed from
    // the tree. It is null for a touch claimed only because of a modal root.
    m_pressed.reset(hit);
    if (hit) {
        hit->setPressedLook(true);
        hit->fireTouchEvent(UI_TOUCH_PRESSED);
    }
    return true;
}

void UITouchGroup::onTouchMoved(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId || !m_pressed)
        return;
    // The handler may lead to onExit, which resets m_pressed, so a local reference is used.
    RefPtr<UIWidget> w = m_pressed;
    // The pressed look goes when the finger slides off and returns when it comes back. The move
    // event is sent in both cases.
    w->setPressedLook(w->hitTest(touch->getLocation()));
    w->fireTouchEvent(UI_TOUCH_MOVED);
}

void UITouchGroup::onTouchEnded(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId)
        return;
    // Tracking is cleared before the handler is called, so the group is already free for a new
    // touch whatever the handler does.
    RefPtr<UIWidget> w = m_pressed;
    m_pressed.reset();
    m_tracking = false;
    m_touchId = -1;
    if (!w)
        return;
    w->setPressedLook(false);
    // Lifting the finger outside the widget counts as a cancel, which lets the user back out of a
    // press.
    w->fireTouchEvent(w->hitTest(touch->getLocation()) ? UI_TOUCH_RELEASED : UI_TOUCH_CANCELLED);
}

void UITouchGroup::onTouchCancelled(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId)
        return;
    RefPtr<UIWidget> w = m_pressed;
    m_pressed.reset();
    m_tracking = false;
    m_touchId = -1;
    if (!w)
        return;
    w->setPressedLook(false);
    // The position does not matter here: a touch cancelled over the widget must not count as a
    // release.
    w->fireTouchEvent(UI_TOUCH_CANCELLED);
}

// Drops a touch in progress without sending an event. If m_tracking stayed true, onTouchBegan
// would refuse every touch after the group came back.
void UITouchGroup::onExit()
{
    if (m_pressed)
        m_pressed->setPressedLook(false);
    m_pressed.reset();
    m_tracking = false;
    m_touchId = -1;
    Layer::onExit();
}

} // namespace zge
