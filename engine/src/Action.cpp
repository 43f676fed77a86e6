/*
 * Runs actions on nodes over time and holds the rules they are driven by. ActionManager keeps one
 * entry per node with its retained actions, and each update steps them in the order they were
 * added. An interval turns elapsed seconds into a progress of 0 to 1 and passes it to update(); an
 * instant does its work in a single step. Callbacks may add or remove actions in the middle of a
 * pass, so removal only empties a slot, and compact() clears the slots once the pass is over.
 */
#include "zge/Action.h"

#include "zge/Log.h"
#include "zge/Node.h"

#include <algorithm>

namespace zge {

void Action::startWithTarget(Node* target)
{
    m_originalTarget = target;
    m_target = target;
}

// The original target stays set, because removeAction() looks the entry up through it.
void Action::stop() { m_target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

// A negative or NaN duration becomes 0, which step() treats as complete at once.
void ActionInterval::initWithDuration(float d) { m_duration = d > 0.f ? d : 0.f; }

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0.f;
    m_done = false;
}

void ActionInterval::step(float dt)
{
    // The first step already counts its dt: the action was started during the previous frame.
    m_elapsed += dt;
    // Zero length gives 1 without a division; the 1e-6 keeps rounding in the summed dt from
    // costing an extra frame. With duration 0.5 and elapsed 0.25, t is 0.5.
    float t = 1.f;
    if (m_duration > 0.f && m_elapsed + 1e-6f < m_duration)
        t = std::min(1.f, m_elapsed / m_duration);
    update(t);
    if (t >= 1.f)
        m_done = true;
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float)
{
    update(1.f);
    m_done = true;
}

// --- ActionManager -------------------------------------------------------------------------------

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = m_entries.find(target);
    return it == m_entries.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    Entry* e = find(target);
    if (!e) {
        e = new Entry;
        e->target = target;
        m_entries[target] = e;
        m_order.push_back(e);
    }
    // The new action's flag applies to the whole entry, so it also pauses or resumes actions
    // already on the node.
    e->paused = paused;
    ZGE_ASSERT(std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end(),
               "runAction: the action is already running on this node");
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    Entry* e = find(action->getOriginalTarget());
    if (!e)
        return;
    for (auto& a : e->actions) {
        if (a == action) {
            // The slot is emptied before stop() and release(), so nothing reached from them finds
            // the action in the list.
            a = nullptr;
            m_dirty = true;
            action->stop();
            action->release();
            break;
        }
    }
    if (!m_inUpdate)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* e = find(target);
    if (!e)
        return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            Action* act = a;
            a = nullptr;
            m_dirty = true;
            act->stop();
            act->release();
            break;
        }
    }
    if (!m_inUpdate)
        compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* e = find(target);
    if (!e)
        return;
    for (auto& a : e->actions) {
        if (a) {
            Action* act = a;
            a = nullptr;
            act->stop();
            act->release();
        }
    }
    m_dirty = true;
    if (!m_inUpdate)
        compact();
}

void ActionManager::removeAllActions()
{
    // Walks a copy, since outside a pass each removal compacts m_order.
    std::vector<Entry*> order = m_order;
    for (Entry* e : order)
        if (e->target)
            removeAllActionsFromTarget(e->target);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Entry* e = find(target);
    if (!e)
        return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag)
            return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Entry* e = find(target);
    if (!e)
        return 0;
    size_t n = 0;
    for (Action* a : e->actions)
        n += a ? 1 : 0;
    return n;
}

size_t ActionManager::totalActions() const
{
    size_t n = 0;
    for (Entry* e : m_order)
        for (Action* a : e->actions)
            n += a ? 1 : 0;
    return n;
}

// The flag lives in the entry, so pausing a node without actions has no effect and is not
// remembered.
void ActionManager::pauseTarget(Node* target)
{
    if (Entry* e = find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* e = find(target))
        e->paused = false;
}

// Drops empty slots and deletes entries left without actions, keeping the order of the rest: A, B
// (empty), C becomes A, C. It must not run during update(), which holds indexes and an entry
// pointer.
void ActionManager::compact()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    size_t out = 0;
    for (Entry* e : m_order) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            m_entries.erase(e->target);
            delete e;
        } else {
            m_order[out++] = e;
        }
    }
    m_order.resize(out);
}

void ActionManager::update(float dt)
{
    m_inUpdate = true;
    // Entries and actions added during the pass wait for the next frame: walk only what was there.
    const size_t entries = m_order.size();
    for (size_t i = 0; i < entries; ++i) {
        Entry* e = m_order[i];
        const size_t n = e->actions.size();
        if (e->paused || n == 0)
            continue;
        Node* target = e->target;
        // Keeps the node alive if a callback drops its last other reference.
        target->retain();
        // Indexing survives growth of the vector, and the pause flag is read again because a step
        // may pause its own node.
        for (size_t k = 0; k < n && !e->paused; ++k) {
            Action* a = e->actions[k];
            if (!a)
                continue;
            // A second reference, as the step may remove the action and release the manager's own.
            a->retain();
            a->step(dt);
            // A finished action leaves its slot, unless the step stopped it already (stopAllActions
            // in a callback) and so emptied or refilled the slot.
            if (a->isDone() && k < e->actions.size() && e->actions[k] == a) {
                e->actions[k] = nullptr;
                m_dirty = true;
                a->stop();
                a->release();
            }
            a->release();
        }
        target->releaseAfterCall();
    }
    m_inUpdate = false;
    compact();
}

} // namespace zge
