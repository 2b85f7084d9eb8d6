/*
 * Builds device-independent bitmaps in movable global memory and converts them to and from GDI
 * bitmaps. The size functions work out from the info record where the colour table ends and the
 * pixels begin, and both creation and conversion rely on them for the layout. A block is handed
 * out unlocked, so its user locks it to get an address and finally passes it to DestroyDib.
 */
#include "engine/display/dib.h"

#include <cstring>

static_assert(sizeof(BITMAPINFOHEADER) == 40, "the info record is stored as it is");

namespace {

constexpr DWORD kInfoSize = 40;

DWORD InfoSize(const void* info) {
    DWORD size;
    std::memcpy(&size, info, 4);
    return size;
}

WORD BitCount(const void* info) {
    WORD bits;
    // The short record keeps its bit count at offset 10, the long one at 14.
    std::memcpy(&bits, static_cast<const std::uint8_t*>(info) + (InfoSize(info) == kInfoSize ? 14 : 10), 2);
    return bits;
}

// Rounds up to the next supported depth, so 16 becomes 24.
WORD DibBitCount(int requested) {
    if (requested <= 1) return 1;
    if (requested <= 4) return 4;
    if (requested <= 8) return 8;
    if (requested <= 24) return 24;
    return 4;
}

std::size_t RowBytes(LONG width, WORD bits) { return DibRowBytes(width, bits); }

}  // namespace

// A non-zero biClrUsed in the long record overrides the count implied by the depth. At 24 bits the
// pixels hold their colours themselves, so without it there is no table.
int DibColourCount(const void* info) {
    if (InfoSize(info) == kInfoSize) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, info, sizeof h);
        if (h.biClrUsed != 0) return static_cast<int>(h.biClrUsed);
    }
    switch (BitCount(info)) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// Table entries take 4 bytes after the long record and 3 after the short one: 256 colours need
// 1024 or 768 bytes, which puts the pixels at offset 1064 or 780.
int DibColourTableSize(const void* info) {
    return DibColourCount(info) * (InfoSize(info) == kInfoSize ? 4 : 3);
}

void* DibBits(void* info) {
    return static_cast<std::uint8_t*>(info) + InfoSize(info) + DibColourTableSize(info);
}

const void* DibBits(const void* info) {
    return static_cast<const std::uint8_t*>(info) + InfoSize(info) + DibColourTableSize(info);
}

HGLOBAL CreateDib(int bitsPerPixel, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = DibBitCount(bitsPerPixel);
    // Summed in 64 bits so that large sides cannot wrap before the limit check. For 10 by 5 at 24
    // bits a row of 30 bytes is padded to 32, giving 40 + 0 + 160 = 200.
    const std::uint64_t size = kInfoSize + static_cast<std::uint64_t>(DibColourTableSize(&h)) +
                               static_cast<std::uint64_t>(height) * RowBytes(width, h.biBitCount);
    if (size > SIZE_T(0x7FFFFFFF)) return nullptr;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!dib) return nullptr;
    void* p = GlobalLock(dib);
    std::memcpy(p, &h, sizeof h);
    GlobalUnlock(dib);
    return dib;
}

HBITMAP DibToBitmap(HGLOBAL dib, HPALETTE /*palette*/) {
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    if (!info) return nullptr;
    // The screen's device context: the display's format.
    HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, DibBits(static_cast<void*>(info)),
                                    info, DIB_RGB_COLORS);
    GlobalUnlock(dib);
    return bitmap;
}

HGLOBAL BitmapToDib(HBITMAP bitmap, HPALETTE /*palette*/) {
    if (!bitmap) return nullptr;
    BITMAP b;
    if (GetObjectA(bitmap, sizeof b, &b) == 0) return nullptr;
    // Planes times bits per plane gives the real depth: 4 planes of 1 bit make 4, and a 16-bit
    // bitmap is stored at 24.
    const int bits = b.bmPlanes * b.bmBitsPixel;
    BITMAPINFOHEADER h;
    h.biWidth = b.bmWidth;
    h.biHeight = b.bmHeight;
    h.biBitCount = bits <= 1 ? 1 : bits <= 4 ? 4 : bits < 9 ? 8 : 24;
    const SIZE_T head = kInfoSize + static_cast<SIZE_T>(DibColourTableSize(&h));
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, head);
    if (!dib) return nullptr;
    auto fail = [&] {
        GlobalFree(dib);
        return nullptr;
    };
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    std::memcpy(&info->bmiHeader, &h, sizeof h);
    // Without a pixel buffer this call only fills in the info record, including the image size
    // that the block must grow by.
    const int sized = GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(h.biHeight), nullptr, info, DIB_RGB_COLORS);
    std::memcpy(&h, &info->bmiHeader, sizeof h);
    GlobalUnlock(dib);
    if (sized == 0) return fail();
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(RowBytes(h.biWidth, h.biBitCount) * h.biHeight);
    // The block is unlocked here because growing may move it, so info is fetched again afterwards.
    // On failure the old block still exists and fail frees it.
    if (!GlobalReAlloc(dib, head + h.biSizeImage, GMEM_MOVEABLE | GMEM_ZEROINIT)) return fail();
    info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    info->bmiHeader.biSizeImage = h.biSizeImage;
    const int rows = GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(h.biHeight), DibBits(static_cast<void*>(info)),
                               info, DIB_RGB_COLORS);
    GlobalUnlock(dib);
    if (rows == 0) return fail();
    return dib;
}

void DestroyDib(HGLOBAL dib) { GlobalFree(dib); }
