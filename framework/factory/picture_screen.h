#pragma once
// A screen whose first child shows a picture and whose size is that
// picture's (the help screens are built on it).

#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"

class PictureScreen : public Screen {
public:
    // The picture is opened (kind 0); when it does not open the screen is
    // empty and of size 0 x 0.
    PictureScreen(POINT pos, const char* pictureName);

    const RefPtr<PictureSprite>& Background() const { return background_; }

private:
    PictureScreen(POINT pos, RefPtr<PictureSprite> background);

    RefPtr<PictureSprite> background_;
};
