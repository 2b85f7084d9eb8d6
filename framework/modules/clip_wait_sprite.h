#pragma once
// Shows a clip and ends its screen (code 1, value 0) once the clip has
// played to its end.

#include "framework/widgets/picture_sprite.h"

class ClipWaitSprite : public PictureSprite {
  public:
    using PictureSprite::PictureSprite;
    // 1 once the picture's timeline is finished, else 0; the value is 0.
    int GetExitCode(int* value) override;
};
