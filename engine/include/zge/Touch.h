#ifndef ZGE_TOUCH_H
#define ZGE_TOUCH_H

#include "zge/Ref.h"
#include "zge/Types.h"

#include <string>
#include <vector>

namespace zge {

/// One finger. The id stays the same while the finger is down. Locations are in window points:
/// `getLocation()` with the engine's bottom-left origin, `getLocationInView()` with the top-left
/// origin of the phone screen.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& viewPoint) : m_id(id), m_view(viewPoint), m_prevView(viewPoint), m_startView(viewPoint) {}
    int getID() const { return m_id; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getLocationInView() const { return m_view; }
    Vec2 getPreviousLocationInView() const { return m_prevView; }
    Vec2 getStartLocationInView() const { return m_startView; }
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    /// Engine use: the finger moved to a new view point.
    void moveTo(const Vec2& viewPoint) { m_prevView = m_view; m_view = viewPoint; }

private:
    int m_id;
    Vec2 m_view, m_prevView, m_startView;
};

/// Event kind passed along with touches.
enum class TouchPhase { Began, Moved, Ended, Cancelled };
struct TouchEvent {
    TouchPhase phase;
};

/// Receiver of touches. Targeted delegates get one touch at a time and claim it in
/// `onTouchBegan` (returning true) to receive its moves and its end; standard delegates get the
/// set of touches that no swallowing targeted delegate claimed. A delegate is unregistered
/// automatically when destroyed.
class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool onTouchBegan(Touch*, TouchEvent*) { return false; }
    virtual void onTouchMoved(Touch*, TouchEvent*) {}
    virtual void onTouchEnded(Touch*, TouchEvent*) {}
    virtual void onTouchCancelled(Touch*, TouchEvent*) {}
    virtual void onTouchesBegan(const std::vector<Touch*>&, TouchEvent*) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&, TouchEvent*) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&, TouchEvent*) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&, TouchEvent*) {}
    /// The object kept alive while it handles a touch (the node itself for nodes).
    virtual Ref* touchDelegateOwner() { return nullptr; }
};

/// Routes touches: targeted delegates first, by ascending priority (-128 before 0) and, among equal
/// priorities, the most recently registered first; then standard delegates in the same order.
/// A swallowing targeted delegate that claims a touch hides it from every delegate after it.
/// Delegates added during a dispatch take part from the next event; removed ones stop at once.
class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* d, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* d, int priority);
    void removeDelegate(TouchDelegate* d);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* d) const;
    /// Switches all dispatch off (the director's pause does not use this).
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    /// Entry points for the backends and the harness: view points (top-left origin, window points).
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    /// Fingers currently down.
    size_t activeTouches() const { return m_active.size(); }

private:
    // The known touches among `list`, moved to their new places.
    std::vector<Touch*> moveActive(const std::vector<std::pair<int, Vec2>>& list);
    // Forgets finished touches; they stay valid until the end of the frame.
    void retire(const std::vector<Touch*>& touches);
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool targeted;
        unsigned serial;
        bool removed = false;
        std::vector<int> claimed; // ids claimed in began (targeted only)
    };
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches);
    void insert(Handler* h);
    void flushPending();

    std::vector<Handler*> m_targeted, m_standard;
    std::vector<Handler*> m_pendingAdd;
    std::vector<std::pair<int, Touch*>> m_active;
    unsigned m_serial = 0;
    int m_dispatching = 0;
    bool m_enabled = true;
};

/// Receiver of the Back and Menu keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual Ref* keypadDelegateOwner() { return nullptr; }
};

/// Delivers the Back key to every registered delegate, in order of registration (the shop and the
/// map under it both hear it). Safe against changes made by a handler.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* d);
    void removeDelegate(KeypadDelegate* d);
    bool isRegistered(const KeypadDelegate* d) const;
    void removeAll() { m_delegates.clear(); }
    void dispatchBack();
    void dispatchMenu();
    size_t count() const { return m_delegates.size(); }

private:
    void dispatch(bool back);
    std::vector<KeypadDelegate*> m_delegates;
};

/// Receiver of keyboard keys by their SDL key names ("Left", "Space", "J", "Escape").
class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate();
    virtual void onKeyDown(const std::string&) {}
    virtual void onKeyUp(const std::string&) {}
    virtual Ref* keyboardDelegateOwner() { return nullptr; }
};

/// Delivers keyboard keys to every registered delegate in order of registration.
class KeyboardDispatcher {
public:
    void addDelegate(KeyboardDelegate* d);
    void removeDelegate(KeyboardDelegate* d);
    bool isRegistered(const KeyboardDelegate* d) const;
    void removeAll()
    {
        m_delegates.clear();
        m_down.clear();
    }
    void dispatch(const std::string& keyName, bool down);
    /// Keys currently held, by name.
    bool isKeyDown(const std::string& keyName) const;

private:
    std::vector<KeyboardDelegate*> m_delegates;
    std::vector<std::string> m_down;
};

} // namespace zge

#endif
