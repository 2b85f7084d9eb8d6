#pragma once
// Pixel loops of the software surfaces. Pointers are the top-left pixels of
// the rectangles; pitches are in bytes; sizes in pixels.

#include <cstdint>

struct PixelRect {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

struct ConstPixelRect {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Source pixels whose value lies in [low, high] are left out.
struct KeyRange {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

void FillPixels(const PixelRect& dest, int bytesPerPixel, std::uint32_t value);

// Same size; rows may overlap (one surface): the copy keeps the source intact.
void CopyPixels(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel);

// Same size, no overlap.
void CopyPixelsKeyed(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel,
                     KeyRange key);

// Any sizes (nearest pixel), optional mirroring and key; no overlap.
void StretchPixels(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel,
                   bool mirrorLeftRight, bool mirrorUpDown, const KeyRange* key);
