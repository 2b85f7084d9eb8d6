/*
 * Hides the pointer over a please-wait sprite with an empty cursor picture.
 */
#include "framework/widgets/picture_sprite.h"

#include "framework/scene/blank_picture.h"

PleaseWaitSprite::PleaseWaitSprite(POINT pos) : PictureSprite(pos) {
    SetCursorPicture(MakeRef<BlankPicture>(SIZE{0, 0}, true));
}
