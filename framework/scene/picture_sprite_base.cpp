/*
 * Draws and measures whatever picture GetPicture returns at the moment of the call. Each method
 * fetches it again and holds a counted reference while using it, so subclasses may change the
 * picture between calls.
 */
#include "framework/scene/picture_sprite_base.h"

#include "framework/scene/picture_draw.h"

void PictureSpriteBase::Draw() {
    if (!showPicture_) return;
    RefPtr<Picture> picture = GetPicture();
    if (picture) DrawPicture(*picture, GetPos());
}

bool PictureSpriteBase::IsReady() {
    if (!Sprite::IsReady()) return false;
    RefPtr<Picture> picture = GetPicture();
    return !picture || picture->IsReady();
}

void PictureSpriteBase::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    RefPtr<Picture> picture = GetPicture();
    if (picture) picture->GetSize(width, height);
}

RECT PictureSpriteBase::GetRect() {
    const POINT pos = GetPos();
    int w = 0;
    int h = 0;
    GetSize(&w, &h);
    return RECT{pos.x, pos.y, pos.x + w, pos.y + h};
}

bool PictureSpriteBase::HitTest(POINT p) {
    RefPtr<Picture> picture = GetPicture();
    if (!picture) return false;
    const POINT pos = GetPos();
    // Subtracting the position leaves a hotspot-relative point: position (100, 50) and p (110, 55)
    // give (10, 5).
    return !IsPictureTransparentAt(POINT{p.x - pos.x, p.y - pos.y}, *picture);
}
