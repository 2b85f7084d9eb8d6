#pragma once
// 8-bit red, green and blue to raw pixel values of a surface format.

#include "platform/ddraw/ddraw.h"

struct MaskRun {
    int position = 0;  // index of the lowest set bit
    int width = 0;     // consecutive set bits from there
};
// A mask of 0 gives (0, 0).
MaskRun MaskShift(DWORD mask);

// Per channel a right shift of the 8-bit value and a left shift into place.
// A channel narrower than 8 bits keeps the value's top bits; a wider one
// gets the 8 bits at its top.
struct PixelPacking {
    int rightRed_ = 8, leftRed_ = 0;
    int rightGreen_ = 8, leftGreen_ = 0;
    int rightBlue_ = 8, leftBlue_ = 0;

    static PixelPacking FromMasks(const DDPIXELFORMAT& format);
};

DWORD PackRgb(const PixelPacking& packing, int r, int g, int b);

// The packing of the primary surface, set by the display set-up.
PixelPacking& TheScreenPacking();
// PackRgb with the screen's packing.
DWORD PixelColourFromRgb(int r, int g, int b);
