/*
 * Queues a solid fill of the picture's size at the draw point; without a draw engine nothing is
 * drawn.
 */
#include "framework/scene/filled_rect_picture.h"

#include "engine/pictures/picture_context.h"

void FilledRectPicture::Draw(POINT at) {
    if (DrawEngine* engine = TheDrawEngine()) {
        engine->QueueFill(RECT{at.x, at.y, at.x + size_.cx, at.y + size_.cy}, colour_);
    }
}
