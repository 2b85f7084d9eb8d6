#pragma once
// GDI over our own pixel buffers: device contexts on surface memory, pixels
// and DIBs. Fonts and text come on top of the same DeviceContext.

#include <cstddef>
#include <cstdint>

#include "platform/crt/win_types.h"

// The pixels a device context draws on: rows of raw values in a masked RGB
// format of 8, 16, 24 or 32 bits. An 8-bit target without masks is taken as
// 3-3-2 RGB.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    int bitCount = 0;
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
};

class FontObject;
class BrushObject;
class BitmapObject;
using HFONT = FontObject*;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// The pixels (none: measuring only) and the text state of a device context,
// with a new context's defaults.
struct TextTarget {
    PixelTarget pixels;
    HFONT font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

class DeviceContext {
  public:
    explicit DeviceContext(const PixelTarget& target) : target_(target) {}
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    const PixelTarget& Target() const { return target_; }

    // The text state, drawing on the context's pixels.
    TextTarget& Text() {
        text_.pixels = target_;
        return text_;
    }
    // Null: the stock white brush.
    BrushObject* Brush() const { return brush_; }
    BrushObject* SelectBrush(BrushObject* brush) {
        BrushObject* old = brush_;
        brush_ = brush;
        return old;
    }
    // A memory device context draws on the pixels of the bitmap selected
    // into it; it has none before.
    bool IsMemory() const { return memory_; }
    void MakeMemory() { memory_ = true; }
    BitmapObject* SelectBitmap(BitmapObject* bitmap, const PixelTarget& pixels) {
        BitmapObject* old = bitmap_;
        bitmap_ = bitmap;
        target_ = pixels;
        return old;
    }

    // Raw pixel value of the target's format for a colour: each channel keeps
    // its top bits.
    DWORD RawFromColor(COLORREF color) const;
    // Colour of a raw value: each channel widened to 8 bits by repeating its
    // top bits (565 0xFFFF reads as white, 0 as black).
    COLORREF ColorFromRaw(DWORD raw) const;

    bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < target_.width && y < target_.height;
    }
    DWORD ReadRaw(int x, int y) const;
    void WriteRaw(int x, int y, DWORD raw);

  private:
    PixelTarget target_;
    TextTarget text_;
    BrushObject* brush_ = nullptr;
    BitmapObject* bitmap_ = nullptr;
    bool memory_ = false;
};

using HDC = DeviceContext*;

// A device context over pixels the caller keeps alive until DeleteSurfaceDC.
HDC CreateSurfaceDC(const PixelTarget& target);
void DeleteSurfaceDC(HDC dc);

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// CLR_INVALID outside the target or without a context.
COLORREF GetPixel(HDC dc, int x, int y);
// The colour actually stored, or CLR_INVALID.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// DIBs in memory.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// Header plus room for a full colour table. With BI_BITFIELDS the red, green
// and blue masks (and, when present, alpha) are the first table entries read
// as little-endian DWORDs, as they follow the header in a file.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// The 108-byte header with masks that describes a surface to the converters.
struct BITMAPV4HEADER {
    DWORD bV4Size = 108;
    LONG bV4Width = 0;
    LONG bV4Height = 0;
    WORD bV4Planes = 1;
    WORD bV4BitCount = 0;
    DWORD bV4V4Compression = BI_RGB;
    DWORD bV4SizeImage = 0;
    LONG bV4XPelsPerMeter = 0;
    LONG bV4YPelsPerMeter = 0;
    DWORD bV4ClrUsed = 0;
    DWORD bV4ClrImportant = 0;
    DWORD bV4RedMask = 0;
    DWORD bV4GreenMask = 0;
    DWORD bV4BlueMask = 0;
    DWORD bV4AlphaMask = 0;
    DWORD bV4CSType = 0;
    LONG bV4Endpoints[9] = {};
    DWORD bV4GammaRed = 0;
    DWORD bV4GammaGreen = 0;
    DWORD bV4GammaBlue = 0;
};

// Bytes of one stored row of a DIB: the row's bits rounded up to whole
// bytes, then to a multiple of 4.
std::size_t DibStride(LONG width, WORD bitCount);

// Copies a rectangle of a DIB (1, 4, 8, 16, 24 or 32 bits; BI_RGB,
// BI_BITFIELDS, BI_RLE8, BI_RLE4; bottom-up or top-down) to the device
// context, scaling it to the destination size; a negative width or height
// mirrors. Source coordinates count from the top of the picture for top-down
// DIBs and from the bottom for bottom-up ones, as on Windows. RLE data is read
// up to biSizeImage bytes (or one uncompressed image's size when that is 0);
// pixels an RLE picture skips are left as they were. Only SRCCOPY and
// DIB_RGB_COLORS are supported. Returns the number of source rows, 0 on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
