#pragma once
// An element the child drags into the areas of a mask: dropped with the
// mouse over an area it is nudged inside it, dropped anywhere else it goes
// back home. It keeps the mouse while it is dragged.

#include "activities/learning/common/mask_area.h"
#include "framework/widgets/picture_sprite.h"

class MaskDropSprite : public PictureSprite {
  public:
    // Home is where the element is made.
    MaskDropSprite(POINT pos, RefPtr<MaskArea> mask);

    bool ReleasesMouse(Cursor& /*cursor*/) override { return !dragging_; }
    bool OnMouseMove(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;

    void GoHome() { SetPos(home_); }
    POINT Home() const { return home_; }
    bool Dragging() const { return dragging_; }
    const RefPtr<MaskArea>& Mask() const { return mask_; }

  protected:
    POINT DragPosition(const Cursor& cursor) const;

    RefPtr<MaskArea> mask_;
    POINT home_;
    bool dragging_ = false;
    POINT grabbedAt_{0, 0};
    POINT grabMouse_{0, 0};
};

// The next frame is drawn in full.
void ForgetDrawnFrames();
