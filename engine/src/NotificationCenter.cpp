/*
 * Delivers named notifications synchronously to registered handlers. Removal only marks an
 * observer record; the marked ones are freed through clear() once no post is running, so
 * postNotification() can walk the list while handlers add, remove or post again.
 */
#include "zge/NotificationCenter.h"

#include <algorithm>

namespace zge {

NotificationCenter* NotificationCenter::getInstance()
{
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Handler handler, Ref* sender)
{
    // Records already marked removed are no duplicates, so a handler can remove itself and
    // register again during a post. A live duplicate keeps its old handler and sender.
    for (Observer* o : m_observers)
        if (!o->removed && o->target == target && o->name == name)
            return; // one observer per (target, name)
    m_observers.push_back(new Observer{target, name, std::move(handler), sender, false});
}

void NotificationCenter::removeObserver(void* target, const std::string& name)
{
    for (Observer* o : m_observers)
        if (o->target == target && o->name == name)
            o->removed = true;
    if (!m_posting)
        clear(); // only drops removed ones while nobody iterates
}

void NotificationCenter::removeAllObservers(void* target)
{
    for (Observer* o : m_observers)
        if (o->target == target)
            o->removed = true;
    if (!m_posting)
        clear();
}

void NotificationCenter::clear()
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](Observer* o) {
                                         if (!o->removed)
                                             return false;
                                         delete o;
                                         return true;
                                     }),
                      m_observers.end());
}

size_t NotificationCenter::observerCount(const std::string& name) const
{
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [&](const Observer* o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    m_posted.push_back(name);
    ++m_posting;
    // The count is fixed up front, so an observer added by a handler waits for a later post.
    // Indexing stays valid when push_back reallocates the vector.
    const size_t n = m_observers.size();
    for (size_t i = 0; i < n; ++i) {
        Observer* o = m_observers[i];
        // A null sender filter accepts any object, a set one only the same pointer.
        if (o->removed || o->name != name || (o->sender && o->sender != object))
            continue;
        Handler h = o->handler;
        h(object);
    }
    // Nested posts leave the count above zero, so only the outermost one frees records.
    if (--m_posting == 0)
        clear();
}

} // namespace zge
