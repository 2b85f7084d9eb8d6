#pragma once
// The draw engine pictures queue their blits on and the DirectDraw interface
// they make surfaces on. The main window sets both when its display is set
// up; they stay null until then (pictures then draw nothing).

#include "engine/display/draw_engine.h"

DrawEngine* TheDrawEngine();
void SetTheDrawEngine(DrawEngine* engine);
IDirectDraw2* TheDirectDraw();
void SetTheDirectDraw(IDirectDraw2* directDraw);
