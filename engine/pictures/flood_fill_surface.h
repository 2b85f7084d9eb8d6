#pragma once
// GDI flood fill on a picture's surface.

#include "engine/pictures/surface_picture.h"

// Fills from the point with the brush colour up to black pixels; the surface
// takes a new stamp. The device context's error when none can be had.
HRESULT FloodFillSurface(COLORREF brush, POINT at, SurfacePicture& picture);
