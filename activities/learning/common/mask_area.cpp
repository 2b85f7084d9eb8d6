/*
 * Finds the mask colour under a screen point and moves a dropped element into the area of that
 * colour. The caller takes the colour from AreaAt, and NudgeIntoArea compares the element's
 * corners with it.
 */
#include "activities/learning/common/mask_area.h"

#include "engine/config/geometry.h"

COLORREF MaskArea::AreaAt(POINT p) {
    if (!mask_) return 0;
    int width = 0, height = 0;
    mask_->GetSize(&width, &height);
    const POINT at{p.x - pos_.x, p.y - pos_.y};
    if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) return 0;
    return mask_->GetPixel(at);
}

void NudgeIntoArea(PictureSpriteBase& element, MaskArea& mask, COLORREF area, POINT p) {
    constexpr int kMaxSteps = 30;
    for (int step = 0; step < kMaxSteps; ++step) {
        int width = 0, height = 0;
        element.GetSize(&width, &height);
        const POINT pos = element.GetPos();
        const POINT corners[4] = {{pos.x, pos.y},
                                  {pos.x + width, pos.y},
                                  {pos.x, pos.y + height},
                                  {pos.x + width, pos.y + height}};
        long inX = p.x, inY = p.y, outX = 0, outY = 0;
        // The drop point counts as one inside point, so in is never zero as a divisor.
        int in = 1, out = 0;
        for (const POINT& c : corners) {
            if (mask.AreaAt(c) == area) {
                inX += c.x, inY += c.y, ++in;
            } else {
                outX += c.x, outY += c.y, ++out;
            }
        }
        if (out == 0) return;
        const POINT d{static_cast<LONG>(inX / in - outX / out),
                      static_cast<LONG>(inY / in - outY / out)};
        // Half the distance as divisor makes a step of about two pixels: d = (0, -10) gives n = 5
        // and a move of (0, -2). Below length 2, n is 0 and the search stops.
        const int n = VectorLength(d) / 2;
        if (n == 0) return;
        element.MoveBy(POINT{d.x / n, d.y / n});
    }
}

POINT ElementCentre(PictureSpriteBase& element) {
    int width = 0, height = 0;
    element.GetSize(&width, &height);
    const POINT pos = element.GetPos();
    return POINT{pos.x + width / 2, pos.y + height / 2};
}
