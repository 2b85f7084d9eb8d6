/*
 * Turns a surface format's channel masks into shift pairs and uses them to build raw pixel values
 * from 8-bit colours. PixelColourFromRgb depends on the shared screen packing, whose initial right
 * shifts of 8 make every colour 0 until it is set.
 */
#include "engine/display/pixel_packing.h"

MaskRun MaskShift(DWORD mask) {
    MaskRun run;
    // Without this return the search for the lowest set bit would never find one.
    if (mask == 0) return run;
    while (((mask >> run.position) & 1u) == 0) ++run.position;
    while (run.position + run.width < 32 && ((mask >> (run.position + run.width)) & 1u) != 0) {
        ++run.width;
    }
    return run;
}

namespace {

void Shifts(DWORD mask, int* right, int* left) {
    // Mask 0xF800 has position 11 and width 5, giving right 3 and left 11.
    const MaskRun run = MaskShift(mask);
    if (run.width <= 8) {
        *right = 8 - run.width;
        *left = run.position;
    } else {
        // Wider than the 8-bit value: it fills the channel's top bits.
        *right = 0;
        *left = run.position + run.width - 8;
    }
}

}  // namespace

PixelPacking PixelPacking::FromMasks(const DDPIXELFORMAT& format) {
    PixelPacking p;
    Shifts(format.dwRBitMask, &p.rightRed_, &p.leftRed_);
    Shifts(format.dwGBitMask, &p.rightGreen_, &p.leftGreen_);
    Shifts(format.dwBBitMask, &p.rightBlue_, &p.leftBlue_);
    return p;
}

DWORD PackRgb(const PixelPacking& packing, int r, int g, int b) {
    auto part = [](int v, int right, int left) {
        return ((static_cast<DWORD>(v) & 0xFF) >> right) << left;
    };
    // Adding is enough because channels with separate masks share no bits.
    return part(r, packing.rightRed_, packing.leftRed_) +
           part(g, packing.rightGreen_, packing.leftGreen_) +
           part(b, packing.rightBlue_, packing.leftBlue_);
}

PixelPacking& TheScreenPacking() {
    static PixelPacking packing;
    return packing;
}

DWORD PixelColourFromRgb(int r, int g, int b) { return PackRgb(TheScreenPacking(), r, g, b); }
