#ifndef ZGE_NOTIFICATIONCENTER_H
#define ZGE_NOTIFICATIONCENTER_H

#include "zge/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace zge {

/// Named broadcasts. Observers are called in the order they were added; observers added or
/// removed while a notification is being posted take effect for the next post. Observers are not
/// retained: remove them (removeAllObservers) before the target goes away.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;
    static NotificationCenter* getInstance();

    /// `sender` filters: when non-null, only posts with that object reach the handler.
    void addObserver(void* target, const std::string& name, Handler handler, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    void removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount(const std::string& name) const;
    /// Names posted so far, in order (the harness reports them).
    const std::vector<std::string>& postedNames() const { return m_posted; }
    void clear();

private:
    struct Observer {
        void* target;
        std::string name;
        Handler handler;
        Ref* sender;
        bool removed = false;
    };
    std::vector<Observer*> m_observers;
    std::vector<std::string> m_posted;
    int m_posting = 0;
};

} // namespace zge

#endif
