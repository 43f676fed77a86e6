#ifndef ZGE_ACTIONS_H
#define ZGE_ACTIONS_H

#include "zge/Action.h"
#include "zge/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace zge {

// Every `create()` returns an autoreleased action; hand it to Node::runAction or to a composite.

/// Moves to an absolute position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Vec2 m_start, m_end;
};

/// Moves by an offset from where the node stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Vec2 m_start, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

/// Multiplies the scale present at start by (sx, sy).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    float m_byX = 1, m_byY = 1;
};

class RotateTo : public ActionInterval {
public:
    /// Turns the short way to `degrees` (clockwise positive).
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    float m_to = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    float m_start = 0, m_delta = 0;
};

/// Opacity from its value at start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    uint8_t m_from = 255, m_to = 255;
};
/// FadeTo 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
};
/// FadeTo 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Color3B m_from, m_to;
};

/// Adds (dr, dg, db) to the colour at start, clamped to 0-255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    int m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override;
};

/// Runs actions one after the other. Instant actions between them run as soon as the time reaches
/// them, so a sequence holding only callbacks runs them all on its first step.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    struct Part {
        FiniteTimeAction* action;
        float start; // seconds into the sequence
    };
    std::vector<Part> m_parts; // one block: the step reads both for every running sequence
    size_t m_current = 0;
    bool m_currentStarted = false;

private:
    // Starts, finishes and steps parts until the one that runs at `time` (seconds).
    void advance(float t, float time);
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

/// Restarts an interval action whenever it ends, carrying the overshoot into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Action* clone() const override;
protected:
    ActionInterval* m_inner = nullptr;
};

/// Runs an action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Action* clone() const override;
    float getSpeed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }
protected:
    Action* m_inner = nullptr;
    float m_speed = 1;
};

/// Base of the eases: wraps an interval action and bends its time.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
protected:
    void initWithAction(ActionInterval* inner, float rate);
    ActionInterval* m_inner = nullptr;
    float m_rate = 1;
};
/// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    void update(float t) override;
    Action* clone() const override;
};
/// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    void update(float t) override;
    Action* clone() const override;
};
/// Ease-in over the first half, ease-out over the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    void update(float t) override;
    Action* clone() const override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* clone() const override;
};
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* clone() const override;
};

/// Removes the node from its parent (with clean-up by default). The node's destruction waits for
/// the end of the frame.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    Action* clone() const override;
protected:
    bool m_cleanup = true;
};

/// Calls a function; the node-taking form receives the target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(std::function<void(Node*)> fn);
    void update(float t) override;
    Action* clone() const override;
protected:
    std::function<void()> m_fn;
    std::function<void(Node*)> m_fnNode;
};

} // namespace zge

#endif
