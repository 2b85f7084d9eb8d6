#pragma once
// A mask picture placed on the screen whose colours name areas: the colour
// under a point names the area there; black, or a point off the mask, is
// no area. The counting and sets activities drop elements into the areas.

#include "engine/pictures/picture.h"
#include "framework/scene/picture_sprite_base.h"

class MaskArea : public RefCounted {
  public:
    // pos: where the mask's top-left corner lies on the screen.
    MaskArea(RefPtr<Picture> mask, POINT pos) : mask_(std::move(mask)), pos_(pos) {}

    // The GDI colour of the mask under the screen point; 0 for none.
    COLORREF AreaAt(POINT p);

    POINT Pos() const { return pos_; }
    const RefPtr<Picture>& Mask() const { return mask_; }

  private:
    RefPtr<Picture> mask_;
    POINT pos_;
};

// Moves the element about two pixels at a time, at most 30 steps, until all
// four corners of its picture lie in the area (dropped with the mouse at p).
void NudgeIntoArea(PictureSpriteBase& element, MaskArea& mask, COLORREF area, POINT p);

// The centre of the element's picture on the screen (integer halves).
POINT ElementCentre(PictureSpriteBase& element);
