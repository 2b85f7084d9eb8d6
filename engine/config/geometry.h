#pragma once
// Rectangle and point tests on the Win32 RECT and POINT records.

#include "platform/crt/win_types.h"

using Rect = RECT;
using Point = POINT;

// True unless left < right and top < bottom.
bool IsRectEmptyOrInverted(const RECT& r);
// Moves each edge of dst outward as far as src's.
void IncludeRect(RECT& dst, const RECT& src);
// An empty src changes nothing; an empty dst becomes src.
void UnionRectInPlace(RECT& dst, const RECT& src);
// left <= x < right and top <= y < bottom; false for an empty rectangle.
bool PointInRectHalfOpen(const POINT& p, const RECT& r);
bool PointsEqual(const POINT& a, const POINT& b);
// sqrt(x*x + y*y) truncated toward zero.
int VectorLength(const POINT& v);
