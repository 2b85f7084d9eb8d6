/*
 * Builds a screen around one opened picture, taking the size from the picture before adding it as
 * a child.
 */
#include "framework/factory/picture_screen.h"

#include "framework/factory/sprite_factory.h"

namespace {

SIZE SizeOf(const RefPtr<PictureSprite>& sprite) {
    int w = 0;
    int h = 0;
    if (sprite) sprite->GetSize(&w, &h);
    return SIZE{w, h};
}

}  // namespace

PictureScreen::PictureScreen(POINT pos, const char* pictureName)
    : PictureScreen(pos, MakeOpenedPictureSprite(0, POINT{0, 0}, pictureName)) {}

// The base is initialised before the member, so both SizeOf calls still see the pointer that is
// then moved away.
PictureScreen::PictureScreen(POINT pos, RefPtr<PictureSprite> background)
    : Screen(SizeOf(background).cx, SizeOf(background).cy, pos), background_(std::move(background)) {
    if (background_) AddChild(background_);
}
