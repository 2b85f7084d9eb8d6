#pragma once
// Printing one DIB on one page of a printer device context.

#include "platform/dib/global_memory.h"
#include "platform/gdi/gdi.h"

constexpr int kPrintBestFit = 1;
constexpr int kPrintStretch = 2;
constexpr int kPrintScale = 3;

// Where a w x h picture goes on the page: best fit (90% of the limiting side,
// proportions kept on paper, centred), stretched over the page, or scaled by
// (x, y). An empty rectangle when a size or resolution is not positive.
RECT ComputePrintRect(int fit, int x, int y, LONG w, LONG h, int horzRes, int vertRes, int dpiX,
                      int dpiY);

// Prints the DIB on one page of dc; the caller keeps and deletes dc.
// Returns 0, or the failing step: 20 no DIB, 3 the DIB cannot be locked (or
// has no pixels), 6 no usable device context, 11 StartDocA, 14 StartPage,
// 9 StretchDIBits, 16 EndPage, 17 EndDoc. A document that fails after it
// started is aborted, and the DIB is always unlocked again. A failure is
// logged on stderr with its step and the printer's reason.
int PrintDib(HGLOBAL dib, int fit, int x, int y, const char* documentName, HDC dc);
