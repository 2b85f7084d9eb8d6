#pragma once
// The leaf sprites that show one picture at their position (the picture's
// hotspot lands on it).

#include "framework/scene/sprite.h"

class PictureSpriteBase : public Sprite {
public:
    using Sprite::Sprite;

    // The picture shown now; null for none.
    virtual RefPtr<Picture> GetPicture() = 0;

    // When the show-picture flag is set.
    void Draw() override;
    // The cursor picture and the shown picture are ready.
    bool IsReady() override;
    // (position, position + picture size); an empty rectangle at the
    // position without a picture.
    RECT GetRect() override;
    // The picture is not transparent at the point minus the position.
    bool HitTest(POINT p) override;

    // The shown picture's size, (0, 0) without one.
    void GetSize(int* width, int* height);
    bool ShowsPicture() const { return showPicture_; }
    void SetShowPicture(bool show) { showPicture_ = show; }

protected:
    bool showPicture_ = true;
};
