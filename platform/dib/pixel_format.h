#pragma once
// Colours and raw values of a pixel buffer in its own masked RGB format, read
// and written without a device context.

#include "platform/gdi/gdi.h"

// Raw value of a colour: each channel keeps its top bits.
DWORD PackColor(const PixelTarget& target, COLORREF color);
// Colour of a raw value: each channel widened to 8 bits by repeating its top
// bits, so 565 0xFFFF reads as 0xFFFFFF.
COLORREF UnpackColor(const PixelTarget& target, DWORD raw);

inline bool InTarget(const PixelTarget& target, int x, int y) {
    return target.pixels && x >= 0 && y >= 0 && x < target.width && y < target.height;
}
DWORD ReadRawPixel(const PixelTarget& target, int x, int y);
void WriteRawPixel(const PixelTarget& target, int x, int y, DWORD raw);
// Raw values of one row from x, count pixels, all the same value.
void FillRawSpan(const PixelTarget& target, int x, int y, int count, DWORD raw);

// CLR_INVALID outside the buffer.
COLORREF ReadPixelColor(const PixelTarget& target, int x, int y);

// The usual formats.
PixelTarget MakeTarget565(std::uint8_t* pixels, int width, int height, int pitch);
PixelTarget MakeTarget8888(std::uint8_t* pixels, int width, int height, int pitch);
