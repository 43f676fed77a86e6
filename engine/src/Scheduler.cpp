/*
 * Runs per-frame updates and interval timers, grouped by target in m_targets. m_updates and
 * m_timers own the entries, while each target's state points at its live ones and holds the pause
 * flag they share. Removing an entry unlinks it from its target and marks it dead. compact() then
 * frees it at once, or at the end of the pass if update() is running, so an entry outlives the
 * callback it is running.
 */
#include "zge/Scheduler.h"

#include <algorithm>

namespace zge {

namespace {
// Frame times are sums of float steps; compare with a little slack so 48 steps of 1/60 s reach 0.8 s.
constexpr double kSlack = 1e-5;
} // namespace

Scheduler::Timer* Scheduler::findTimer(Ref* target, const std::string& key) const
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return nullptr;
    for (Timer* t : it->second.timers)
        if (!t->dead && t->key == key)
            return t;
    return nullptr;
}

void Scheduler::schedule(Callback cb, Ref* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused)
{
    if (Timer* t = findTimer(target, key)) {
        // Re-scheduling keeps the countdown: callers re-arm the same timer every frame.
        retireCallback(t->cb);
        t->cb = std::move(cb);
        t->interval = std::max(0.f, interval);
        t->repeat = repeat;
        return;
    }
    // Entries keep a pointer to this state, so m_targets must not move its values when it grows.
    // The pause flag belongs to the target: scheduling one new timer sets it for all the target's
    // entries.
    auto& state = m_targets[target];
    state.paused = paused;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->state = &state;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.f, delay);
    t->useDelay = delay > 0.f;
    // update() raises m_frame before it walks the lists, so an entry made between passes can run
    // in the next one, while one made inside a pass is skipped until the following pass.
    t->bornFrame = m_frame;
    state.timers.push_back(t.get());
    m_timers.push_back(std::move(t));
}

void Scheduler::dropTargetIfEmpty(Ref* target)
{
    auto it = m_targets.find(target);
    if (it != m_targets.end() && it->second.timers.empty() && !it->second.update)
        m_targets.erase(it);
}

void Scheduler::unschedule(Ref* target, const std::string& key)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    for (Timer* t : it->second.timers) {
        if (t->key == key) {
            // This erases from the vector being walked and may erase the map entry holding it, so
            // the loop must end here.
            unscheduleTimer(t);
            return;
        }
    }
    dropTargetIfEmpty(target);
}

// Expects a live timer: a dead one is no longer in its state's list, and the state itself may be
// gone.
void Scheduler::unscheduleTimer(Timer* t)
{
    auto& timers = t->state->timers;
    timers.erase(std::find(timers.begin(), timers.end(), t));
    t->dead = true;
    m_needsCompact = true;
    dropTargetIfEmpty(t->target);
    if (!m_inUpdate)
        compact();
}

void Scheduler::retireCallback(Callback& cb)
{
    // The callback being replaced may be the one running now: keep it alive until the pass ends.
    if (m_inUpdate && cb)
        m_retired.push_back(std::move(cb));
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const { return findTimer(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Callback cb, Ref* target, int priority, bool paused)
{
    auto& state = m_targets[target];
    state.paused = paused;
    if (state.update) {
        retireCallback(state.update->cb);
        state.update->cb = std::move(cb);
        return;
    }
    auto u = std::make_unique<Update>();
    u->target = target;
    u->state = &state;
    u->priority = priority;
    u->cb = std::move(cb);
    u->bornFrame = m_frame;
    state.update = u.get();
    // upper_bound puts the entry after others of equal priority: with 0, 0, 5 a new 0 goes in
    // third place. Lower numbers run first.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
    m_updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end() || !it->second.update)
        return;
    it->second.update->dead = true;
    it->second.update = nullptr;
    m_needsCompact = true;
    dropTargetIfEmpty(target);
    if (!m_inUpdate)
        compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    for (Timer* t : it->second.timers)
        t->dead = true;
    if (it->second.update)
        it->second.update->dead = true;
    // Dead entries still point at the state erased here, which is why update() tests dead before
    // it reads state.
    m_targets.erase(it);
    m_needsCompact = true;
    if (!m_inUpdate)
        compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& t : m_timers)
        t->dead = true;
    for (auto& u : m_updates)
        u->dead = true;
    m_targets.clear();
    m_needsCompact = true;
    if (!m_inUpdate)
        compact();
}

void Scheduler::pauseTarget(Ref* target)
{
    auto it = m_targets.find(target);
    if (it != m_targets.end())
        it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    auto it = m_targets.find(target);
    if (it != m_targets.end())
        it->second.paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const
{
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

size_t Scheduler::timerCount() const
{
    size_t n = 0;
    for (auto& t : m_timers)
        n += t->dead ? 0 : 1;
    for (auto& u : m_updates)
        n += u->dead ? 0 : 1;
    return n;
}

void Scheduler::compact()
{
    if (!m_needsCompact)
        return;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                   m_timers.end());
    m_updates.erase(
        std::remove_if(m_updates.begin(), m_updates.end(), [](const std::unique_ptr<Update>& u) { return u->dead; }),
        m_updates.end());
    m_needsCompact = false;
}

void Scheduler::update(float dt)
{
    ++m_frame;
    m_inUpdate = true;
    // Entries added during this pass land at the end (or, for updates, may shift the vector), so
    // walk by index and skip anything born in this frame. Entries themselves stay put until the
    // pass ends, and a callback replaced while it runs is retired, not destroyed, so each call
    // runs from its entry without a copy.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        Update* u = m_updates[i].get();
        if (u->dead || u->bornFrame == m_frame || u->state->paused)
            continue;
        Ref* target = u->target;
        // Holds the target across the call, since the callback may drop the last other reference
        // to it.
        target->retain();
        u->cb(dt);
        target->releaseAfterCall();
    }
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count && i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (t->dead || t->bornFrame == m_frame || t->state->paused)
            continue;
        t->elapsed += dt;
        double fireDt = 0;
        if (t->useDelay) {
            if (t->elapsed + kSlack < t->delay)
                continue;
            fireDt = t->elapsed;
            // What is left over counts towards the first interval: a delay of 1.0 reached at 1.05
            // fires with 1.05 and leaves 0.05.
            t->elapsed = std::max(0.0, t->elapsed - t->delay);
            t->useDelay = false;
        } else {
            if (t->elapsed + kSlack < t->interval)
                continue;
            fireDt = t->interval > 0 ? t->elapsed : dt;
            // The excess carries over so that the average rate holds: interval 0.5 reached at 0.6
            // passes 0.6 to the callback and leaves 0.1. A zero interval fires each frame with
            // plain dt.
            t->elapsed = t->interval > 0 ? t->elapsed - t->interval : 0.0;
            // After a long frame fire once, not in a burst.
            if (t->elapsed + kSlack >= t->interval)
                t->elapsed = 0;
        }
        ++t->timesExecuted;
        // repeat counts the runs after the first: 0 fires once, 2 fires three times.
        bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
        Ref* target = t->target;
        target->retain();
        // The entry stays allocated, as compact() waits for the end of the pass, so t->cb below is
        // still valid.
        if (last)
            unscheduleTimer(t); // a one-shot may schedule itself again from its callback
        t->cb(static_cast<float>(fireDt));
        target->releaseAfterCall();
    }
    m_inUpdate = false;
    m_retired.clear();
    compact();
}

} // namespace zge
