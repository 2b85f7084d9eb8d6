/*
 * Converts between points relative to a hotspot and the picture's own pixels, for drawing and for
 * hit tests.
 */
#include "framework/scene/picture_draw.h"

#include "engine/config/geometry.h"

RECT PictureRectAroundHotspot(Picture& picture) {
    POINT hot{0, 0};
    picture.GetHotspot(&hot);
    int w = 0;
    int h = 0;
    picture.GetSize(&w, &h);
    // A 100 x 50 picture with hotspot (10, 5) gives (-10, -5, 90, 45). Point (-10, -5) is then
    // pixel (0, 0), while x = 90 is already outside.
    return RECT{-hot.x, -hot.y, w - hot.x, h - hot.y};
}

void DrawPicture(Picture& picture, POINT at) {
    POINT hot{0, 0};
    picture.GetHotspot(&hot);
    picture.Draw(POINT{at.x - hot.x, at.y - hot.y});
}

COLORREF PictureHitAt(POINT p, Picture& picture) {
    if (!PointInRectHalfOpen(p, PictureRectAroundHotspot(picture))) return 0;
    POINT hot{0, 0};
    picture.GetHotspot(&hot);
    return picture.GetPixel(POINT{p.x + hot.x, p.y + hot.y});
}

bool IsPictureTransparentAt(POINT p, Picture& picture) {
    if (!PointInRectHalfOpen(p, PictureRectAroundHotspot(picture))) return true;
    POINT hot{0, 0};
    picture.GetHotspot(&hot);
    return picture.IsTransparentAt(POINT{p.x + hot.x, p.y + hot.y});
}
