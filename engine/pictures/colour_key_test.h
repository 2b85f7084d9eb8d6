#pragma once
// The display set-up's colour-key self test, run on a real text picture.

#include "engine/display/display_setup.h"
#include "engine/pictures/text_picture.h"

// The test picture (" ", then "Jo", white 19-pixel Arial, automatic size),
// made in every case and kept by the caller. Its surface, cleared to its key
// 48, goes through ColourKeySelfTest, which turns hardwareColourKey_ off on a
// device that ignores keys. Surfaces are made on TheDirectDraw.
RefPtr<TextPicture> ColourKeyTestPicture(ScreenSurfaces& screen);
