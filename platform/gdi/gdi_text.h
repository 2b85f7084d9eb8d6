#pragma once
// The Win32 calls on device contexts that need fonts, brushes and bitmaps:
// text, brushes and flood fill, memory device contexts and the screen's
// device context. Each device context keeps its own text state (font,
// colours, background mode), selected brush and selected bitmap.

#include "platform/dib/bitmap.h"
#include "platform/dib/flood_fill.h"
#include "platform/dib/gdi_object.h"
#include "platform/fonts/text.h"
#include "platform/gdi/gdi.h"

// The text state of a device context, its pixels being the selected
// bitmap's for a memory device context.
TextTarget& TextTargetOf(HDC dc);

int DrawTextExA(HDC dc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);
BOOL GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                 const int* dx);
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
COLORREF SetTextColor(HDC dc, COLORREF color);  // CLR_INVALID without a context
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);  // 0 without a context or for an unknown mode

// A font, a brush, or (memory device contexts only) a bitmap; the previous
// object of the same kind, or null when the object cannot be selected. A
// device context starts with no font, the stock white brush and, for a memory device
// context, no bitmap (no pixels).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Fills with the selected brush.
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);

// A device context without pixels in dc's format (the screen's without
// one); its pixels are those of the bitmap selected into it.
HDC CreateCompatibleDC(HDC dc);
// Memory and printer device contexts. FALSE for null.
BOOL DeleteDC(HDC dc);
// Only SRCCOPY: the block copied, clipped to both device contexts.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

// The screen's device context: the display's format and no pixels, good for
// measuring text and enumerating fonts. Given back with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
