/*
 * Colour constants and the geometry for points, rectangles and 2D affine transforms. Rectangles
 * are compared and joined by their minimum and maximum edges, and a transformed rectangle comes
 * back as its upright bounding box.
 */
#include "zge/Types.h"

#include <algorithm>
#include <cmath>

namespace zge {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// Edges count as inside, so a point on the border of two adjoining rectangles is in both.
bool Rect::containsPoint(const Vec2& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const
{
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
}

// An empty rectangle still counts with its position: joining a 0 x 0 one at the origin stretches
// the result to the origin.
Rect Rect::unionWith(const Rect& r) const
{
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::translation(float x, float y)
{
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy)
{
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotationDegrees(float degrees)
{
    // Clockwise on a y-up screen is a negative mathematical angle.
    double r = -static_cast<double>(degrees) * M_PI / 180.0;
    // For 90 degrees c is 0 and s is -1, so the point (1, 0) goes to (0, -1), a clockwise turn.
    float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    AffineTransform t;
    t.a = c;
    t.b = s;
    t.c = -s;
    t.d = c;
    return t;
}

Rect AffineTransform::apply(const Rect& r) const
{
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::inverse() const
{
    double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (std::fabs(det) < 1e-12)
        return {};
    AffineTransform r;
    r.a = static_cast<float>(d / det);
    r.b = static_cast<float>(-b / det);
    r.c = static_cast<float>(-c / det);
    r.d = static_cast<float>(a / det);
    r.tx = static_cast<float>((c * static_cast<double>(ty) - d * static_cast<double>(tx)) / det);
    r.ty = static_cast<float>((b * static_cast<double>(tx) - a * static_cast<double>(ty)) / det);
    return r;
}

} // namespace zge
