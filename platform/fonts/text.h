#pragma once
// Text layout and drawing onto a pixel buffer with a device context's text
// state. A device context offers the Win32 calls by handing over its
// TextTarget: DrawTextExA(hdc, ...) is DrawTextExA(its TextTarget, ...).

#include "platform/fonts/fonts.h"

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_EXTERNALLEADING = 0x200;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;

constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;

struct DRAWTEXTPARAMS {
    UINT cbSize = sizeof(DRAWTEXTPARAMS);
    int iTabLength = 0;
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0;
};

// TextTarget (platform/gdi/gdi.h) is the pixels and text state of a device context.

COLORREF SetTextColor(TextTarget& dc, COLORREF color);  // the previous colour
COLORREF SetBkColor(TextTarget& dc, COLORREF color);
int SetBkMode(TextTarget& dc, int mode);  // 0 for an unknown mode
HFONT SelectFont(TextTarget& dc, HFONT font);  // the previous font

// count -1: up to the terminating zero. Lines break at CR, LF and CR LF
// (not with DT_SINGLELINE) and, with DT_WORDBREAK, between words that would
// pass the right edge. '&' underlines the next character and "&&" is one '&'
// unless DT_NOPREFIX. DT_VCENTER and DT_BOTTOM place a DT_SINGLELINE line, as
// on Windows; they do nothing to several lines. DT_CALCRECT only measures:
// the rectangle's bottom grows to the text; its right edge becomes the
// widest line's for one line and widens (never narrows) for several.
// Returns the text height (with DT_VCENTER or DT_BOTTOM, from the
// rectangle's top to the text's bottom), 0 without a font or rectangle.
int DrawTextExA(TextTarget& dc, const char* text, int count, RECT* rect, UINT format,
                DRAWTEXTPARAMS* params);
int DrawTextA(TextTarget& dc, const char* text, int count, RECT* rect, UINT format);

// dx[i] = the width of the first i + 1 characters; fit = how many fit into
// maxExtent (when fit is given). The size is the whole text's.
BOOL GetTextExtentExPointA(TextTarget& dc, const char* text, int count, int maxExtent, int* fit,
                           int* dx, SIZE* size);
BOOL GetTextExtentPoint32A(TextTarget& dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(TextTarget& dc, TEXTMETRICA* metrics);

// One line with its top-left corner at (x, y); dx gives each character's
// advance when present. ETO_OPAQUE fills rect with the background colour,
// ETO_CLIPPED clips to rect.
BOOL ExtTextOutA(TextTarget& dc, int x, int y, UINT options, const RECT* rect, const char* text,
                 UINT count, const int* dx);
BOOL TextOutA(TextTarget& dc, int x, int y, const char* text, int count);
