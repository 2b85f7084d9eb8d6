#pragma once
// Device-dependent bitmaps in memory, made from DIBs and read back into DIBs,
// and the pixel copy that BitBlt does between buffers.

#include <vector>

#include "platform/dib/gdi_object.h"
#include "platform/gdi/gdi.h"

constexpr DWORD CBM_INIT = 0x4;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    LPVOID bmBits = nullptr;
};

// Pixels top-down in the format of the device it was made for.
class BitmapObject : public GdiObject {
public:
    // format gives bit count and masks; its pixels, pitch and size are ignored.
    BitmapObject(int width, int height, const PixelTarget& format);
    int Width() const { return target_.width; }
    int Height() const { return target_.height; }
    // The pixels, for a memory device context to draw into.
    const PixelTarget& Target() const { return target_; }
    int Describe(int size, void* out) const override;

private:
    std::vector<std::uint8_t> pixels_;
    PixelTarget target_;
};

using HBITMAP = BitmapObject*;

// The format of a device context's pixels; 16-bit 5-6-5 without one (the
// screen's format).
PixelTarget DeviceFormat(HDC dc);

// A bitmap of the header's size in dc's format; with CBM_INIT its pixels are
// the DIB's (1, 4, 8, 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS). Null for a
// bad header, unsupported DIB, or a size of 0.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Without bits: completes info's header (biBitCount 0 asks for the bitmap's
// own format) and sets biSizeImage. With bits: writes `lines` rows from
// `start` (counted from the bottom for a bottom-up header) as 16, 24 or 32
// bits per pixel and returns the rows written. 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage);

// Bytes of one stored DIB row: ((width x bits + 31) / 32) x 4.
std::size_t DibRowBytes(LONG width, WORD bitCount);

// Copies a w x h block from src at (sx, sy) to dst at (dx, dy), clipped to
// both buffers, converting the format when the two differ.
BOOL BlitPixels(const PixelTarget& dst, int dx, int dy, int w, int h, const PixelTarget& src,
                int sx, int sy);
