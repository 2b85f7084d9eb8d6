#pragma once

#include <cstddef>
#include <vector>

#include "engine/display/surface.h"
#include "engine/pictures/dib_header.h"

class Stream;

// A BMP or DIB file in memory: its header with the colour table, and the
// pixel array as stored (rows of `stride` bytes, or RLE codes).
struct BmpImage {
    DibHeader header;
    int width = 0;
    int height = 0;  // rows, whatever their order
    size_t stride = 0;
    std::vector<uint8_t> pixels;
};

// Reads the info header and colour table that follow the 14-byte file
// header, which is skipped unread. With BI_BITFIELDS the masks go to the
// first colour entries, from the header or from the three words after a
// 40-byte header. False for a short file, a header below 40 bytes or more
// than 256 colour entries.
bool ReadBmpHeader(Stream& stream, DibHeader& header);

// Header and pixel array. False for a damaged file: a width or height of 0,
// a negative width, a side over kMaxPictureSide, a bit count or compression
// that no DIB has, or fewer pixel bytes than the rows need.
bool ReadBmpImage(Stream& stream, BmpImage& image);

// Writes the image at the surface's top left through a converter, or through
// a device context when there is none (RLE, 1 and 4 bits, equal formats).
// 0, or DDERR_SURFACELOST when the surface cannot be written.
HRESULT ReadBmpIntoSurface(Surface& surface, BmpImage& image);
