/*
 * Draws part of a sprite's picture to show a percentage, as a bar or as a clockwise fan, and
 * animates that percentage with two actions. The setters clamp and store their values; draw reads
 * them afresh, gets a shape in the unit box from barRegion or radialFan, and turns it into
 * textured triangles scaled to the timer's content size. The retained sprite supplies frame,
 * texture and blend function, while colour and opacity come from the timer. The actions go through
 * setPercentage, so their results are clamped too.
 */
#include "zge/ProgressTimer.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Renderer.h"
#include "zge/Sprite.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Where a ray from `m` (inside the unit box) at clockwise angle `a` from straight up leaves the box.
Vec2 rayExit(const Vec2& m, float a)
{
    float dx = std::sin(a), dy = std::cos(a);
    // The nearest wall wins, so t starts beyond any real distance and shrinks. The 1e-6 limits
    // skip walls the ray runs along, which would divide by almost zero. From (0.5, 0.5) at angle
    // 0, t becomes 0.5 and the exit is (0.5, 1).
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - m.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -m.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - m.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -m.y / dy);
    return Vec2(std::clamp(m.x + dx * t, 0.f, 1.f), std::clamp(m.y + dy * t, 0.f, 1.f));
}

float clockwiseAngle(const Vec2& from, const Vec2& to)
{
    // Passing x before y measures from straight up and turns clockwise. The left half comes out
    // negative, hence the added turn: from the centre to (0, 0) gives -2.356, which becomes 3.927.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0 ? a + kTwoPi : a;
}

} // namespace

ProgressTimer* ProgressTimer::create(Node* sprite)
{
    auto* p = new ProgressTimer();
    if (p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    p->release();
    return nullptr;
}

bool ProgressTimer::initWithSprite(Node* sprite)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer()
{
    setSprite(nullptr);
}

void ProgressTimer::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    w.field("percent", m_percentage);
    w.field("progressType", m_type == Type::Bar ? "bar" : "radial");
}

void ProgressTimer::setSprite(Node* sprite)
{
    if (sprite == m_sprite)
        return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (sprite)
        sprite->retain();
    if (m_sprite)
        m_sprite->release();
    m_sprite = sprite;
    if (m_sprite)
        setContentSize(m_sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent)
{
    m_percentage = std::clamp(percent, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& p)
{
    m_midpoint = Vec2(std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r)
{
    m_barChangeRate = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

Rect ProgressTimer::barRegion(float percent, const Vec2& mid, const Vec2& rate)
{
    float alpha = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Along an axis that changes the extent is alpha, along one that does not it stays whole; the
    // midpoint keeps its relative place inside the shown part.
    float w = 1 - rate.x * (1 - alpha);
    float h = 1 - rate.y * (1 - alpha);
    return Rect(mid.x * (1 - w), mid.y * (1 - h), w, h);
}

// The first point is the hub; the others follow the box edge clockwise from straight above it. At
// 50 percent around the centre they are (0.5, 1), (1, 1), (1, 0) and (0.5, 0). At zero the fan is
// empty.
std::vector<Vec2> ProgressTimer::radialFan(float percent, const Vec2& mid)
{
    std::vector<Vec2> fan;
    float alpha = std::clamp(percent, 0.f, 100.f) / 100.f;
    if (alpha <= 0)
        return fan;
    float end = alpha * kTwoPi;
    fan.push_back(mid);
    fan.push_back(rayExit(mid, 0));
    struct Corner { float angle; Vec2 p; };
    std::vector<Corner> corners;
    for (const Vec2& c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        if (c == mid)
            continue;
        corners.push_back({clockwiseAngle(mid, c), c});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    // Both comparisons are strict because a corner at angle 0 is already the first edge point, and
    // one exactly at the end angle is added by the last ray.
    for (const auto& c : corners)
        if (c.angle > 0 && c.angle < end)
            fan.push_back(c.p);
    // At 100 percent the start ray is used again, so the fan closes on the same point without
    // rounding from sin and cos.
    fan.push_back(alpha >= 1 ? rayExit(mid, 0) : rayExit(mid, end));
    return fan;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& world)
{
    auto* sprite = dynamic_cast<Sprite*>(m_sprite);
    if (!sprite || !sprite->getSpriteFrame() || !sprite->getTexture() || m_percentage <= 0)
        return;
    const SpriteFrame& f = *sprite->getSpriteFrame();
    const Size& size = getContentSize();
    Rect box = f.trimmedBox();
    if (size.width <= 0 || size.height <= 0 || box.size.width <= 0 || box.size.height <= 0)
        return;
    const Color3B& tint = getDisplayedColor();
    Color4B colour(tint.r, tint.g, tint.b, getDisplayedOpacity());

    // Normalised content point -> vertex with its texture coordinate in the frame's pixels.
    auto vertex = [&](const Vec2& n) {
        Vec2 local(n.x * size.width, n.y * size.height);
        float fx = std::clamp((local.x - box.origin.x) / box.size.width, 0.f, 1.f);
        float fy = std::clamp((local.y - box.origin.y) / box.size.height, 0.f, 1.f);
        const Rect& r = f.rect;
        // Texture rows run downwards, hence 1 - fy. A rotated frame lies on its side while rect
        // keeps the upright size, so the axes swap: with origin (10, 20) and size 30 by 40, the
        // top right corner maps to (50, 50).
        Vec2 uv = f.rotated ? Vec2(r.origin.x + fy * r.size.height, r.origin.y + fx * r.size.width)
                            : Vec2(r.origin.x + fx * r.size.width, r.origin.y + (1 - fy) * r.size.height);
        return RenderVertex{local, uv, colour};
    };

    std::vector<RenderVertex> tris;
    if (m_type == Type::Bar) {
        Rect b = barRegion(m_percentage, m_midpoint, m_barChangeRate);
        Vec2 p0 = b.origin, p1(b.getMaxX(), b.getMinY()), p2(b.getMaxX(), b.getMaxY()), p3(b.getMinX(), b.getMaxY());
        for (const Vec2& p : {p0, p1, p2, p0, p2, p3})
            tris.push_back(vertex(p));
    } else {
        std::vector<Vec2> fan = radialFan(m_percentage, m_midpoint);
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            tris.push_back(vertex(fan[0]));
            tris.push_back(vertex(fan[i]));
            tris.push_back(vertex(fan[i + 1]));
        }
    }
    if (!tris.empty())
        renderer->drawTriangles(sprite->getTexture().get(), tris.data(), tris.size(), world, sprite->getBlendFunc());
}

// --- actions -------------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent)
{
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->m_to = percent;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) {
        logError("ProgressTo runs only on a progress timer");
        m_from = m_to;
        return;
    }
    m_from = timer->getPercentage();
    // A full timer starts over from empty: at 100 with a goal of 60 it climbs from 0 to 60 instead
    // of falling.
    if (m_from >= 100.f)
        m_from = 0;
}

void ProgressTo::update(float t)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

Action* ProgressTo::clone() const
{
    return create(m_duration, m_to);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->m_from = fromPercent;
    a->m_to = toPercent;
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t)
{
    // The check sits in update, so a wrong target logs the message on every step, while ProgressTo
    // logs it once at the start.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
    else
        logError("ProgressFromTo runs only on a progress timer");
}

Action* ProgressFromTo::clone() const
{
    return create(m_duration, m_from, m_to);
}

} // namespace zge
