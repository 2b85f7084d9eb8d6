/*
 * Fills an area of a picture's surface through a GDI device context that is held only during the
 * call.
 */
#include "engine/pictures/flood_fill_surface.h"

#include "platform/gdi/gdi_text.h"

HRESULT FloodFillSurface(COLORREF colour, POINT at, SurfacePicture& picture) {
    Surface* surface = picture.GetSurface();
    if (!surface || !*surface) return DDERR_INVALIDPARAMS;
    HDC dc = nullptr;
    const HRESULT hr = (*surface)->GetDC(&dc);
    if (FAILED(hr)) return hr;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc, brush);
    ExtFloodFill(dc, at.x, at.y, RGB(0, 0, 0), FLOODFILLBORDER);
    // The old brush goes back first, since GDI must not delete a selected one.
    if (old) SelectObject(dc, old);
    DeleteObject(brush);
    return surface->ReleaseDC(dc, true);
}
