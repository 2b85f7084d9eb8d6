/*
 * Places a DIB on a printer page and prints it as a one-page document. PrintDib runs the steps in
 * PrintDibSteps and passes a nonzero code to Failure, which logs it and hands it back.
 * ComputePrintRect may give a rectangle larger than the page, so the steps cut it to the page and
 * work out the matching part of the picture before drawing.
 */
#include "engine/display/print_dib.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/display/dib.h"
#include "platform/crt/codepage.h"
#include "platform/print/printer.h"

namespace {

LONG Trunc(double v) { return static_cast<LONG>(v); }
// v + 0.5 cut toward zero.
LONG RoundHalf(double v) { return static_cast<LONG>(v + 0.5); }

const char* FailedStep(int code) {
    switch (code) {
        case 20: return "there is no picture";
        case 3: return "the picture cannot be read";
        case 6: return "there is no usable printer";
        case 11: return "the document did not start";
        case 14: return "the page did not start";
        case 9: return "the picture could not be drawn on the page";
        case 16: return "the page was not finished";
        case 17: return "the document was not finished";
        default: return "unknown step";
    }
}

int Failure(int code, const char* documentName, HDC dc) {
    const std::string reason = PrinterFailureReason(dc);
    std::fprintf(stderr, "trovik: \"%s\" was not printed (%d): %s%s%s\n",
                 Cp1250ToUtf8(documentName ? documentName : "").c_str(), code, FailedStep(code),
                 reason.empty() ? "" : ": ", reason.c_str());
    return code;
}

int PrintDibSteps(HGLOBAL dib, int fit, int x, int y, const char* documentName, HDC dc);

}  // namespace

RECT ComputePrintRect(int fit, int x, int y, LONG w, LONG h, int horzRes, int vertRes, int dpiX,
                      int dpiY) {
    if (w <= 0 || h <= 0 || horzRes <= 0 || vertRes <= 0 || dpiX <= 0 || dpiY <= 0) return RECT{};
    if (fit == kPrintStretch) return RECT{0, 0, horzRes, vertRes};
    // The scaled picture starts at the page's top-left corner and may run past its edges.
    if (fit == kPrintScale) return RECT{0, 0, x * w, y * h};
    RECT r{};
    // The width that goes with 90% of the page height; the resolution ratio keeps proportions on
    // paper when the printer's dots are not square. For a 200 x 100 picture on 1000 x 1000 dots at
    // equal resolution this is 1800, too wide, so the width becomes 900 and the height 450,
    // centred at (50, 275).
    const double fitted = 0.9 * w * vertRes * dpiX / (static_cast<double>(h) * dpiY);
    if (Trunc(fitted) <= horzRes) {
        r.right = Trunc(fitted);
        r.bottom = Trunc(0.9 * vertRes);
    } else {
        r.right = Trunc(0.9 * horzRes);
        r.bottom = Trunc(0.9 * horzRes * h * dpiY / (static_cast<double>(w) * dpiX));
    }
    const LONG dx = (horzRes - r.right) / 2;
    const LONG dy = (vertRes - r.bottom) / 2;
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

int PrintDib(HGLOBAL dib, int fit, int x, int y, const char* documentName, HDC dc) {
    const int code = PrintDibSteps(dib, fit, x, y, documentName, dc);
    return code == 0 ? 0 : Failure(code, documentName, dc);
}

namespace {

int PrintDibSteps(HGLOBAL dib, int fit, int x, int y, const char* documentName, HDC dc) {
    if (!dib) return 20;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    if (!info) return 3;
    // The destructor unlocks the DIB on every return below, including the failing ones.
    struct Unlock {
        HGLOBAL dib;
        ~Unlock() { GlobalUnlock(dib); }
    } unlock{dib};
    if (!dc) return 6;
    SetStretchBltMode(dc, COLORONCOLOR);

    const LONG w = info->bmiHeader.biWidth;
    const LONG h = info->bmiHeader.biHeight;
    // A top-down DIB has a negative height and is turned away here; the source arithmetic below
    // counts rows from the bottom.
    if (w <= 0 || h <= 0) return 3;
    const int horzRes = GetDeviceCaps(dc, HORZRES);
    const int vertRes = GetDeviceCaps(dc, VERTRES);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (horzRes <= 0 || vertRes <= 0 || dpiX <= 0 || dpiY <= 0) return 6;
    const RECT r = ComputePrintRect(fit, x, y, w, h, horzRes, vertRes, dpiX, dpiY);

    DOCINFOA doc;
    doc.lpszDocName = documentName;
    if (StartDocA(dc, &doc) <= 0) return 11;
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        return 14;
    }
    // The part of the target that lies on the page. When nothing is left, drawing is skipped and
    // the page is still finished.
    const RECT d{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, horzRes),
                 std::min<LONG>(r.bottom, vertRes)};
    const LONG rw = r.right - r.left;
    const LONG rh = r.bottom - r.top;
    if (d.left < d.right && d.top < d.bottom && rw > 0 && rh > 0) {
        const double sx = static_cast<double>(rw) / w;
        const double sy = static_cast<double>(rh) / h;
        // Maps the visible part back to picture pixels. A 400 x 300 picture scaled by 3 on a 1000
        // x 600 page shows columns 0 to 333 and rows 0 to 200.
        const LONG x0 = RoundHalf((d.left - r.left) / sx);
        const LONG y0 = RoundHalf((d.top - r.top) / sy);
        const LONG x1 = RoundHalf((d.right - d.left) / sx + x0);
        const LONG y1 = RoundHalf((d.bottom - d.top) / sy + y0);
        // The source row is measured from the bottom of the DIB, hence h - y1: in that example
        // 100, which selects the upper 200 rows.
        if (StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, x0, h - y1, x1 - x0,
                          y1 - y0, DibBits(static_cast<void*>(info)), info, DIB_RGB_COLORS, SRCCOPY) <= 0) {
            AbortDoc(dc);
            return 9;
        }
    }
    if (EndPage(dc) <= 0) {
        AbortDoc(dc);
        return 16;
    }
    if (EndDoc(dc) <= 0) return 17;
    return 0;
}

}  // namespace
