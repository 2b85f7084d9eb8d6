/*
 * Reads BMP files into memory and copies them to DirectDraw surfaces. ReadBmpHeader leaves the
 * stream just past the colour table, where ReadBmpImage goes on with the pixel data.
 * ReadBmpIntoSurface then uses a direct row converter if one fits both formats, and otherwise lets
 * GDI draw the picture. The two load functions join these steps for a new surface and for an
 * existing one.
 */
#include "engine/pictures/bmp_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/files/stream.h"
#include "engine/pictures/image_loader.h"
#include "engine/pictures/picture_limits.h"
#include "engine/pictures/picture_surface.h"
#include "engine/pictures/pixel_converter.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kReadChunk = 1u << 20;

// Assembles little-endian values byte by byte, so the buffer needs no alignment.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadExactly(Stream& stream, void* buffer, uint32_t n) {
    uint8_t* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        const uint32_t got = stream.Read(p, n);
        // A count above n would wrap the unsigned remainder and run past the buffer, so it fails
        // like an early end of the stream.
        if (got == 0 || got > n) return false;
        p += got;
        n -= got;
    }
    return true;
}

// Moves forward by reading, so a stream that ends early is noticed. 300 bytes go as 256 and 44.
bool Skip(Stream& stream, uint32_t n) {
    uint8_t scratch[256];
    while (n > 0) {
        const uint32_t step = std::min<uint32_t>(n, sizeof scratch);
        if (!ReadExactly(stream, scratch, step)) return false;
        n -= step;
    }
    return true;
}

// Reads until the stream ends or limit bytes have come, growing as data
// arrives so that a short file never costs what its header claims.
void ReadUpTo(Stream& stream, std::vector<uint8_t>& data, uint64_t limit) {
    data.clear();
    // The reservation is capped by the stream's size, while limit comes from dimensions in the
    // header.
    data.reserve(static_cast<size_t>(std::min<uint64_t>(limit, stream.GetSize())));
    while (data.size() < limit) {
        const size_t old = data.size();
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kReadChunk, limit - old));
        data.resize(old + want);
        const uint32_t got = stream.Read(data.data() + old, want);
        // Cuts the buffer back to the bytes that arrived, so data.size() is the true count and a
        // read of 0 leaves no padding behind.
        data.resize(old + std::min(got, want));
        if (got == 0) break;
    }
}

// Run-length coding goes with one bit depth each, and bit masks only with 16 or 32 bits.
bool ValidLayout(const BITMAPINFOHEADER& info) {
    const int bits = info.biBitCount;
    switch (info.biCompression) {
        case BI_RGB:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case BI_RLE8:
            return bits == 8;
        case BI_RLE4:
            return bits == 4;
        case BI_BITFIELDS:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

}  // namespace

bool ReadBmpHeader(Stream& stream, DibHeader& header) {
    header = DibHeader{};
    uint8_t bytes[kInfoHeaderSize];
    if (!ReadExactly(stream, bytes, kFileHeaderSize)) return false;
    // Overwrites the 14 bytes of the file header, which were read only to get past them.
    if (!ReadExactly(stream, bytes, kInfoHeaderSize)) return false;
    BITMAPINFOHEADER& info = header.info;
    info.biSize = Dword(bytes);
    info.biWidth = static_cast<LONG>(Dword(bytes + 4));
    info.biHeight = static_cast<LONG>(Dword(bytes + 8));
    info.biPlanes = Word(bytes + 12);
    info.biBitCount = Word(bytes + 14);
    info.biCompression = Dword(bytes + 16);
    info.biSizeImage = Dword(bytes + 20);
    info.biXPelsPerMeter = static_cast<LONG>(Dword(bytes + 24));
    info.biYPelsPerMeter = static_cast<LONG>(Dword(bytes + 28));
    info.biClrUsed = Dword(bytes + 32);
    info.biClrImportant = Dword(bytes + 36);
    if (info.biSize < kInfoHeaderSize) return false;

    // Later header versions keep the masks in the first 16 bytes past 40.
    const uint32_t extra = info.biSize - kInfoHeaderSize;
    uint8_t masks[16] = {};
    const uint32_t kept = std::min<uint32_t>(extra, sizeof masks);
    if (!ReadExactly(stream, masks, kept) || !Skip(stream, extra - kept)) return false;
    const bool bitfields = info.biCompression == BI_BITFIELDS;
    if (bitfields) {
        // A 40-byte header has extra 0, and its three masks follow it as 12 more bytes. A 108-byte
        // header has extra 68: the masks are among the 16 bytes kept, and 52 are skipped.
        if (extra < 12 && !ReadExactly(stream, masks, 12)) return false;
        header.colours[0] = Dword(masks);
        header.colours[1] = Dword(masks + 4);
        header.colours[2] = Dword(masks + 8);
        header.colours[3] = extra >= 16 ? Dword(masks + 12) : 0;
    }

    uint32_t count = info.biClrUsed;
    // A zero count means a full table for the depth: 16 entries at 4 bits, 256 at 8. Above 8 bits
    // it means no table.
    if (count == 0 && info.biBitCount <= 8) count = 1u << info.biBitCount;
    // Must come before the reads below, as it bounds both the table buffer and header.colours.
    if (count > kDibColourTableSize) return false;
    // With bit masks the colours array already holds the masks, so a colour table is passed over
    // instead of being stored on top of them.
    if (bitfields) return Skip(stream, count * 4);
    uint8_t table[kDibColourTableSize * 4];
    if (!ReadExactly(stream, table, count * 4)) return false;
    for (uint32_t i = 0; i < count; ++i) header.colours[i] = Dword(table + 4 * i);
    return true;
}

bool ReadBmpImage(Stream& stream, BmpImage& image) {
    if (!ReadBmpHeader(stream, image.header)) return false;
    const BITMAPINFOHEADER& info = image.header.info;
    const int64_t width = info.biWidth;
    // A negative height marks rows stored from the top down. It is negated in 64 bits because the
    // lowest 32-bit value has no positive counterpart.
    const int64_t height = info.biHeight < 0 ? -int64_t{info.biHeight} : int64_t{info.biHeight};
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return false;
    }
    if (!ValidLayout(info)) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Rows are padded to a multiple of 4 bytes. Width 5 at 24 bits is 120 bits, or 15 bytes,
    // giving a stride of 16.
    image.stride = static_cast<size_t>(((width * info.biBitCount + 7) / 8 + 3) & ~int64_t{3});
    const uint64_t rows_size = uint64_t{image.stride} * static_cast<uint64_t>(height);

    // The coded length can't be told from the dimensions, so here a short read is accepted, while
    // uncompressed rows must arrive in full.
    if (info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4) {
        // Codes of one pixel each, with an end-of-line per row, at the most.
        ReadUpTo(stream, image.pixels, 4 * rows_size + 4 * static_cast<uint64_t>(height) + 16);
        // The device context reads no further than the codes held; an end of
        // bitmap after them stops a file that ends early.
        image.pixels.push_back(0);
        image.pixels.push_back(1);
        return true;
    }
    ReadUpTo(stream, image.pixels, rows_size);
    return image.pixels.size() == rows_size;
}

HRESULT ReadBmpIntoSurface(Surface& surface, BmpImage& image) {
    DDSURFACEDESC desc;
    if (!GetPictureSurfaceDesc(surface, desc)) return DDERR_SURFACELOST;
    const DibHeader destination = SurfaceDibHeader(desc.ddpfPixelFormat, image.width, image.height);
    const RowConverterChoice choice = SelectRowConverter(destination, image.header);
    if (choice.converter != nullptr) {
        SurfaceWriteLock lock(surface);
        if (!lock) return DDERR_SURFACELOST;
        // Copies only the part that fits both picture and surface; there is no scaling on this
        // route.
        const int rows = std::min(image.height, lock.Height());
        const int pixels = std::min(image.width, lock.Width());
        const uint8_t* source = image.pixels.data();
        // A flipped copy starts from the last stored row, the picture's top.
        if (choice.flip) source += (image.height - rows) * image.stride;
        CopyRows(rows, lock.Row(0), lock.Pitch(), source, static_cast<int>(image.stride), pixels,
                 image.header, choice);
        return DD_OK;
    }

    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return DD_OK;
    BITMAPINFO info;
    info.bmiHeader = image.header.info;
    // GDI needs the real data size for run-length coded pictures; the count includes the
    // end-of-bitmap code added after reading.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(image.pixels.size());
    static_assert(sizeof info.bmiColors == sizeof image.header.colours);
    // Carries over either the colour table or the masks; for BI_BITFIELDS GDI looks for the masks
    // in this same place.
    std::memcpy(info.bmiColors, image.header.colours, sizeof info.bmiColors);
    StretchDIBits(dc, 0, 0, image.width, image.height, 0, 0, image.width, image.height,
                  image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    surface.ReleaseDC(dc, true);
    return DD_OK;
}

bool LoadBmpSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                    bool wants_colour_key) {
    BmpImage image;
    {
        std::unique_ptr<Stream> stream = OpenPictureFile(name);
        if (stream == nullptr || !ReadBmpImage(*stream, image)) return false;
    }
    Surface surface;
    if (!CreatePictureSurface(surface, direct_draw, image.width, image.height, extra_caps,
                              wants_colour_key)) {
        return false;
    }
    if (FAILED(ReadBmpIntoSurface(surface, image))) return false;
    // Assigned only after every step has succeeded, so a failure leaves the caller's surface as it
    // was.
    out = surface;
    return true;
}

// Draws into the surface the caller already has, without creating or resizing one. The file is
// read completely first, so an unreadable picture leaves the surface's contents alone.
HRESULT LoadBmpInto(Surface& surface, const char* name) {
    BmpImage image;
    {
        std::unique_ptr<Stream> stream = OpenPictureFile(name);
        if (stream == nullptr || !ReadBmpImage(*stream, image)) return E_FAIL;
    }
    return ReadBmpIntoSurface(surface, image);
}
