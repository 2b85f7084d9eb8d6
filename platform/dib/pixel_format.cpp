/*
 * Converts between 8-bit-per-channel colours and the raw pixel values of a buffer, and reads and
 * writes those raw values. The buffer's masks are turned into bit positions and widths on each
 * conversion, so one routine serves every mask layout. Raw access does no range check;
 * ReadPixelColor does one before it reads.
 */
#include "platform/dib/pixel_format.h"

#include <algorithm>
#include <cstring>

namespace {

struct Channel {
    int position = 0;
    int width = 0;
};

// Position is the lowest set bit and width the run of ones above it: 0x07E0 gives position 5 and
// width 6. A zero mask must leave early, since the search for a set bit would find none.
Channel ChannelOf(DWORD mask) {
    Channel c;
    if (mask == 0) return c;
    while (((mask >> c.position) & 1u) == 0) ++c.position;
    while (c.position + c.width < 32 && ((mask >> (c.position + c.width)) & 1u) != 0) ++c.width;
    return c;
}

struct Channels {
    Channel red, green, blue;
};

Channels ChannelsOf(const PixelTarget& t) {
    // An 8-bit buffer without masks is taken as 3-3-2: three bits of red on top, three of green,
    // two of blue.
    if (t.redMask == 0 && t.greenMask == 0 && t.blueMask == 0 && t.bitCount == 8) {
        return {ChannelOf(0xE0), ChannelOf(0x1C), ChannelOf(0x03)};
    }
    return {ChannelOf(t.redMask), ChannelOf(t.greenMask), ChannelOf(t.blueMask)};
}

// For a 5-bit channel at position 11, 200 becomes 200 >> 3 = 25, then 25 << 11 = 0xC800. Channels
// wider than 8 bits get zeros in their extra low bits.
DWORD Put(const Channel& c, unsigned v8) {
    if (c.width == 0) return 0;
    const DWORD v = c.width <= 8 ? (v8 >> (8 - c.width)) : (DWORD{v8} << (c.width - 8));
    return v << c.position;
}

unsigned Get(const Channel& c, DWORD raw) {
    if (c.width == 0) return 0;
    // Shifting a 32-bit value by 32 is undefined, so a full-width channel starts from 0, and 0 - 1
    // wraps to all ones.
    const DWORD v = (raw >> c.position) & ((c.width >= 32 ? 0 : (1u << c.width)) - 1u);
    if (c.width >= 8) return static_cast<unsigned>(v >> (c.width - 8)) & 0xFF;
    unsigned out = 0;
    // A 5-bit 25 is first moved up to 200, then 200 >> 5 = 6 fills the low bits, giving 206.
    for (int filled = 0; filled < 8; filled += c.width) out |= (v << (8 - c.width)) >> filled;
    return out & 0xFF;
}

// Rounds up to whole bytes, so 15 bits take 2 bytes and 24 bits take 3.
int BytesPerPixel(const PixelTarget& t) { return (t.bitCount + 7) / 8; }

}  // namespace

DWORD PackColor(const PixelTarget& target, COLORREF color) {
    const Channels c = ChannelsOf(target);
    return Put(c.red, GetRValue(color)) | Put(c.green, GetGValue(color)) |
           Put(c.blue, GetBValue(color));
}

COLORREF UnpackColor(const PixelTarget& target, DWORD raw) {
    const Channels c = ChannelsOf(target);
    return RGB(static_cast<BYTE>(Get(c.red, raw)), static_cast<BYTE>(Get(c.green, raw)),
               static_cast<BYTE>(Get(c.blue, raw)));
}

DWORD ReadRawPixel(const PixelTarget& t, int x, int y) {
    const std::uint8_t* p = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
    switch (t.bitCount) {
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, p + x * 2, 2);
            return v;
        }
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, p + x * 4, 4);
            return v;
        }
        default: {
            const int bytes = BytesPerPixel(t);
            p += static_cast<std::ptrdiff_t>(x) * bytes;
            DWORD v = 0;
            // Lowest byte first: 0x11, 0x22, 0x33 in memory read as 0x332211. FillRawSpan writes
            // in the same order.
            for (int i = 0; i < bytes; ++i) v |= DWORD{p[i]} << (8 * i);
            return v;
        }
    }
}

void WriteRawPixel(const PixelTarget& t, int x, int y, DWORD raw) { FillRawSpan(t, x, y, 1, raw); }

void FillRawSpan(const PixelTarget& t, int x, int y, int count, DWORD raw) {
    std::uint8_t* p = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
    switch (t.bitCount) {
        case 16: {
            const auto v = static_cast<std::uint16_t>(raw);
            auto* q = p + static_cast<std::ptrdiff_t>(x) * 2;
            // The typed fill needs an aligned address; an odd base or pitch falls back to a byte
            // copy per pixel.
            if (reinterpret_cast<std::uintptr_t>(q) % alignof(std::uint16_t) == 0) {
                std::fill_n(reinterpret_cast<std::uint16_t*>(q), count, v);
            } else {
                for (int i = 0; i < count; ++i) std::memcpy(q + i * 2, &v, 2);
            }
            break;
        }
        case 32: {
            const std::uint32_t v = raw;
            auto* q = p + static_cast<std::ptrdiff_t>(x) * 4;
            if (reinterpret_cast<std::uintptr_t>(q) % alignof(std::uint32_t) == 0) {
                std::fill_n(reinterpret_cast<std::uint32_t*>(q), count, v);
            } else {
                for (int i = 0; i < count; ++i) std::memcpy(q + i * 4, &v, 4);
            }
            break;
        }
        default: {
            const int bytes = BytesPerPixel(t);
            auto* q = p + static_cast<std::ptrdiff_t>(x) * bytes;
            for (int i = 0; i < count; ++i)
                for (int b = 0; b < bytes; ++b) *q++ = static_cast<std::uint8_t>(raw >> (8 * b));
            break;
        }
    }
}

COLORREF ReadPixelColor(const PixelTarget& target, int x, int y) {
    if (!InTarget(target, x, y)) return CLR_INVALID;
    return UnpackColor(target, ReadRawPixel(target, x, y));
}

PixelTarget MakeTarget565(std::uint8_t* pixels, int width, int height, int pitch) {
    return PixelTarget{pixels, pitch, width, height, 16, 0xF800, 0x07E0, 0x001F};
}

PixelTarget MakeTarget8888(std::uint8_t* pixels, int width, int height, int pitch) {
    return PixelTarget{pixels, pitch, width, height, 32, 0xFF0000, 0x00FF00, 0x0000FF};
}
