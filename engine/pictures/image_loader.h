#pragma once

#include <memory>

#include "engine/display/surface.h"

class Stream;

// Picture files read through TheFileSystem into surfaces in the display's
// pixel format. The extension after the name's last '.' picks the reader
// ("jpg", "jpeg", "png", "bmp", "dib", in any case); a name without '.' is
// tried with ".jpg", ".jpeg", ".png", ".bmp" and ".dib" in that order.

// Makes a surface of the picture's size (off-screen, with extra_caps) and
// fills it. True when a surface was made and filled; otherwise out is not
// touched.
bool LoadPictureSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                        bool wants_colour_key);

// Reads the picture into an existing surface, at its top left and clipped to
// it. 0 when done; E_FAIL when no file was found, the extension is unknown or
// the file could not be decoded; DDERR_SURFACELOST when the pixels could not
// be written. Without an extension the search stops at the first result that
// is not E_FAIL.
HRESULT LoadPictureInto(Surface& surface, const char* name);

bool LoadBmpSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                    bool wants_colour_key);
HRESULT LoadBmpInto(Surface& surface, const char* name);
bool LoadJpegSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                     bool wants_colour_key);
HRESULT LoadJpegInto(Surface& surface, const char* name);
bool LoadPngSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                    bool wants_colour_key);
HRESULT LoadPngInto(Surface& surface, const char* name);

// The file opened for reading through TheFileSystem, or null.
std::unique_ptr<Stream> OpenPictureFile(const char* name);
