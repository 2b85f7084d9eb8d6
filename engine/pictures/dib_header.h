#pragma once

#include <bit>
#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"

inline constexpr int kDibColourTableSize = 256;
inline constexpr uint32_t kDibSurfaceHeaderSize = 108;

// Colour entries are copied to and from RGBQUAD records as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// A DIB header with its colour table, as one block: the header fields, then
// up to 256 colour entries (blue, green, red, reserved as 0x00RRGGBB). With
// BI_BITFIELDS the first four entries hold the red, green, blue and alpha
// masks. A header that describes a surface has biSize 108 and its masks there.
struct DibHeader {
    BITMAPINFOHEADER info{};
    uint32_t colours[kDibColourTableSize]{};

    uint32_t RedMask() const { return colours[0]; }
    uint32_t GreenMask() const { return colours[1]; }
    uint32_t BlueMask() const { return colours[2]; }
    uint32_t AlphaMask() const { return colours[3]; }
};

