/*
 * Keeps two unowned process-wide pointers behind getters and setters, with no locking and no null
 * check.
 */
#include "engine/pictures/picture_context.h"

namespace {

DrawEngine* drawEngine = nullptr;
IDirectDraw2* directDraw = nullptr;

}  // namespace

DrawEngine* TheDrawEngine() { return drawEngine; }
void SetTheDrawEngine(DrawEngine* engine) { drawEngine = engine; }
IDirectDraw2* TheDirectDraw() { return directDraw; }
void SetTheDirectDraw(IDirectDraw2* dd) { directDraw = dd; }
