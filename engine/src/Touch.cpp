/*
 * Hands touches, the back and menu keys and keyboard keys to registered delegates. A touch is
 * first offered to the targeted handlers in priority order, and whatever they don't swallow goes
 * to the standard ones as a group. Delegates may come and go while an event is being handled: the
 * touch dispatcher marks or queues its handlers and tidies up after the outermost dispatch, while
 * the key dispatchers walk a snapshot and recheck each entry. The dispatchers hold plain pointers,
 * so the delegates' destructors unregister themselves.
 */
#include "zge/Touch.h"

#include "zge/Director.h"
#include "zge/Log.h"

#include <algorithm>

namespace zge {

namespace {
// Keeps a delegate's owner alive until the end of the frame while it handles an event.
void hold(Ref* owner)
{
    if (owner) {
        // The extra reference is given back when the autorelease pool drains. Without it, a
        // handler that drops the last reference to its owner would destroy the delegate in the
        // middle of its own call.
        owner->retain();
        owner->autorelease();
    }
}
} // namespace

// Touches store view coordinates and convert them at each call, so the result follows the
// Director's current conversion.
Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(m_view); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(m_prevView); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(m_startView); }

TouchDelegate::~TouchDelegate() { Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }
KeypadDelegate::~KeypadDelegate() { Director::getInstance()->getKeypadDispatcher()->removeDelegate(this); }
KeyboardDelegate::~KeyboardDelegate() { Director::getInstance()->getKeyboardDispatcher()->removeDelegate(this); }

// --- TouchDispatcher -----------------------------------------------------------------------------

bool TouchDispatcher::isRegistered(const TouchDelegate* d) const
{
    // The queue counts too, so adding a delegate twice during a dispatch makes one handler.
    // Removed handlers don't count, so a delegate may remove and add itself again within one
    // event.
    for (auto* list : {&m_targeted, &m_standard, &m_pendingAdd})
        for (Handler* h : *list)
            if (h->delegate == d && !h->removed)
                return true;
    return false;
}

void TouchDispatcher::insert(Handler* h)
{
    auto& list = h->targeted ? m_targeted : m_standard;
    // Before every handler of the same priority: the newest is asked first.
    auto it = std::find_if(list.begin(), list.end(), [&](const Handler* e) { return e->priority >= h->priority; });
    // Lower numbers come first: with priorities -1, 0, 5 in the list, a new 0 goes between -1 and
    // the old 0.
    list.insert(it, h);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* d, int priority, bool swallowsTouches)
{
    if (!d || isRegistered(d))
        return;
    auto* h = new Handler{d, priority, swallowsTouches, true, ++m_serial, false, {}};
    // A handler added during a dispatch waits in the queue, so it doesn't hear the event that is
    // still being delivered.
    if (m_dispatching)
        m_pendingAdd.push_back(h);
    else
        insert(h);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* d, int priority)
{
    if (!d || isRegistered(d))
        return;
    auto* h = new Handler{d, priority, false, false, ++m_serial, false, {}};
    if (m_dispatching)
        m_pendingAdd.push_back(h);
    else
        insert(h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* d)
{
    for (auto* list : {&m_targeted, &m_standard, &m_pendingAdd}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Handler* h = (*list)[i];
            if (h->delegate != d || h->removed)
                continue;
            // dispatch walks copies of the lists that hold these same pointers, so deleting the
            // handler now would leave it reading freed memory.
            if (m_dispatching) {
                h->removed = true; // freed after the dispatch
            } else {
                list->erase(list->begin() + static_cast<long>(i));
                delete h;
            }
            return;
        }
    }
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto* list : {&m_targeted, &m_standard, &m_pendingAdd}) {
        for (Handler* h : *list) {
            // Queued handlers are marked as well, and flushPending then deletes them instead of
            // inserting them.
            if (m_dispatching)
                h->removed = true;
            else
                delete h;
        }
        if (!m_dispatching)
            list->clear();
    }
}

void TouchDispatcher::flushPending()
{
    for (auto* list : {&m_targeted, &m_standard}) {
        // The predicate deletes as it goes. That works because remove_if asks once per element,
        // and the leftover pointers at the end are erased without being read.
        auto it = std::remove_if(list->begin(), list->end(), [](Handler* h) {
            if (!h->removed)
                return false;
            delete h;
            return true;
        });
        list->erase(it, list->end());
    }
    std::vector<Handler*> pending;
    pending.swap(m_pendingAdd);
    for (Handler* h : pending) {
        if (h->removed)
            delete h;
        else
            insert(h);
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches)
{
    if (!m_enabled || touches.empty())
        return;
    // A counter and not a flag, because a handler may set off another dispatch; handlers are freed
    // when the outermost one ends.
    ++m_dispatching;
    TouchEvent ev{phase};
    std::vector<Touch*> remaining = touches;
    const std::vector<Handler*> targeted = m_targeted;
    for (Touch* touch : touches) {
        for (Handler* h : targeted) {
            if (h->removed)
                continue;
            const int id = touch->getID();
            if (phase == TouchPhase::Began) {
                hold(h->delegate->touchDelegateOwner());
                bool claimed = h->delegate->onTouchBegan(touch, &ev);
                if (!claimed)
                    continue;
                // A handler that switched itself off while claiming still swallows this touch,
                // but gets no moves or end.
                if (!h->removed)
                    h->claimed.push_back(id);
            } else {
                auto it = std::find(h->claimed.begin(), h->claimed.end(), id);
                if (it == h->claimed.end())
                    continue;
                // Erased before the callback, since a nested dispatch could change claimed and
                // make the iterator invalid.
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
                    h->claimed.erase(it);
                hold(h->delegate->touchDelegateOwner());
                if (phase == TouchPhase::Moved)
                    h->delegate->onTouchMoved(touch, &ev);
                else if (phase == TouchPhase::Ended)
                    h->delegate->onTouchEnded(touch, &ev);
                else
                    h->delegate->onTouchCancelled(touch, &ev);
            }
            // Reached only by a handler that has claimed this touch, so later phases are swallowed
            // like the first. With touches 1 and 2 and a swallowing handler that claimed 1, the
            // standard handlers get just 2. A claim without swallowing lets later handlers claim
            // the touch too.
            if (h->swallows) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                break;
            }
        }
    }
    if (!remaining.empty()) {
        const std::vector<Handler*> standard = m_standard;
        for (Handler* h : standard) {
            if (h->removed)
                continue;
            hold(h->delegate->touchDelegateOwner());
            switch (phase) {
            case TouchPhase::Began: h->delegate->onTouchesBegan(remaining, &ev); break;
            case TouchPhase::Moved: h->delegate->onTouchesMoved(remaining, &ev); break;
            case TouchPhase::Ended: h->delegate->onTouchesEnded(remaining, &ev); break;
            case TouchPhase::Cancelled: h->delegate->onTouchesCancelled(remaining, &ev); break;
            }
        }
    }
    if (--m_dispatching == 0)
        flushPending();
}

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& list)
{
    std::vector<Touch*> touches;
    for (const auto& [id, pt] : list) {
        auto it = std::find_if(m_active.begin(), m_active.end(), [id = id](const auto& p) { return p.first == id; });
        if (it != m_active.end()) {
            // A finger that never ended: end the old touch so nobody keeps waiting for it.
            Touch* old = it->second;
            // Taken out before the callbacks run, as they may change m_active and make the
            // iterator invalid.
            m_active.erase(it);
            dispatch(TouchPhase::Cancelled, {old});
            old->release();
        }
        auto* t = new Touch(id, pt);
        m_active.emplace_back(id, t);
        touches.push_back(t);
    }
    dispatch(TouchPhase::Began, touches);
}

// Gives the known touches their new positions and returns them in the order of the list. Ids that
// aren't active are skipped, and if none are left dispatch returns at once.
std::vector<Touch*> TouchDispatcher::moveActive(const std::vector<std::pair<int, Vec2>>& list)
{
    std::vector<Touch*> touches;
    for (const auto& [id, pt] : list) {
        for (auto& [aid, t] : m_active) {
            if (aid == id) {
                t->moveTo(pt);
                touches.push_back(t);
            }
        }
    }
    return touches;
}

void TouchDispatcher::retire(const std::vector<Touch*>& touches)
{
    for (Touch* t : touches) {
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(), [t](const auto& p) { return p.second == t; }),
                       m_active.end());
        t->autorelease(); // handlers may still look at it during this frame
    }
}

void TouchDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& list)
{
    std::vector<Touch*> touches = moveActive(list);
    dispatch(TouchPhase::Moved, touches);
}

void TouchDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& list)
{
    std::vector<Touch*> touches = moveActive(list);
    // moveActive has stored the final position by now, and retire must come after the dispatch,
    // because it takes the touches out of m_active and gives up their reference.
    dispatch(TouchPhase::Ended, touches);
    retire(touches);
}

void TouchDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& list)
{
    std::vector<Touch*> touches = moveActive(list);
    dispatch(TouchPhase::Cancelled, touches);
    retire(touches);
}

// --- Keypad and keyboard -------------------------------------------------------------------------

void KeypadDispatcher::addDelegate(KeypadDelegate* d)
{
    if (d && !isRegistered(d))
        m_delegates.push_back(d);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d)
{
    // Can erase at once even during a dispatch, because that loop walks its own copy.
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), d), m_delegates.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* d) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end();
}

void KeypadDispatcher::dispatch(bool back)
{
    // Every delegate hears it; ones removed by an earlier handler are skipped, new ones wait.
    const std::vector<KeypadDelegate*> snap = m_delegates;
    for (KeypadDelegate* d : snap) {
        // Compares pointers without following them, so this works even if an earlier handler
        // destroyed d.
        if (!isRegistered(d))
            continue;
        hold(d->keypadDelegateOwner());
        if (back)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
    }
}

void KeypadDispatcher::dispatchBack() { dispatch(true); }
void KeypadDispatcher::dispatchMenu() { dispatch(false); }

void KeyboardDispatcher::addDelegate(KeyboardDelegate* d)
{
    if (d && !isRegistered(d))
        m_delegates.push_back(d);
}

void KeyboardDispatcher::removeDelegate(KeyboardDelegate* d)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), d), m_delegates.end());
}

bool KeyboardDispatcher::isRegistered(const KeyboardDelegate* d) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end();
}

bool KeyboardDispatcher::isKeyDown(const std::string& keyName) const
{
    return std::find(m_down.begin(), m_down.end(), keyName) != m_down.end();
}

// m_down is updated first, so isKeyDown already gives the new state inside the callbacks. A
// repeated down event adds no second entry but still reaches the delegates.
void KeyboardDispatcher::dispatch(const std::string& keyName, bool down)
{
    if (down && !isKeyDown(keyName))
        m_down.push_back(keyName);
    if (!down)
        m_down.erase(std::remove(m_down.begin(), m_down.end(), keyName), m_down.end());
    const std::vector<KeyboardDelegate*> snap = m_delegates;
    for (KeyboardDelegate* d : snap) {
        if (!isRegistered(d))
            continue;
        hold(d->keyboardDelegateOwner());
        if (down)
            d->onKeyDown(keyName);
        else
            d->onKeyUp(keyName);
    }
}

} // namespace zge
