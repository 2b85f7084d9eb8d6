/*
 * Keeps the pointer's position inside a rectangle and passes shape numbers on to its picture when
 * that picture is a frame source.
 */
#include "framework/scene/cursor.h"

#include "framework/scene/frame_source.h"

Cursor::Cursor(int width, int height) : clamp_{0, 0, width, height} {}

bool Cursor::IsReady() {
    RefPtr<Picture> standard = GetDefaultPicture();
    RefPtr<Picture> drawn = GetPicture();
    // Both pictures are asked before the answers are joined, so a default picture that is not
    // ready does not keep the drawn one from being asked.
    const bool first = !standard || standard->IsReady();
    const bool second = !drawn || drawn->IsReady();
    return first && second;
}

void Cursor::MoveTo(POINT p) {
    if (p.x == x_ && p.y == y_) return;
    // The right edge is exclusive: with a width of 800, an x of 900 becomes 799.
    x_ = p.x < clamp_.left ? clamp_.left : (p.x >= clamp_.right ? clamp_.right - 1 : p.x);
    y_ = p.y < clamp_.top ? clamp_.top : (p.y >= clamp_.bottom ? clamp_.bottom - 1 : p.y);
}

FrameSource* Cursor::Shapes() { return dynamic_cast<FrameSource*>(GetPicture().get()); }

void Cursor::SetShape(int n) {
    FrameSource* shapes = Shapes();
    if (!shapes || shapes->GetIndex() == n || n < 0 || n >= shapes->Count()) return;
    shapes->SetIndex(n);
}

int Cursor::GetShape() {
    FrameSource* shapes = Shapes();
    return shapes ? shapes->GetIndex() : 0;
}
