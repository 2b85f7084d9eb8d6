#pragma once
// Picture sprites made from asset names (see framework/scene/picture_factory.h
// for how names are found).

#include "framework/widgets/picture_sprite.h"
#include "platform/gdi/gdi.h"

// Showing LoadPicture (kind 0); null when the picture does not load.
RefPtr<PictureSprite> MakePictureSprite(POINT pos, const char* name);
// Showing LoadKeyedPicture (key (0, 0)); made also when the picture does
// not load.
RefPtr<PictureSprite> MakeKeyedPictureSprite(POINT pos, const char* name, int kind);
// Showing OpenPicture (clip parameter 5000); null when nothing opens.
RefPtr<PictureSprite> MakeOpenedPictureSprite(int kind, POINT pos, const char* name);
// Showing OpenKeyedPicture (key (0, 0)); null when nothing opens.
RefPtr<PictureSprite> MakeOpenedKeyedSprite(int kind, POINT pos, const char* name, int clipParameter);
// A text picture that takes the font over: one line, sized to the text.
RefPtr<PictureSprite> MakeTextSprite(POINT pos, HFONT font, const char* text, COLORREF colour);
// A film with its own thread and soundtrack (the language's), named after
// the file and started.
RefPtr<PictureSprite> MakeMovieSprite(POINT pos, const char* name, bool loop, int readAheadMs);
