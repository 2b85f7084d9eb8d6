/*
 * Default behaviour of a sprite that holds no others: it answers name and focus queries for itself
 * alone, while Screen overrides them. Positions stay doubles and are rounded only on reading.
 */
#include "framework/scene/sprite.h"

#include <cmath>
#include <cstring>

void PositionedObject::SetPos(POINT p) {
    x_ = p.x;
    y_ = p.y;
}

void PositionedObject::MoveBy(POINT delta) {
    x_ += delta.x;
    y_ += delta.y;
}

void PositionedObject::SetPos(double x, double y) {
    x_ = x;
    y_ = y;
}

void PositionedObject::MoveBy(double dx, double dy) {
    x_ += dx;
    y_ += dy;
}

// Rounds a copy, so fractions add up across moves: from 10, two moves by 0.4 give 10.8, read as
// 11. A tie such as 2.5 reads as 2.
POINT Sprite::GetPos() const {
    // lrint rounds in the default mode: to nearest, ties to even.
    return POINT{static_cast<LONG>(std::lrint(x_)), static_cast<LONG>(std::lrint(y_))};
}

bool Sprite::IsReady() { return !cursorPicture_ || cursorPicture_->IsReady(); }

int Sprite::GetExitCode(int* value) {
    if (value) *value = -1;
    return 0;
}

bool Sprite::FocusObject(Sprite* target) { return target == this && SetFocus(true); }

bool Sprite::HasName(const char* name) const {
    const char* own = GetName();
    return own && name && std::strcmp(own, name) == 0;
}

RefPtr<Sprite> Sprite::FindByName(const char* name) {
    return HasName(name) ? RefPtr<Sprite>(this) : RefPtr<Sprite>();
}

void WeakRefTo(Sprite* element, WeakRef& ref) { ref = WeakRef::FromObject(element); }
