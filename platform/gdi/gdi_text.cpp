/*
 * Turns calls on a device context into calls on the text, brush or pixel state it holds. The text
 * functions answer a null context with a failure value, otherwise pass its TextTarget to the
 * overload of the same name. Selecting an object changes what later calls use: the brush for flood
 * fills, the bitmap for a memory context's pixels. Contexts are made with new and end with delete,
 * so whoever obtains one must give it back.
 */
#include "platform/gdi/gdi_text.h"

#include "platform/dib/pixel_format.h"

namespace {

// Keeps the pixel format but clears the pointer and sizes, so the new context does not share dc's
// pixels.
PixelTarget FormatOnly(HDC dc) {
    PixelTarget f = DeviceFormat(dc);
    f.pixels = nullptr;
    f.pitch = f.width = f.height = 0;
    return f;
}

HBRUSH BrushOf(HDC dc) { return dc->Brush() ? dc->Brush() : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

}  // namespace

TextTarget& TextTargetOf(HDC dc) { return dc->Text(); }

int DrawTextExA(HDC dc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return dc ? DrawTextExA(TextTargetOf(dc), text, count, rect, format, params) : 0;
}

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    return dc ? DrawTextA(TextTargetOf(dc), text, count, rect, format) : 0;
}

BOOL GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size) {
    return dc ? GetTextExtentExPointA(TextTargetOf(dc), text, count, maxExtent, fit, dx, size) : FALSE;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    return dc ? GetTextExtentPoint32A(TextTargetOf(dc), text, count, size) : FALSE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    return dc ? GetTextMetricsA(TextTargetOf(dc), metrics) : FALSE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                 const int* dx) {
    return dc ? ExtTextOutA(TextTargetOf(dc), x, y, options, rect, text, count, dx) : FALSE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    return dc ? TextOutA(TextTargetOf(dc), x, y, text, count) : FALSE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return dc ? SetTextColor(TextTargetOf(dc), color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) { return dc ? SetBkColor(TextTargetOf(dc), color) : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) { return dc ? SetBkMode(TextTargetOf(dc), mode) : 0; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object) return nullptr;
    if (auto* font = dynamic_cast<FontObject*>(object)) return SelectFont(dc->Text(), font);
    if (auto* brush = dynamic_cast<BrushObject*>(object)) {
        // Read before the switch, since SelectBrush replaces it; the first selection yields the
        // stock white brush, which can be selected back later.
        HBRUSH old = BrushOf(dc);
        dc->SelectBrush(brush);
        return old;
    }
    if (auto* bitmap = dynamic_cast<BitmapObject*>(object)) {
        // A bitmap brings its own pixels, so a context that is not a memory one refuses it and
        // stays unchanged.
        if (!dc->IsMemory()) return nullptr;
        return dc->SelectBitmap(bitmap, bitmap->Target());
    }
    return nullptr;
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
    if (!dc) return FALSE;
    return FloodFillPixels(dc->Target(), x, y, color, type, BrushOf(dc)->Color());
}

HDC CreateCompatibleDC(HDC dc) {
    HDC made = new DeviceContext(FormatOnly(dc));
    made->MakeMemory();
    return made;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    delete dc;
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // Other raster operations fail here before any pixel is touched.
    if (!dest || !src || rop != SRCCOPY) return FALSE;
    return BlitPixels(dest->Target(), x, y, width, height, src->Target(), srcX, srcY);
}

// Makes a new context on every call, so colours or brushes set on an earlier one do not carry
// over.
HDC GetDC(HWND /*window*/) { return new DeviceContext(FormatOnly(nullptr)); }

int ReleaseDC(HWND /*window*/, HDC dc) {
    if (!dc) return 0;
    delete dc;
    return 1;
}
