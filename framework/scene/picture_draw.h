#pragma once
// Pictures placed by their hotspot: a sprite's position is where the
// picture's hotspot lands. Outside the picture nothing is hit.

#include "engine/pictures/picture.h"
#include "platform/crt/win_types.h"

// (-hot.x, -hot.y, width - hot.x, height - hot.y).
RECT PictureRectAroundHotspot(Picture& picture);
// Draws with the hotspot on the point.
void DrawPicture(Picture& picture, POINT at);
// The pixel at the point (relative to the hotspot), 0 outside the picture.
COLORREF PictureHitAt(POINT p, Picture& picture);
// True outside the picture, else the picture's own transparency test.
bool IsPictureTransparentAt(POINT p, Picture& picture);
