/*
 * Creates bitmaps in memory, converts pixel rows between them and packed DIBs, and copies
 * rectangles from one pixel surface to another. A bitmap takes its pixel layout from a device
 * context and keeps its own zero-filled buffer, which its PixelTarget points into. Reading and
 * writing DIBs share the same size check, mask parsing and row stride. Pixels whose formats differ
 * pass through COLORREF: unpacked with the source's layout, then packed with the destination's.
 * The DIB functions check their arguments before touching pixel data and answer null or 0 on bad
 * ones.
 */
#include "platform/dib/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/dib/pixel_format.h"

namespace {

// At 32 bits a row of this width takes 131072 bytes, so the pitch still fits an int.
constexpr LONG kMaxSide = 32768;

// Bitfield DIBs keep their three colour masks where the palette would be, one DWORD per entry with
// blue as the low byte. The mask 0xF800 is thus stored as blue 0x00, green 0xF8. GetDIBits writes
// masks in the same order.
DWORD TableDword(const BITMAPINFO* info, int i) {
    const RGBQUAD& q = info->bmiColors[i];
    return DWORD{q.rgbBlue} | (DWORD{q.rgbGreen} << 8) | (DWORD{q.rgbRed} << 16) |
           (DWORD{q.rgbReserved} << 24);
}

// The DIB's own pixel format, for reading rows of 16 and 32 bits.
bool DibFormat(const BITMAPINFO* info, PixelTarget& f) {
    // Masks are set only for 16 bits and up; for palettised depths f gets just its bit count,
    // since DibPixel looks those colours up in the table.
    const BITMAPINFOHEADER& h = info->bmiHeader;
    f.bitCount = h.biBitCount;
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return false;
        f.redMask = TableDword(info, 0);
        f.greenMask = TableDword(info, 1);
        f.blueMask = TableDword(info, 2);
        return true;
    }
    if (h.biCompression != BI_RGB) return false;
    switch (h.biBitCount) {
        case 16: f.redMask = 0x7C00, f.greenMask = 0x03E0, f.blueMask = 0x001F; return true;
        case 24:
        case 32: f.redMask = 0xFF0000, f.greenMask = 0x00FF00, f.blueMask = 0x0000FF; return true;
        case 1:
        case 4:
        case 8: return true;
        default: return false;
    }
}

// A negative height marks a top-down DIB, so the limit applies to its magnitude. Zero in either
// direction is refused.
bool ValidSize(const BITMAPINFOHEADER& h) {
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    return h.biWidth > 0 && height > 0 && h.biWidth <= kMaxSide && height <= kMaxSide;
}

// Meant for depths up to 8. A biClrUsed of zero, or one not below the full table, means the full
// table: 16 entries at 4 bits.
int PaletteSize(const BITMAPINFOHEADER& h) {
    const int full = 1 << h.biBitCount;
    return h.biClrUsed > 0 && h.biClrUsed < static_cast<DWORD>(full) ? static_cast<int>(h.biClrUsed)
                                                                     : full;
}

// Colour of pixel x of a stored DIB row.
COLORREF DibPixel(const BITMAPINFO* info, const PixelTarget& f, const std::uint8_t* row, int x) {
    const int bpp = info->bmiHeader.biBitCount;
    if (bpp <= 8) {
        const int bit = x * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives bit 8: byte 1
        // shifted by 4, its high half; x = 3 gives bit 12 and shift 0, the low half.
        const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1u);
        // An index past the stored palette reads as black, which keeps the lookup inside
        // bmiColors.
        if (static_cast<int>(index) >= PaletteSize(info->bmiHeader)) return 0;
        const RGBQUAD& q = info->bmiColors[index];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // The row is presented as a one-line picture, so y is 0 and no pitch is needed; the width is
    // just enough to contain x.
    PixelTarget one = f;
    one.pixels = const_cast<std::uint8_t*>(row);
    one.width = x + 1;
    one.height = 1;
    return UnpackColor(one, ReadRawPixel(one, x, 0));
}

}  // namespace

// Rows are padded to whole DWORDs: 3 pixels of 24 bits are 72 bits, and 103 / 32 * 4 gives 12
// bytes. The 64-bit product keeps wide rows from overflowing.
std::size_t DibRowBytes(LONG width, WORD bitCount) {
    if (width <= 0) return 0;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4);
}

// Only depth and masks survive from the given format; size, pitch and pixel pointer are replaced,
// so the bitmap never shares the device's pixels. The pitch rounds up to 4 bytes: 3 pixels at 16
// bits take 8.
BitmapObject::BitmapObject(int width, int height, const PixelTarget& format) {
    target_ = format;
    target_.width = width;
    target_.height = height;
    target_.pitch = (width * ((format.bitCount + 7) / 8) + 3) & ~3;
    pixels_.assign(static_cast<std::size_t>(target_.pitch) * height, 0);
    target_.pixels = pixels_.data();
}

// A null buffer asks for the size needed. A buffer that is too small is left untouched and gives
// 0.
int BitmapObject::Describe(int size, void* out) const {
    constexpr int kSize = sizeof(BITMAP);
    if (!out) return kSize;
    if (size < kSize) return 0;
    BITMAP b;
    b.bmWidth = target_.width;
    b.bmHeight = target_.height;
    b.bmWidthBytes = target_.pitch;
    b.bmBitsPixel = static_cast<WORD>(target_.bitCount);
    std::memcpy(out, &b, kSize);
    return kSize;
}

// Without a device context, or with a depth other than these four, bitmaps become 5-6-5.
PixelTarget DeviceFormat(HDC dc) {
    if (dc) {
        PixelTarget f = dc->Target();
        if (f.bitCount == 8 || f.bitCount == 16 || f.bitCount == 24 || f.bitCount == 32) return f;
    }
    return MakeTarget565(nullptr, 0, 0, 0);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return new BitmapObject(width, height, DeviceFormat(dc));
}

// The header sets the new bitmap's size, while info describes the supplied bits; the two may
// differ, and only the overlapping part is copied. The rest stays zero.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || !ValidSize(*header)) return nullptr;
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    PixelTarget dibFormat;
    // All checks on the bits come before the allocation, so a refusal leaves nothing to free.
    if (init & CBM_INIT) {
        if (!bits || !info || usage != DIB_RGB_COLORS || !ValidSize(info->bmiHeader) ||
            !DibFormat(info, dibFormat)) {
            return nullptr;
        }
    }
    auto* bitmap = new BitmapObject(header->biWidth, height, DeviceFormat(dc));
    if (!(init & CBM_INIT)) return bitmap;

    const BITMAPINFOHEADER& h = info->bmiHeader;
    const LONG dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const std::size_t stride = DibRowBytes(h.biWidth, h.biBitCount);
    const auto* data = static_cast<const std::uint8_t*>(bits);
    const PixelTarget& t = bitmap->Target();
    const int w = std::min<int>(t.width, h.biWidth);
    const int rows = std::min<int>(t.height, dibHeight);
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 4 rows, picture row 0 is
        // stored row 3.
        const int stored = h.biHeight < 0 ? y : dibHeight - 1 - y;
        const std::uint8_t* row = data + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < w; ++x) WriteRawPixel(t, x, y, PackColor(t, DibPixel(info, dibFormat, row, x)));
    }
    return bitmap;
}

int GetDIBits(HDC /*dc*/, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
    if (!bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const PixelTarget& src = bitmap->Target();
    if (!bits) {
        // A zero bit count asks for the bitmap's own description; otherwise the caller's format is
        // kept and only its image size is filled in. For 16 bits the caller must leave room for
        // three masks after the header. 8-bit bitmaps are offered as 24 bits, so no palette is
        // needed.
        if (h.biBitCount == 0) {
            h.biWidth = src.width;
            h.biHeight = src.height;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(src.bitCount == 8 ? 24 : src.bitCount);
            h.biCompression = BI_RGB;
            if (src.bitCount == 16) {
                h.biCompression = BI_BITFIELDS;
                for (int i = 0; i < 3; ++i) {
                    const DWORD m = i == 0 ? src.redMask : i == 1 ? src.greenMask : src.blueMask;
                    info->bmiColors[i] = RGBQUAD{BYTE(m), BYTE(m >> 8), BYTE(m >> 16), BYTE(m >> 24)};
                }
            }
        }
        if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
        if (!ValidSize(h)) return 0;
        const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        h.biSizeImage = static_cast<DWORD>(DibRowBytes(h.biWidth, h.biBitCount) * height);
        return src.height;
    }
    PixelTarget out;
    if (!ValidSize(h) || (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) ||
        !DibFormat(info, out)) {
        return 0;
    }
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const bool bottomUp = h.biHeight > 0;
    const std::size_t stride = DibRowBytes(h.biWidth, h.biBitCount);
    out.pixels = static_cast<std::uint8_t*>(bits);
    out.width = h.biWidth;
    out.height = static_cast<int>(height);
    out.pitch = static_cast<int>(stride);
    int written = 0;
    for (UINT i = 0; i < lines; ++i) {
        const long long line = static_cast<long long>(start) + i;  // in stored order
        if (line >= height) break;
        const int stored = static_cast<int>(line);
        // Counted from the DIB's height, not the bitmap's. With height 100, stored row 0 is
        // picture row 99; if the bitmap has only 80 rows, that row comes out black but still
        // counts as written.
        const int y = bottomUp ? static_cast<int>(height) - 1 - stored : stored;  // picture row
        for (int x = 0; x < h.biWidth; ++x) {
            const COLORREF c = x < src.width && y < src.height
                                   ? UnpackColor(src, ReadRawPixel(src, x, y))
                                   : 0;
            // Rows are addressed in stored order in the caller's buffer.
            WriteRawPixel(out, x, stored - static_cast<int>(start), PackColor(out, c));
        }
        ++written;
    }
    return written;
}

BOOL BlitPixels(const PixelTarget& dst, int dx, int dy, int w, int h, const PixelTarget& src,
                int sx, int sy) {
    if (!dst.pixels || !src.pixels) return FALSE;
    // Each negative origin shrinks the size and moves the other side along: sx = -3 with w = 10
    // and dx = 0 becomes sx = 0, w = 7, dx = 3. The later destination steps only raise sx and sy,
    // so they cannot undo the source clipping.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, src.width - sx, dst.width - dx});
    h = std::min({h, src.height - sy, dst.height - dy});
    // A rectangle clipped away entirely counts as success; only missing pixels give FALSE.
    if (w <= 0 || h <= 0) return TRUE;
    // Equal depth and masks let whole rows be copied as bytes, without unpacking each pixel.
    const bool same = dst.bitCount == src.bitCount && dst.redMask == src.redMask &&
                      dst.greenMask == src.greenMask && dst.blueMask == src.blueMask;
    const int bytes = (src.bitCount + 7) / 8;
    for (int y = 0; y < h; ++y) {
        if (same) {
            std::memmove(dst.pixels + static_cast<std::ptrdiff_t>(dy + y) * dst.pitch +
                             static_cast<std::ptrdiff_t>(dx) * bytes,
                         src.pixels + static_cast<std::ptrdiff_t>(sy + y) * src.pitch +
                             static_cast<std::ptrdiff_t>(sx) * bytes,
                         static_cast<std::size_t>(w) * bytes);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const COLORREF c = UnpackColor(src, ReadRawPixel(src, sx + x, sy + y));
            WriteRawPixel(dst, dx + x, dy + y, PackColor(dst, c));
        }
    }
    return TRUE;
}
