#ifndef ZGE_LAYER_H
#define ZGE_LAYER_H

#include "zge/Node.h"
#include "zge/Touch.h"

namespace zge {

/// A full-window node that can take touches, the Back key and keyboard keys. It is window-sized by
/// default, ignores its anchor for position (its origin sits at the position; scale and rotation
/// still pivot on the anchor) and registers its input handlers while it is on the stage.
class Layer : public Node, public TouchDelegate, public KeypadDelegate, public KeyboardDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;
    const char* kindName() const override { return "Layer"; }

    /// Registers or unregisters at once when on the stage; otherwise on entering.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// OneByOne = targeted delegate (priority, swallow); AllAtOnce = standard delegate.
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return m_swallows; }
    /// Registers this layer with the touch dispatcher as its mode says; override to register
    /// differently (call the dispatcher directly).
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return m_keyboardEnabled; }

    void onEnter() override;
    void onExit() override;

    Ref* touchDelegateOwner() override { return this; }
    Ref* keypadDelegateOwner() override { return this; }
    Ref* keyboardDelegateOwner() override { return this; }

private:
    void unregisterTouch();
    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    int m_touchPriority = 0;
    bool m_swallows = true;
    bool m_keypadEnabled = false;
    bool m_keyboardEnabled = false;
};

/// A layer filled with one colour; colour and opacity can change at run time and its size can be
/// set. It takes no touches unless enabled.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    /// Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;
    const char* kindName() const override { return "LayerColor"; }
    bool isColorCapable() const override { return true; }

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    /// Colour with its displayed opacity, as drawn.
    Color4B getDisplayedColor4B() const;

    void draw(Renderer* renderer, const AffineTransform& world) override;
    void dumpFields(DumpWriter& w) const override;

    /// Set by the renderer: how to fill a colour layer. Headless it stays empty.
    using FillFunction = void (*)(Renderer*, const AffineTransform&, const Size&, const Color4B&);
    static void setFillFunction(FillFunction fn);
};

} // namespace zge

#endif
