/*
 * Plain arithmetic on rectangles and points, in which a rectangle without positive width and
 * height counts as empty.
 */
#include "engine/config/geometry.h"

#include <algorithm>
#include <cmath>

bool IsRectEmptyOrInverted(const RECT& r) { return !(r.left < r.right && r.top < r.bottom); }

void IncludeRect(RECT& dst, const RECT& src) {
    dst.left = std::min(dst.left, src.left);
    dst.top = std::min(dst.top, src.top);
    dst.right = std::max(dst.right, src.right);
    dst.bottom = std::max(dst.bottom, src.bottom);
}

void UnionRectInPlace(RECT& dst, const RECT& src) {
    // Empty rectangles are sorted out before IncludeRect, which does not check: an empty one at
    // 0,0 would pull dst's edges to the origin.
    if (IsRectEmptyOrInverted(src)) return;
    if (IsRectEmptyOrInverted(dst)) {
        dst = src;
        return;
    }
    IncludeRect(dst, src);
}

bool PointInRectHalfOpen(const POINT& p, const RECT& r) {
    if (IsRectEmptyOrInverted(r)) return false;
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool PointsEqual(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

int VectorLength(const POINT& v) {
    // Squared as doubles, because 50000 * 50000 already overflows a 32-bit integer.
    const double x = v.x, y = v.y;
    return static_cast<int>(std::sqrt(x * x + y * y));
}
