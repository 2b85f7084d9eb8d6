/*
 * Converts colours to and from masked pixel formats and reads, writes and blits pixels on buffers
 * owned by the caller. Masks are split into Channels, which the pixel calls and the DIB decoder
 * share. StretchDIBits checks the header, decodes the whole picture into top-down colours, turns
 * negative extents into mirror flags and then picks one source pixel for each destination pixel.
 * ReadRaw and WriteRaw do no bounds checks, so callers have to test or clamp coordinates
 * beforehand.
 */
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Position is the lowest set bit of the mask and width the number of ones in a row from there. A
// width of 0 means the channel is absent.
struct Channel {
    int position = 0;
    int width = 0;
    DWORD mask = 0;
};

Channel ChannelOf(DWORD mask) {
    Channel c;
    c.mask = mask;
    // A zero mask has to leave here, as the search for its lowest set bit would never find one.
    // For 0x07E0 the two loops give position 5 and width 6.
    if (mask == 0) return c;
    while (((mask >> c.position) & 1u) == 0) ++c.position;
    while (c.position + c.width < 32 && ((mask >> (c.position + c.width)) & 1u) != 0) ++c.width;
    return c;
}

// An 8-bit channel value into a channel of the given mask: its top bits.
DWORD PutChannel(const Channel& c, unsigned value8) {
    if (c.width == 0) return 0;
    // A 5-bit channel turns 0xFF into 31 by dropping the low three bits; a 10-bit one turns it
    // into 0x3FC, with zeros in the new low bits.
    DWORD v = c.width <= 8 ? (value8 >> (8 - c.width)) : (DWORD{value8} << (c.width - 8));
    return (v << c.position) & c.mask;
}

// A channel widened (or narrowed) to 8 bits by repeating its top bits.
unsigned GetChannel(const Channel& c, DWORD raw) {
    // Besides giving 0 for an absent channel, this keeps the loop below from stepping by 0
    // forever.
    if (c.width == 0) return 0;
    DWORD v = (raw & c.mask) >> c.position;
    if (c.width >= 8) return static_cast<unsigned>(v >> (c.width - 8)) & 0xFF;
    unsigned out = 0;
    // Each pass ORs in another copy of the value further right until 8 bits are filled. The 5-bit
    // value 10110 becomes 10110000, then 10110101, so full intensity maps to 255 and zero to 0.
    for (int filled = 0; filled < 8; filled += c.width) out |= (v << (8 - c.width)) >> filled;
    return out & 0xFF;
}

struct Masks {
    Channel red, green, blue;
};

// Only 8-bit targets get default masks. At other depths a zero mask gives an empty channel, which
// writes no bits and reads as 0.
Masks TargetMasks(const PixelTarget& t) {
    if (t.redMask == 0 && t.greenMask == 0 && t.blueMask == 0 && t.bitCount == 8) {
        return {ChannelOf(0xE0), ChannelOf(0x1C), ChannelOf(0x03)};
    }
    return {ChannelOf(t.redMask), ChannelOf(t.greenMask), ChannelOf(t.blueMask)};
}

DWORD RawFromColorMasks(const Masks& m, COLORREF color) {
    return PutChannel(m.red, GetRValue(color)) | PutChannel(m.green, GetGValue(color)) |
           PutChannel(m.blue, GetBValue(color));
}

COLORREF ColorFromRawMasks(const Masks& m, DWORD raw) {
    return RGB(static_cast<BYTE>(GetChannel(m.red, raw)),
               static_cast<BYTE>(GetChannel(m.green, raw)),
               static_cast<BYTE>(GetChannel(m.blue, raw)));
}

int BytesPerPixel(int bitCount) { return (bitCount + 7) / 8; }

}  // namespace

DWORD DeviceContext::RawFromColor(COLORREF color) const {
    return RawFromColorMasks(TargetMasks(target_), color);
}

COLORREF DeviceContext::ColorFromRaw(DWORD raw) const {
    return ColorFromRawMasks(TargetMasks(target_), raw);
}

// The caller must know that (x, y) is inside the target, as GetPixel does through Contains. Bytes
// are joined lowest first, and the offset is computed in ptrdiff_t so that large surfaces don't
// overflow an int.
DWORD DeviceContext::ReadRaw(int x, int y) const {
    const int bytes = BytesPerPixel(target_.bitCount);
    const std::uint8_t* p = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch +
                            static_cast<std::ptrdiff_t>(x) * bytes;
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i) v |= DWORD{p[i]} << (8 * i);
    return v;
}

// Has the same precondition as ReadRaw. Only the pixel's own bytes are stored, so at 24 bits the
// top byte of raw is dropped and the next pixel stays intact.
void DeviceContext::WriteRaw(int x, int y, DWORD raw) {
    const int bytes = BytesPerPixel(target_.bitCount);
    std::uint8_t* p = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch +
                      static_cast<std::ptrdiff_t>(x) * bytes;
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// Returns null for a target without pixels, with an empty size or with an unsupported depth.
// Otherwise the caller owns the new context and ends it with DeleteSurfaceDC.
HDC CreateSurfaceDC(const PixelTarget& target) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return nullptr;
    if (target.bitCount != 8 && target.bitCount != 16 && target.bitCount != 24 &&
        target.bitCount != 32) {
        return nullptr;
    }
    return new DeviceContext(target);
}

// Frees the context but not its pixels. Null is accepted, and the virtual destructor makes this
// work for derived contexts too.
void DeleteSurfaceDC(HDC dc) { delete dc; }

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc || !dc->Contains(x, y)) return CLR_INVALID;
    return dc->ColorFromRaw(dc->ReadRaw(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    if (!dc || !dc->Contains(x, y)) return CLR_INVALID;
    DWORD raw = dc->RawFromColor(color);
    dc->WriteRaw(x, y, raw);
    // The colour is read back from the raw value, so the caller sees the loss of precision: in a
    // 5-bit channel 0x12 comes back as 0x10.
    return dc->ColorFromRaw(raw);
}

std::size_t DibStride(LONG width, WORD bitCount) {
    if (width <= 0) return 0;
    // Counted in 64 bits so that the product can't overflow. Five pixels of 24 bits are 120 bits,
    // or 15 bytes, which round up to 16.
    std::uint64_t bits = static_cast<std::uint64_t>(width) * bitCount;
    return static_cast<std::size_t>((bits + 31) / 32 * 4);
}

namespace {

// A decoded DIB: top-down colours; bit 24 marks a pixel that was written
// (RLE pictures may skip pixels).
constexpr DWORD kWritten = 0x01000000;
// 2^26 pixels, which at four bytes each limits the decoded buffer to 256 MiB.
constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 26;

// Row 0 is the top of the picture whatever the DIB's own row order. At() does no bounds check.
struct DecodedDib {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;

    DWORD& At(int x, int yTopDown) {
        return pixels[static_cast<std::size_t>(yTopDown) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Rebuilds the little-endian DWORD from the entry's bytes, blue being the lowest: the stored bytes
// 00 F8 00 00 give the mask 0xF800.
DWORD TableDword(const BITMAPINFO* info, int i) {
    const RGBQUAD& q = info->bmiColors[i];
    return DWORD{q.rgbBlue} | (DWORD{q.rgbGreen} << 8) | (DWORD{q.rgbRed} << 16) |
           (DWORD{q.rgbReserved} << 24);
}

std::vector<DWORD> Palette(const BITMAPINFO* info) {
    const int bits = info->bmiHeader.biBitCount;
    std::size_t count = info->bmiHeader.biClrUsed;
    // A count of 0 means a full table, and one too large for the depth is cut to it, so a 4-bit
    // picture claiming 20 colours gets 16.
    if (count == 0 || count > (std::size_t{1} << bits)) count = std::size_t{1} << bits;
    count = std::min<std::size_t>(count, 256);
    std::vector<DWORD> table(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        table[i] = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue) | kWritten;
    }
    return table;
}

DWORD PaletteColor(const std::vector<DWORD>& table, unsigned index) {
    // An index past a short table gives black that still counts as written, so it is drawn and not
    // skipped.
    return index < table.size() ? table[index] : kWritten;
}

// Expects a header that has passed ValidHeader, and bits holding stride times height bytes,
// because no size is passed in.
bool DecodeUncompressed(const BITMAPINFO* info, const std::uint8_t* bits, DecodedDib& out) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const bool bottomUp = h.biHeight > 0;
    const std::size_t stride = DibStride(h.biWidth, h.biBitCount);
    std::vector<DWORD> table;
    if (h.biBitCount <= 8) table = Palette(info);
    Masks masks;
    if (h.biBitCount == 16 || h.biBitCount == 32) {
        // With BI_BITFIELDS the first three table entries are masks, not colours. The other two
        // cases use the fixed BI_RGB layouts, 5-5-5 and 8-8-8.
        if (h.biCompression == BI_BITFIELDS) {
            masks = {ChannelOf(TableDword(info, 0)), ChannelOf(TableDword(info, 1)),
                     ChannelOf(TableDword(info, 2))};
        } else if (h.biBitCount == 16) {
            masks = {ChannelOf(0x7C00), ChannelOf(0x03E0), ChannelOf(0x001F)};
        } else {
            masks = {ChannelOf(0xFF0000), ChannelOf(0xFF00), ChannelOf(0xFF)};
        }
    }
    for (int row = 0; row < out.height; ++row) {
        const std::uint8_t* src = bits + stride * static_cast<std::size_t>(row);
        // Source rows are read in stored order, so for a bottom-up picture the first one lands in
        // the last decoded row.
        const int y = bottomUp ? out.height - 1 - row : row;
        for (int x = 0; x < out.width; ++x) {
            DWORD c = 0;
            switch (h.biBitCount) {
                case 1:
                    // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
                    c = PaletteColor(table, (src[x >> 3] >> (7 - (x & 7))) & 1u);
                    break;
                case 4:
                    // Even columns sit in the high half of the byte, odd ones in the low half.
                    c = PaletteColor(table, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
                    break;
                case 8:
                    c = PaletteColor(table, src[x]);
                    break;
                case 16: {
                    DWORD v = DWORD{src[2 * x]} | (DWORD{src[2 * x + 1]} << 8);
                    c = ColorFromRawMasks(masks, v) | kWritten;
                    break;
                }
                case 24:
                    c = RGB(src[3 * x + 2], src[3 * x + 1], src[3 * x]) | kWritten;
                    break;
                case 32: {
                    DWORD v;
                    std::memcpy(&v, src + 4 * x, 4);
                    c = ColorFromRawMasks(masks, v) | kWritten;
                    break;
                }
                default:
                    return false;
            }
            out.At(x, y) = c;
        }
    }
    return true;
}

// RLE rows run bottom-up; pixels the codes skip stay unwritten.
void DecodeRle(const BITMAPINFO* info, const std::uint8_t* data, std::size_t size,
               DecodedDib& out) {
    const bool four = info->bmiHeader.biCompression == BI_RLE4;
    const std::vector<DWORD> table = Palette(info);
    int x = 0;
    int row = 0;  // counted from the bottom
    // Pixels outside the picture are dropped, but x still advances, so an overlong run stays on
    // its row until an end-of-line or move code.
    auto put = [&](unsigned index) {
        if (x >= 0 && x < out.width && row >= 0 && row < out.height) {
            out.At(x, out.height - 1 - row) = PaletteColor(table, index);
        }
        ++x;
    };
    std::size_t i = 0;
    // Codes are read as byte pairs. The loop also ends once the rows are full, even if data is
    // left.
    while (i + 1 < size && row < out.height) {
        const unsigned count = data[i];
        const unsigned value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k) {
                // An RLE4 run alternates the two halves of value: count 5 with 0x3A gives 3, A, 3,
                // A, 3.
                put(four ? ((k & 1) ? (value & 0xF) : (value >> 4)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of picture
            return;
        } else if (value == 2) {  // move by (dx, dy)
            // The two offsets need a further byte pair. They only move right and up, and the
            // pixels passed over keep their unwritten mark.
            if (i + 1 >= size) return;
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else {  // value literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            // A literal block that runs past the data ends decoding; what was decoded before it is
            // kept and drawn.
            if (i + bytes > size) return;
            for (unsigned k = 0; k < value; ++k) {
                put(four ? ((k & 1) ? (data[i + k / 2] & 0xF) : (data[i + k / 2] >> 4))
                         : data[i + k]);
            }
            // Five RLE4 literals take 3 bytes and advance i by 4, which keeps the next code on an
            // even offset.
            i += (bytes + 1) & ~std::size_t{1};
        }
    }
}

bool ValidHeader(const BITMAPINFOHEADER& h) {
    // INT32_MIN is refused because it has no positive counterpart for std::abs.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    switch (h.biBitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    switch (h.biCompression) {
        case BI_RGB:
            break;
        case BI_RLE8:
            // RLE is accepted only bottom-up, which DecodeRle takes for granted when it places
            // rows.
            if (h.biBitCount != 8 || h.biHeight < 0) return false;
            break;
        case BI_RLE4:
            if (h.biBitCount != 4 || h.biHeight < 0) return false;
            break;
        case BI_BITFIELDS:
            if (h.biBitCount != 16 && h.biBitCount != 32) return false;
            break;
        default:
            return false;
    }
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(h.biWidth) * static_cast<std::uint64_t>(std::abs(h.biHeight));
    return pixels <= kMaxDibPixels;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!ValidHeader(h)) return 0;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return 0;

    DecodedDib dib;
    dib.width = h.biWidth;
    dib.height = std::abs(h.biHeight);
    const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    // Zero lacks the kWritten bit, so pixels that no RLE code reaches stay marked as skipped.
    dib.pixels.assign(static_cast<std::size_t>(dib.width) * static_cast<std::size_t>(dib.height),
                      0);
    const auto* data = static_cast<const std::uint8_t*>(bits);
    if (rle) {
        std::size_t size = h.biSizeImage != 0 ? h.biSizeImage
                                              : DibStride(h.biWidth, h.biBitCount) *
                                                    static_cast<std::size_t>(dib.height);
        DecodeRle(info, data, size, dib);
    } else if (!DecodeUncompressed(info, data, dib)) {
        return 0;
    }

    // Mirroring: a negative extent flips; differing signs mirror the copy.
    bool mirrorX = false, mirrorY = false;
    // Each negative extent is moved to its other edge and made positive: x 50 with width -20
    // becomes x 30 with width 20. The flag is toggled, so negative source and destination extents
    // cancel out.
    if (destWidth < 0) {
        xDest += destWidth;
        destWidth = -destWidth;
        mirrorX = !mirrorX;
    }
    if (destHeight < 0) {
        yDest += destHeight;
        destHeight = -destHeight;
        mirrorY = !mirrorY;
    }
    if (srcWidth < 0) {
        xSrc += srcWidth;
        srcWidth = -srcWidth;
        mirrorX = !mirrorX;
    }
    if (srcHeight < 0) {
        ySrc += srcHeight;
        srcHeight = -srcHeight;
        mirrorY = !mirrorY;
    }
    // Bottom-up pictures count source rows from the bottom.
    const int srcTop = h.biHeight > 0 ? dib.height - ySrc - srcHeight : ySrc;

    // Worked out once here, as RawFromColor would split the masks again for each pixel.
    const Masks masks = TargetMasks(dc->Target());
    // Clamping to the target is what allows the WriteRaw below to go without a bounds check.
    const int x0 = std::max(xDest, 0);
    const int y0 = std::max(yDest, 0);
    // The sum is made in long long, since a large position plus extent could overflow an int.
    const int x1 =
        std::min<long long>(static_cast<long long>(xDest) + destWidth, dc->Target().width);
    const int y1 =
        std::min<long long>(static_cast<long long>(yDest) + destHeight, dc->Target().height);
    for (int y = y0; y < y1; ++y) {
        long long dy = y - yDest;
        if (mirrorY) dy = destHeight - 1 - dy;
        // Picks the nearest source row by rounding down: 2 source rows over 4 destination rows
        // give 0, 0, 1, 1. For a bottom-up picture 10 rows high, ySrc 2 and srcHeight 3 make
        // srcTop 5, so rows 5 to 7 are used.
        const long long sy = srcTop + dy * srcHeight / destHeight;
        // Where the source rectangle reaches outside the picture, the destination keeps its old
        // pixels; columns are treated the same way.
        if (sy < 0 || sy >= dib.height) continue;
        for (int x = x0; x < x1; ++x) {
            long long dx = x - xDest;
            if (mirrorX) dx = destWidth - 1 - dx;
            const long long sx = xSrc + dx * srcWidth / destWidth;
            if (sx < 0 || sx >= dib.width) continue;
            const DWORD c = dib.At(static_cast<int>(sx), static_cast<int>(sy));
            if ((c & kWritten) == 0) continue;
            // The kWritten bit is stripped so that only the colour is converted.
            dc->WriteRaw(x, y, RawFromColorMasks(masks, c & 0xFFFFFF));
        }
    }
    // The height is positive by now and is returned in full even when clipping left nothing to
    // draw.
    return srcHeight;
}
