#pragma once
// The display set-up that the main window runs once when its window exists.

#include "engine/display/display.h"
#include "engine/display/draw_engine.h"
#include "engine/display/pixel_packing.h"
#include "engine/display/surface.h"

// The main window's display fields.
struct ScreenSurfaces {
    Surface primary_;
    Surface back_;
    bool pageFlipping_ = false;  // never: the program copies, it does not flip
    // Full screen (0, 0, width, height); windowed the client area on the
    // desktop, kept up to date by the window's move handler.
    RECT screenRect_;
    PixelPacking packing_;
    bool hardwareBlit_ = false;
    bool hardwareColourKey_ = false;
};

// Opens device 0, sets the cooperative level (and full screen the 16-bit
// mode closest to width x height, at 60 Hz or the mode's own rate), makes
// the primary and the back surface, works out both capability flags, points
// the draw engine at the surfaces and prepares its frame list, and takes the
// packing of the primary surface. The flags and the packing are also
// published to TheDisplayFlags and TheScreenPacking. False when the device
// cannot be opened or a surface cannot be made.
bool SetUpDisplay(Display& display, HWND window, bool windowed, int width, int height,
                  DrawEngine& drawEngine, ScreenSurfaces& out);

// Blits the keyed surface's 10 x 10 top-left corner onto the back surface at
// (0, 0) with its source key; when the back surface then holds the key value
// 48 at (0, 0) the key was ignored: hardwareColourKey_ becomes false (also in
// TheDisplayFlags). Runs only while hardwareColourKey_ is set. The keyed
// surface is the set-up's text picture's (cleared to 48, its key):
// ColourKeyTestPicture makes that picture and runs this test.
void ColourKeySelfTest(ScreenSurfaces& screen, const Surface& keyed);
