#pragma once
// Flood fill of a pixel buffer, as ExtFloodFill does it on a device context.

#include "platform/gdi/gdi.h"

constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

// From (x, y), 4-connected, within the buffer: FLOODFILLBORDER fills every
// pixel that is not `color`, up to pixels of `color`; FLOODFILLSURFACE fills
// the pixels of `color`. Colours are compared and the brush written as raw
// values of the buffer's format. FALSE when the start lies outside the buffer,
// on the border (FLOODFILLBORDER) or off the surface colour (FLOODFILLSURFACE).
BOOL FloodFillPixels(const PixelTarget& target, int x, int y, COLORREF color, UINT type,
                     COLORREF brush);
