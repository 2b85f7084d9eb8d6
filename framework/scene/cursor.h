#pragma once
// The pointer the program draws itself. The main window owns the one cursor
// and makes its kind (one picture, or numbered shapes); sprites read its
// position and ask it to show their own pointer picture.

#include "engine/config/ref_counted.h"
#include "engine/pictures/picture.h"
#include "platform/crt/win_types.h"

class FrameSource;

class Cursor : public RefCounted {
public:
    // Clamped to (0, 0, width, height), at (0, 0), no flags.
    Cursor(int width, int height);

    // The picture drawn.
    virtual RefPtr<Picture> GetPicture() = 0;
    // The picture shown when no element asks for another.
    virtual RefPtr<Picture> GetDefaultPicture() = 0;
    virtual void SetPicture(const RefPtr<Picture>& picture) = 0;
    // Restores lost surfaces of the default and the drawn picture.
    virtual bool IsReady();

    // p is in scene coordinates (the caller adds the draw origin); the
    // position is clamped into the clamp rectangle.
    void MoveTo(POINT p);
    void MoveBy(POINT delta) { MoveTo(POINT{x_ + delta.x, y_ + delta.y}); }
    POINT GetPos() const { return POINT{x_, y_}; }

    // The shown frame of the picture when it is a frame source; a number
    // outside the shapes is ignored.
    void SetShape(int n);
    int GetShape();
    // Back to the default picture.
    void Refresh() { SetPicture(GetDefaultPicture()); }

    int x_ = 0;
    int y_ = 0;
    bool leftButton_ = false;
    bool rightButton_ = false;
    bool hidden_ = false;
    RECT clamp_;

private:
    FrameSource* Shapes();
};
