#pragma once
// The plain sprite of pictures, texts and movies: it shows one picture.

#include "framework/scene/picture_sprite_base.h"

class PictureSprite : public PictureSpriteBase {
public:
    // Shows nothing until a picture is set.
    explicit PictureSprite(POINT pos) : PictureSpriteBase(pos) {}

    RefPtr<Picture> GetPicture() override { return picture_; }
    void SetPicture(RefPtr<Picture> picture) { picture_ = std::move(picture); }

protected:
    RefPtr<Picture> picture_;
};

// Over a please-wait picture the pointer disappears.
class PleaseWaitSprite : public PictureSprite {
public:
    explicit PleaseWaitSprite(POINT pos);
};
