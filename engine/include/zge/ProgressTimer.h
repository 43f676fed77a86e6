#ifndef ZGE_PROGRESSTIMER_H
#define ZGE_PROGRESSTIMER_H

#include "zge/Actions.h"
#include "zge/Node.h"

#include <vector>

namespace zge {

/// Shows part of a sprite's picture by a percentage: a bar that grows from its midpoint along the
/// axes of its bar change rate, or a clockwise sweep from twelve o'clock around its midpoint. The
/// sprite is held, not added as a child; colour and opacity set on the timer tint the picture.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// `sprite` is normally a Sprite; any node with a content size gives the timer its size.
    static ProgressTimer* create(Node* sprite);
    bool initWithSprite(Node* sprite);
    ~ProgressTimer() override;
    const char* kindName() const override { return "ProgressTimer"; }
    void dumpFields(DumpWriter& w) const override;
    bool isColorCapable() const override { return true; }

    void setSprite(Node* sprite);
    Node* getSprite() const { return m_sprite; }
    void setType(Type t) { m_type = t; }
    Type getType() const { return m_type; }
    /// 0-100, clamped.
    void setPercentage(float percent);
    float getPercentage() const { return m_percentage; }
    /// Normalised point the bar grows from, or the centre of the sweep.
    void setMidpoint(const Vec2& p);
    const Vec2& getMidpoint() const { return m_midpoint; }
    /// Per axis, 1 lets the bar grow along it and 0 keeps it full; (1, 0) fills from the midpoint
    /// horizontally.
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    /// The shown part of a bar in normalised content coordinates (x0, y0, x1 - x0, y1 - y0).
    static Rect barRegion(float percent, const Vec2& midpoint, const Vec2& changeRate);
    /// The shown part of a radial timer as a fan in normalised coordinates: the centre first, then
    /// the outline clockwise from twelve o'clock. Empty at 0 percent.
    static std::vector<Vec2> radialFan(float percent, const Vec2& midpoint);

    void draw(Renderer* renderer, const AffineTransform& world) override;

private:
    Node* m_sprite = nullptr;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
};

/// Runs a progress timer's percentage to a value. A timer that stands at 100 when the action starts
/// is taken from 0, so re-running a full charge fills it again from empty.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    float m_to = 0, m_from = 0;
};

/// Runs a progress timer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    Action* clone() const override;

protected:
    float m_from = 0, m_to = 0;
};

} // namespace zge

#endif
