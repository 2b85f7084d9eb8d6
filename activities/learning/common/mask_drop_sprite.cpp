/*
 * Drags a sprite with the mouse and settles it on release: in the mask area under the pointer, or
 * home when there is none.
 */
#include "activities/learning/common/mask_drop_sprite.h"

#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "framework/scene/cursor.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

MaskDropSprite::MaskDropSprite(POINT pos, RefPtr<MaskArea> mask)
    : PictureSprite(pos), mask_(std::move(mask)), home_(pos) {}

// Keeps the grip: a sprite at (100, 50) grabbed at (110, 60) is at (120, 50) when the mouse
// reaches (130, 60).
POINT MaskDropSprite::DragPosition(const Cursor& cursor) const {
    const POINT mouse = cursor.GetPos();
    return POINT{grabbedAt_.x + mouse.x - grabMouse_.x, grabbedAt_.y + mouse.y - grabMouse_.y};
}

bool MaskDropSprite::OnMouseMove(Cursor& cursor) {
    if (dragging_) SetPos(DragPosition(cursor));
    return true;
}

void MaskDropSprite::OnLButtonDown(Cursor& cursor) {
    dragging_ = true;
    grabbedAt_ = GetPos();
    grabMouse_ = cursor.GetPos();
}

void MaskDropSprite::OnLButtonUp(Cursor& cursor) {
    if (!dragging_) return;
    dragging_ = false;
    const POINT mouse = cursor.GetPos();
    // The pointer decides, not the sprite's corners; no mask counts as no area.
    const COLORREF area = mask_ ? mask_->AreaAt(mouse) : 0;
    if (area == 0) {
        GoHome();
        return;
    }
    SetPos(DragPosition(cursor));
    NudgeIntoArea(*this, *mask_, area, mouse);
}

void ForgetDrawnFrames() {
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
}
