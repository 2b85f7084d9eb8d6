/*
 * Polls its picture; without one it reports 0, so the screen stays.
 */
#include "framework/modules/clip_wait_sprite.h"

int ClipWaitSprite::GetExitCode(int* value) {
    if (value) *value = 0;
    return picture_ && picture_->IsFinished() ? 1 : 0;
}
