/*
 * Adds the offset to the wrapped hotspot, so DrawPicture places the picture that much further left
 * and up.
 */
#include "framework/scene/offset_picture.h"

OffsetPicture::OffsetPicture(POINT offset, RefPtr<Picture> picture)
    : picture_(std::move(picture)), offset_(offset) {}

void OffsetPicture::GetHotspot(POINT* hotspot) {
    picture_->GetHotspot(hotspot);
    hotspot->x += offset_.x;
    hotspot->y += offset_.y;
}
