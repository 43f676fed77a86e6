#ifndef ZGE_SCHEDULER_H
#define ZGE_SCHEDULER_H

#include "zge/Ref.h"
#include "zge/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zge {

/// Timers per target. One frame runs, in this order: the update callbacks (by priority, then in
/// the order they were scheduled), then the keyed timers in the order they were first scheduled
/// (so two per-frame timers of one target always run in that order). A timer takes part from the
/// first timer pass that begins after it was scheduled, and its time counts from that pass: one
/// scheduled by a timer or an update waits for the next frame; one scheduled by a touch handler,
/// the Back key or an action runs in the coming pass. Timers may be scheduled, re-scheduled and
/// unscheduled from inside any callback, including their own. Each call holds a reference on the
/// target; a target whose callback dropped every other reference lives until the end of the frame,
/// so a callback may release its own node. Targets that are not nodes must unschedule themselves
/// before they are destroyed (nodes do it in their destructor).
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Schedules or updates the timer (target, key). Updating keeps the elapsed countdown, so
    /// re-scheduling every frame does not postpone it. Interval 0 = every frame.
    void schedule(Callback cb, Ref* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(Ref* target, const std::string& key) const;

    /// Per-frame update callback of a target (at most one per target); lower priority first.
    void scheduleUpdate(Callback cb, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    /// One frame: `dt` in seconds.
    void update(float dt);

    size_t timerCount() const;

private:
    struct TargetState;
    struct Timer {
        Ref* target;
        TargetState* state;
        std::string key;
        Callback cb;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool useDelay = false;
        bool dead = false;
        uint64_t bornFrame = 0;
    };
    struct Update {
        Ref* target;
        TargetState* state;
        int priority;
        Callback cb;
        bool dead = false;
        uint64_t bornFrame = 0;
    };
    struct TargetState {
        bool paused = false;
        std::vector<Timer*> timers; // live timers of this target, in scheduling order
        Update* update = nullptr;
    };
    Timer* findTimer(Ref* target, const std::string& key) const;
    void unscheduleTimer(Timer* t);
    void retireCallback(Callback& cb);
    void dropTargetIfEmpty(Ref* target);
    void compact();

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Update>> m_updates;
    std::unordered_map<Ref*, TargetState> m_targets;
    std::vector<Callback> m_retired; // callbacks replaced during the pass, freed after it
    uint64_t m_frame = 1;
    bool m_inUpdate = false;
    bool m_needsCompact = false;
};

} // namespace zge

#endif
