/*
 * Implements a node that can receive touch, keypad and keyboard input, and a kind of it that fills
 * its area with one color. The enabled flags say what the layer wants: onEnter() registers it with
 * the matching dispatchers, onExit() takes it off, and the setters do the same at once on a
 * running layer. LayerColor leaves its drawing to a fill function shared by all instances, which
 * has to be set before any of them can show.
 */
#include "zge/Layer.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"

namespace zge {

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne)
        td->addTargetedDelegate(this, m_touchPriority, m_swallows);
    else
        td->addStandardDelegate(this, m_touchPriority);
}

void Layer::unregisterTouch() { Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }

void Layer::setTouchEnabled(bool on)
{
    // Also keeps a second call with true from registering a running layer twice.
    if (m_touchEnabled == on)
        return;
    m_touchEnabled = on;
    if (isRunning()) {
        if (on)
            registerWithTouchDispatcher();
        else
            unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode)
{
    if (m_touchMode == mode)
        return;
    m_touchMode = mode;
    // The mode decides which kind of delegate is registered, so a running layer has to be taken
    // off and added again.
    if (m_touchEnabled && isRunning()) {
        unregisterTouch();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority)
        return;
    m_touchPriority = priority;
    if (m_touchEnabled && isRunning()) {
        unregisterTouch();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool on)
{
    if (m_swallows == on)
        return;
    m_swallows = on;
    // Only addTargetedDelegate() takes the swallow flag. In the other mode the value is just
    // stored, and used if the mode later becomes OneByOne.
    if (m_touchEnabled && isRunning() && m_touchMode == TouchMode::OneByOne) {
        unregisterTouch();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool on)
{
    if (m_keypadEnabled == on)
        return;
    m_keypadEnabled = on;
    // A layer that is not running only stores the flag, and onEnter() acts on it later.
    if (isRunning()) {
        if (on)
            Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
        else
            Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    }
}

void Layer::setKeyboardEnabled(bool on)
{
    if (m_keyboardEnabled == on)
        return;
    m_keyboardEnabled = on;
    if (isRunning()) {
        if (on)
            Director::getInstance()->getKeyboardDispatcher()->addDelegate(this);
        else
            Director::getInstance()->getKeyboardDispatcher()->removeDelegate(this);
    }
}

void Layer::onEnter()
{
    // Register before the children enter, so that children registered at the same priority are
    // asked first (the newest handler of a priority goes first).
    if (m_touchEnabled)
        registerWithTouchDispatcher();
    if (m_keypadEnabled)
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    if (m_keyboardEnabled)
        Director::getInstance()->getKeyboardDispatcher()->addDelegate(this);
    Node::onEnter();
}

// Tests the same flags as onEnter(). The setters change flag and registration together on a
// running layer, so what was added is what gets removed here.
void Layer::onExit()
{
    if (m_touchEnabled)
        unregisterTouch();
    if (m_keypadEnabled)
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    if (m_keyboardEnabled)
        Director::getInstance()->getKeyboardDispatcher()->removeDelegate(this);
    Node::onExit();
}

// --- LayerColor ----------------------------------------------------------------------------------

namespace {
LayerColor::FillFunction g_fill = nullptr;
}

void LayerColor::setFillFunction(FillFunction fn) { g_fill = fn; }

LayerColor* LayerColor::create() { return createNode<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color)
{
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    // The new object starts with one reference. On success autorelease() takes charge of it, so
    // the caller owns none; on failure release() drops it.
    auto* l = new LayerColor;
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    l->release();
    return nullptr;
}

// Alpha 0 makes a layer created without a color fully transparent until its opacity is set.
bool LayerColor::init()
{
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Has to run first: Layer::init() sets the window's size, which the given width and height
    // then replace.
    if (!Layer::init())
        return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

Color4B LayerColor::getDisplayedColor4B() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& world)
{
    // The fill gets the displayed color and opacity, while dumpFields() writes the layer's own
    // color.
    if (g_fill)
        g_fill(renderer, world, getContentSize(), getDisplayedColor4B());
}

// Alpha is not among the values because Harness::writeNode() already writes the opacity of each
// node.
void LayerColor::dumpFields(DumpWriter& w) const
{
    const Color3B& c = getColor();
    w.key("color");
    w.beginArray();
    w.value(static_cast<int>(c.r));
    w.value(static_cast<int>(c.g));
    w.value(static_cast<int>(c.b));
    w.endArray();
}

} // namespace zge
