/*
 * Implements the concrete actions: property changes, groups, repeats, speed and ease wrappers, and
 * instants. Property actions read the node's state in startWithTarget() and compute each value
 * from that start and the progress given to update(), so a start must come before any update.
 * Groups and wrappers retain their inner actions and pass start, progress and stop on to them.
 * Since a callback can stop the action that is running it, the groups compare m_target with a
 * saved copy before they go on. Clones are built from the parameters, not from the progress of a
 * run.
 */
#include "zge/Actions.h"

#include "zge/Log.h"
#include "zge/Node.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {
// Gives up the creating reference to the autorelease pool, so whoever keeps the action must retain
// it, as the groups below do.
template <class T>
T* autoreleased(T* a)
{
    a->autorelease();
    return a;
}

// Works in float so that a falling channel does not wrap, then rounds and clamps. From 200 to 100
// at 0.25 gives 175; from 0 to 255 at 0.5 gives 127.5, which rounds to 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The usual ease rates are small whole numbers; multiplying spares a powf per step (the result
// may differ from powf in the last bit).
float easePower(float t, float rate)
{
    if (rate == 2.f)
        return t * t;
    if (rate == 3.f)
        return t * t * t;
    return std::pow(t, rate);
}

// Composite actions hold their parts; unfinished clones get their own copies.
template <class T>
T* cloneOf(const T* a)
{
    // The copy comes back autoreleased; the create() it is passed to takes the lasting reference.
    return a ? static_cast<T*>(a->clone()) : nullptr;
}
} // namespace

// --- MoveTo / MoveBy ----------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo;
    a->initWithDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}
void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at the start of the run, not at creation, so a move later in a Sequence begins where
    // the earlier parts left the node.
    m_start = target->getPosition();
}
void MoveTo::update(float t)
{
    // The position is worked out from the start, not added to the current one, so rounding does
    // not build up, but a position set by other code during the move is overwritten. From x 10 to
    // 30 at 0.25 gives 15.
    if (m_target)
        m_target->setPosition(m_start + (m_end - m_start) * t);
}
Action* MoveTo::clone() const { return create(m_duration, m_end); }

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy;
    a->initWithDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read again on every start, so each round of a Repeat moves on from where the last one ended.
    m_start = target->getPosition();
}
void MoveBy::update(float t)
{
    // Two of these running together on one node do not add up: each writes its own start plus
    // delta, and the later write wins.
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}
Action* MoveBy::clone() const { return create(m_duration, m_delta); }

// --- Scale ---------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy)
{
    auto* a = new ScaleTo;
    a->initWithDuration(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t)
{
    if (m_target)
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}
Action* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
    auto* a = new ScaleBy;
    a->initWithDuration(duration);
    a->m_byX = sx;
    a->m_byY = sy;
    return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // The factors become end values here, and the update inherited from ScaleTo does the rest. A
    // scale of 0.5 by 2 ends at 1; a second run from there ends at 2. A start of 0 stays 0.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}
// Copies the factors, because m_endX and m_endY belong to the node of the current run.
Action* ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }

// --- Rotate --------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo;
    a->initWithDuration(duration);
    a->m_to = degrees;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Reduces whole turns away, so a node at 730 degrees starts from 10, which looks the same.
    m_start = std::fmod(target->getRotation(), 360.f);
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node ends at 370, not at 10. A difference of exactly 180 keeps its sign.
    m_diff = std::fmod(m_to - m_start, 360.f);
    if (m_diff > 180.f)
        m_diff -= 360.f;
    if (m_diff < -180.f)
        m_diff += 360.f;
}
void RotateTo::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_diff * t);
}
Action* RotateTo::clone() const { return create(m_duration, m_to); }

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    auto* a = new RotateBy;
    a->initWithDuration(duration);
    a->m_delta = deltaDegrees;
    return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The angle is not wrapped here, so a delta of 720 makes two full turns.
    m_start = target->getRotation();
}
void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}
Action* RotateBy::clone() const { return create(m_duration, m_delta); }

// --- Fade / Tint ---------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo;
    a->initWithDuration(duration);
    a->m_to = opacity;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Starts from the current opacity, so a fade that replaces an unfinished one continues without
    // a jump.
    m_from = target->getOpacity();
}
void FadeTo::update(float t)
{
    if (m_target)
        m_target->setOpacity(lerpByte(m_from, m_to, t));
}
Action* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn;
    a->initWithDuration(duration);
    // Sets only the end value; a node that should appear from nothing must be given opacity 0
    // beforehand.
    a->m_to = 255;
    return autoreleased(a);
}
Action* FadeIn::clone() const { return create(m_duration); }

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut;
    a->initWithDuration(duration);
    a->m_to = 0;
    return autoreleased(a);
}
Action* FadeOut::clone() const { return create(m_duration); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    auto* a = new TintTo;
    a->initWithDuration(duration);
    a->m_to = Color3B(r, g, b);
    return autoreleased(a);
}
void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}
void TintTo::update(float t)
{
    if (m_target)
        m_target->setColor(
            Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)));
}
Action* TintTo::clone() const { return create(m_duration, m_to.r, m_to.g, m_to.b); }

// The deltas are signed ints, so a channel can be darkened as well as brightened.
TintBy* TintBy::create(float duration, int dr, int dg, int db)
{
    auto* a = new TintBy;
    a->initWithDuration(duration);
    a->m_dr = dr;
    a->m_dg = dg;
    a->m_db = db;
    return autoreleased(a);
}
void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}
void TintBy::update(float t)
{
    if (!m_target)
        return;
    // Clamping loses the excess, so opposite tints need not cancel: 250 plus 20 stops at 255, and
    // a following -20 gives 235.
    auto ch = [t](uint8_t from, int d) {
        return static_cast<uint8_t>(std::clamp(std::lround(from + d * t), 0L, 255L));
    };
    m_target->setColor(Color3B(ch(m_from.r, m_dr), ch(m_from.g, m_dg), ch(m_from.b, m_db)));
}
Action* TintBy::clone() const { return create(m_duration, m_dr, m_dg, m_db); }

DelayTime* DelayTime::create(float duration)
{
    auto* a = new DelayTime;
    a->initWithDuration(duration);
    return autoreleased(a);
}
// Nothing but the duration needs copying; the action's effect is the time it takes up, for example
// between the parts of a Sequence.
Action* DelayTime::clone() const { return create(m_duration); }

// --- Sequence ------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Stores each part with its start in seconds. Durations 1, 0 and 2 give starts 0, 1 and 1 and a
// total of 3. Null parts are skipped, and an empty list gives a zero-length sequence.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Sequence;
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        ZGE_ASSERT(a != nullptr, "Sequence: null action");
        if (!a)
            continue;
        a->retain();
        s->m_parts.push_back({a, total});
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return autoreleased(s);
}

Sequence::~Sequence()
{
    for (auto& p : m_parts)
        p.action->release();
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No part is started yet; advance() starts each one when its time comes, so that it reads the
    // node as the earlier parts left it.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    // Only the running part needs stopping: finished parts were stopped in advance(), and later
    // ones have not started.
    if (m_currentStarted && m_current < m_parts.size())
        m_parts[m_current].action->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    // Work in seconds so that instants between parts fire exactly when the time reaches them.
    const float time = t >= 1.f ? m_duration : t * m_duration;
    // Most steps only move the running part along: the first round of advance(), by itself.
    if (m_currentStarted && t < 1.f && m_target) {
        // The index is valid here, since m_currentStarted is cleared whenever m_current moves on.
        const Part& p = m_parts[m_current];
        const float d = p.action->getDuration();
        // Both tests can hold only when d is above 0, so the division below needs no check of its
        // own.
        if (time + 1e-6f >= p.start && time + 1e-6f < p.start + d) {
            p.action->update((time - p.start) / d);
            return;
        }
    }
    advance(t, time);
}

// Finishes every part the time has passed, then moves the one it falls in. With parts of 1, 0 and
// 2 seconds and a step from 0.9 to 1.2, the first gets update(1), the second starts and fires, and
// the third starts and gets (1.2 - 1) / 2 = 0.1. m_current never goes back, so another run needs
// startWithTarget().
void Sequence::advance(float t, float time)
{
    Node* target = m_target;
    while (m_current < m_parts.size() && m_target == target && target) {
        FiniteTimeAction* a = m_parts[m_current].action;
        float start = m_parts[m_current].start;
        float d = a->getDuration();
        if (time + 1e-6f < start)
            break;
        if (!m_currentStarted) {
            a->startWithTarget(target);
            m_currentStarted = true;
        }
        // At t of 1 each remaining part counts as finished whatever the rounding of the summed
        // starts, so none is left out at the end.
        bool finished = t >= 1.f || time + 1e-6f >= start + d;
        if (!finished) {
            a->update(d > 0 ? (time - start) / d : 1.f);
            break;
        }
        // Puts the part exactly on its end value even when a long frame jumped past it, before the
        // next part reads the node.
        a->update(1.f);
        // A callback may have stopped this sequence (stopAllActions): then leave everything.
        if (m_target != target)
            return;
        a->stop();
        m_currentStarted = false;
        ++m_current;
    }
}

Action* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> parts;
    for (auto& p : m_parts)
        parts.push_back(cloneOf(p.action));
    return create(parts);
}

// --- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Lasts as long as its longest part; parts of 1 and 3 seconds give 3. Null parts are skipped.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Spawn;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a)
            continue;
        a->retain();
        s->m_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn()
{
    for (auto* a : m_actions)
        a->release();
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // One flag per part, reset for each run.
    m_finished.assign(m_actions.size(), false);
    for (auto* a : m_actions)
        a->startWithTarget(target);
}

void Spawn::stop()
{
    // Parts that finished were already stopped in update(). The size check covers a stop before
    // any start, when m_finished is still empty.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i])
            m_actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    // Back to seconds, because each part has its own length. For parts of 1 and 4 seconds at t
    // 0.5, the time is 2: the first is capped at 1 and finishes, the second gets 0.5.
    float time = t * m_duration;
    Node* target = m_target;
    for (size_t i = 0; i < m_actions.size() && m_target == target; ++i) {
        // A finished part gets no more updates, so an instant among the parts fires once per run
        // and a short part does not keep writing its end value.
        if (m_finished[i])
            continue;
        float d = m_actions[i]->getDuration();
        // A zero-length part goes straight to 1, which also avoids dividing by zero.
        float local = (t >= 1.f || d <= 0.f) ? 1.f : std::min(1.f, time / d);
        m_actions[i]->update(local);
        if (local >= 1.f) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    }
}

Action* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> parts;
    for (auto* a : m_actions)
        parts.push_back(cloneOf(a));
    return create(parts);
}

// --- Repeat / RepeatForever / Speed ---------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* r = new Repeat;
    r->m_inner = action;
    if (action)
        action->retain();
    r->m_times = times;
    // With no inner action or zero times the length is 0, so the action ends on its first step.
    r->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.f);
    return autoreleased(r);
}

Repeat::~Repeat()
{
    if (m_inner)
        m_inner->release();
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_inner && m_times > 0)
        m_inner->startWithTarget(target);
}

void Repeat::stop()
{
    // After the last round the inner action is already stopped and was not started again.
    if (m_inner && m_completed < m_times)
        m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (!m_inner || m_times == 0)
        return;
    Node* target = m_target;
    // Progress counted in rounds. With 3 times and t 0.75 the total is 2.25: two rounds are
    // completed and the third gets 0.25.
    float total = t * static_cast<float>(m_times);
    // At the end the count is taken directly, so rounding cannot lose the last round. A
    // zero-length inner action runs all its rounds in this one update.
    unsigned reached = t >= 1.f ? m_times : static_cast<unsigned>(std::floor(total));
    // Finish every round that ended since the last update, restarting the inner action each time.
    while (m_completed < reached && m_target == target) {
        // Ends the round on its exact final value; the restart then reads the node again, which
        // lets relative actions build up from round to round.
        m_inner->update(1.f);
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times)
            m_inner->startWithTarget(target);
    }
    if (m_completed < m_times && m_target == target)
        m_inner->update(total - static_cast<float>(m_completed));
}

Action* Repeat::clone() const { return create(cloneOf(m_inner), m_times); }

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* r = new RepeatForever;
    r->m_inner = action;
    if (action)
        action->retain();
    return autoreleased(r);
}

RepeatForever::~RepeatForever()
{
    if (m_inner)
        m_inner->release();
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    if (m_inner)
        m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (m_inner)
        m_inner->stop();
    Action::stop();
}

// Drives the inner action through step(), so the inner action keeps its own clock, and restarts it
// each time it is done.
void RepeatForever::step(float dt)
{
    if (!m_inner || !m_target)
        return;
    Node* target = m_target;
    m_inner->step(dt);
    if (m_inner->isDone() && m_target == target) {
        // Must be read before the restart, which sets the elapsed time back to 0. A 0.5 second
        // action that reached 0.6 carries 0.1 into its next round. If it reached 1.8, the excess
        // of 1.3 is cut to 0.3, and the two whole rounds in between are not played.
        float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(target);
        // Carry the overshoot, but a zero-length inner action must not spin within one step.
        if (over > 0.f && m_inner->getDuration() > 0.f)
            m_inner->step(std::fmod(over, m_inner->getDuration()));
    }
}

Action* RepeatForever::clone() const { return create(cloneOf(m_inner)); }

Speed* Speed::create(Action* action, float speed)
{
    auto* s = new Speed;
    s->m_inner = action;
    if (action)
        action->retain();
    s->m_speed = speed;
    return autoreleased(s);
}

Speed::~Speed()
{
    if (m_inner)
        m_inner->release();
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    if (m_inner)
        m_inner->startWithTarget(target);
}

void Speed::stop()
{
    if (m_inner)
        m_inner->stop();
    Action::stop();
}

void Speed::step(float dt)
{
    // Only the time step is scaled: 2 makes the inner action finish in half the time, and 0 holds
    // it still.
    if (m_inner)
        m_inner->step(dt * m_speed);
}

// Without an inner action it counts as done, so the manager drops it after one step.
bool Speed::isDone() const { return !m_inner || m_inner->isDone(); }

Action* Speed::clone() const { return create(cloneOf(m_inner), m_speed); }

// --- Eases ---------------------------------------------------------------------------------------

void ActionEase::initWithAction(ActionInterval* inner, float rate)
{
    m_inner = inner;
    if (inner)
        inner->retain();
    m_rate = rate;
    // The wrapper takes over the inner action's length and does the timing; the inner action
    // receives only eased progress through update(), never step().
    initWithDuration(inner ? inner->getDuration() : 0.f);
}

ActionEase::~ActionEase()
{
    if (m_inner)
        m_inner->release();
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action does the writing to the node, so it needs the target and its start values
    // too.
    if (m_inner)
        m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    if (m_inner)
        m_inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* e = new EaseIn;
    e->initWithAction(action, rate);
    return autoreleased(e);
}
void EaseIn::update(float t)
{
    // With rate 2, progress 0.5 becomes 0.25: slow at first, then faster. 0 and 1 map to
    // themselves for positive rates, so the inner action still ends exactly.
    if (m_inner)
        m_inner->update(easePower(t, m_rate));
}
Action* EaseIn::clone() const { return create(cloneOf(m_inner), m_rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    auto* e = new EaseOut;
    e->initWithAction(action, rate);
    return autoreleased(e);
}
void EaseOut::update(float t)
{
    // The inverse curve of EaseIn: with rate 2, progress 0.25 becomes 0.5. Rate 0 would divide by
    // zero and falls back to linear.
    if (m_inner)
        m_inner->update(m_rate != 0.f ? std::pow(t, 1.f / m_rate) : t);
}
Action* EaseOut::clone() const { return create(cloneOf(m_inner), m_rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    auto* e = new EaseInOut;
    e->initWithAction(action, rate);
    return autoreleased(e);
}
void EaseInOut::update(float t)
{
    if (!m_inner)
        return;
    // Doubling t gives each half its own 0 to 1 range. The second half is the first one mirrored:
    // with rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875, and both halves meet at 0.5.
    float u = t * 2.f;
    float v = u < 1.f ? 0.5f * easePower(u, m_rate) : 1.f - 0.5f * easePower(2.f - u, m_rate);
    m_inner->update(v);
}
Action* EaseInOut::clone() const { return create(cloneOf(m_inner), m_rate); }

// --- Instants ------------------------------------------------------------------------------------

Show* Show::create() { return autoreleased(new Show); }
void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}
Action* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide); }
void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}
Action* Hide::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* r = new RemoveSelf;
    r->m_cleanup = cleanup;
    return autoreleased(r);
}
void RemoveSelf::update(float)
{
    // The parent's reference to the node may go here; during a pass ActionManager::update() holds
    // its own until the node's actions have been stepped.
    if (m_target)
        m_target->removeFromParentAndCleanup(m_cleanup);
}
Action* RemoveSelf::clone() const { return create(m_cleanup); }

CallFunc* CallFunc::create(std::function<void()> fn)
{
    auto* c = new CallFunc;
    c->m_fn = std::move(fn);
    return autoreleased(c);
}
CallFunc* CallFunc::create(std::function<void(Node*)> fn)
{
    auto* c = new CallFunc;
    c->m_fnNode = std::move(fn);
    return autoreleased(c);
}
void CallFunc::update(float)
{
    // Copies: the callback may stop the action that owns this one.
    if (m_fn) {
        auto fn = m_fn;
        fn();
    } else if (m_fnNode) {
        auto fn = m_fnNode;
        // The callback receives the node the action runs on. When both functions are set, the one
        // without a parameter is used; when neither is, nothing happens.
        fn(m_target);
    }
}
Action* CallFunc::clone() const
{
    // Copies both members directly, so the clone keeps whichever form of callback was given, along
    // with a copy of what it captured.
    auto* c = new CallFunc;
    c->m_fn = m_fn;
    c->m_fnNode = m_fnNode;
    return autoreleased(c);
}

} // namespace zge
