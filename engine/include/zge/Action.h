#ifndef ZGE_ACTION_H
#define ZGE_ACTION_H

#include "zge/Ref.h"

#include <cstddef>

#include <unordered_map>
#include <vector>

namespace zge {

class Node;

/// Something that changes a node over time. An action runs on one node at a time; build a new one
/// (or `clone()`) to run the same change on another node. Actions are stepped by the ActionManager
/// before the timers of each frame; a started action takes its first step on the next frame, so a
/// zero-duration action or a sequence of callbacks completes on the next step, never inside
/// `runAction`.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts on `target` (also when a Repeat or Sequence restarts it).
    virtual void startWithTarget(Node* target);
    /// Called when the action is removed, finished or not.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Sets the state at normalised time t (0..1; eases may go outside).
    virtual void update(float t);
    virtual bool isDone() const;
    /// A fresh, unstarted copy.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0.f;
};

/// Runs over `duration`; t = elapsed / duration, 1 at once for a zero duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Final: wrappers (repeats, eases) step their inner action with a direct call.
    void step(float dt) final;
    bool isDone() const final { return m_done; }
    float getElapsed() const { return m_elapsed; }

protected:
    void initWithDuration(float d);
    float m_elapsed = 0.f;
    bool m_done = false;
};

/// Happens in one step (show, hide, callback, remove).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

/// Steps the running actions of every node, in the order the nodes got their first action and,
/// per node, in the order the actions were run. Adding or removing actions (or whole nodes) from
/// inside a step is safe.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    size_t totalActions() const;

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions; // null slots are removed actions, compacted after the step
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<Entry*> m_order;
    std::unordered_map<const Node*, Entry*> m_entries;
    bool m_inUpdate = false;
    bool m_dirty = false;
};

} // namespace zge

#endif
