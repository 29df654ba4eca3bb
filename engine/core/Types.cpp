/*
 * Holds the shared constants and the heavier maths behind the value types: vector length and the
 * composing, inverting and applying of affine transforms. The operations read their operands and
 * return fresh values, so the order of calls matters only where transforms are composed.
 */
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// These constructors are constexpr with constant arguments, so the values are in place before
// dynamic initialisers in other source files run.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};

const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};

const AffineTransform AffineTransform::IDENTITY{};

// Multiplies the matrices so that `in` acts first. A move by (10, 0) concatenated with a scale by
// 2 sends (1, 1) to (12, 2); the opposite order gives (22, 2).
AffineTransform AffineTransform::concat(const AffineTransform& in) const {
    AffineTransform r;
    r.a = a * in.a + c * in.b;
    r.b = b * in.a + d * in.b;
    r.c = a * in.c + c * in.d;
    r.d = b * in.c + d * in.d;
    r.tx = a * in.tx + c * in.ty + tx;
    r.ty = b * in.tx + d * in.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return IDENTITY;  // a collapsed node (scale 0) has no meaningful inverse
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The translation is undone in the inverted axes. With a = d = 2 and tx = 10, det is 4 and
    // r.tx is -20 * 0.25 = -5, so 16 maps back to 3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped. A
    // quarter turn (a=0, b=1, c=-1, d=0) turns Rect(0, 0, 2, 1) into Rect(-1, 0, 1, 2).
    Vec2 p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                 apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
