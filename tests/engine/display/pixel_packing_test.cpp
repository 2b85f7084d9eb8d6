/*
 * Checks how the channel masks of a pixel format become shifts and how those shifts pack 8-bit
 * red, green and blue into one pixel. MaskShift finds the place and length of a mask,
 * PixelPacking::FromMasks turns three masks into right and left shifts, and PackRgb applies them.
 * The last test goes through the packing shared by the whole program.
 */
#include "engine/display/pixel_packing.h"

#include <gtest/gtest.h>

namespace {

DDPIXELFORMAT Masks(DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT f;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    return f;
}

TEST(MaskShift, GivesLowestBitAndRunLength) {
    struct Case {
        DWORD mask;
        int position, width;
    };
    // An empty mask gives 0 and 0, and a full one gives a run of 32.
    const Case cases[] = {
        {0, 0, 0},           {0xF800, 11, 5},     {0x07E0, 5, 6},
        {0x001F, 0, 5},      {0x7C00, 10, 5},     {0xFF000000, 24, 8},
        {0x80000000, 31, 1}, {0xFFFFFFFF, 0, 32}, {0x3FF00000, 20, 10},
    };
    for (const Case& c : cases) {
        const MaskRun run = MaskShift(c.mask);
        EXPECT_EQ(run.position, c.position) << std::hex << c.mask;
        EXPECT_EQ(run.width, c.width) << std::hex << c.mask;
    }
}

TEST(PixelPacking, ShiftsAndPackedColoursPerFormat) {
    struct Case {
        const char* name;
        DDPIXELFORMAT format;
        int right[3], left[3];
        int r, g, b;
        DWORD packed;
    };
    // Each channel is shifted right to drop the bits that don't fit, then left into place. For 565
    // mixed, 0x87 >> 3 is 16, 0x86 >> 2 is 33 and 0x0F >> 3 is 1, which gives 0x8000 + 0x0420 +
    // 0x0001 = 0x8421. With empty masks the right shift of 8 turns every channel to 0.
    const Case cases[] = {
        {"565 white", Masks(0xF800, 0x07E0, 0x001F), {3, 2, 3}, {11, 5, 0}, 255, 255, 255, 0xFFFF},
        {"565 mixed",
         Masks(0xF800, 0x07E0, 0x001F),
         {3, 2, 3},
         {11, 5, 0},
         0x87,
         0x86,
         0x0F,
         0x8421},
        {"555 white", Masks(0x7C00, 0x03E0, 0x001F), {3, 3, 3}, {10, 5, 0}, 255, 255, 255, 0x7FFF},
        {"555 red", Masks(0x7C00, 0x03E0, 0x001F), {3, 3, 3}, {10, 5, 0}, 255, 0, 0, 0x7C00},
        {"888", Masks(0xFF0000, 0xFF00, 0xFF), {0, 0, 0}, {16, 8, 0}, 1, 2, 3, 0x010203},
        {"palettised", Masks(0, 0, 0), {8, 8, 8}, {0, 0, 0}, 255, 255, 255, 0},
        // Channels wider than 8 bits take the value in their top bits.
        {"10-10-10 white",
         Masks(0x3FF00000, 0x000FFC00, 0x000003FF),
         {0, 0, 0},
         {22, 12, 2},
         255,
         255,
         255,
         0x3FCFF3FC},
    };
    for (const Case& c : cases) {
        const PixelPacking p = PixelPacking::FromMasks(c.format);
        EXPECT_EQ(p.rightRed_, c.right[0]) << c.name;
        EXPECT_EQ(p.rightGreen_, c.right[1]) << c.name;
        EXPECT_EQ(p.rightBlue_, c.right[2]) << c.name;
        EXPECT_EQ(p.leftRed_, c.left[0]) << c.name;
        EXPECT_EQ(p.leftGreen_, c.left[1]) << c.name;
        EXPECT_EQ(p.leftBlue_, c.left[2]) << c.name;
        EXPECT_EQ(PackRgb(p, c.r, c.g, c.b), c.packed) << c.name;
    }
}

TEST(PixelPacking, ScreenColoursUseTheScreensPacking) {
    // The packing is shared state, so it is put back at the end. The checks between are EXPECT and
    // not ASSERT, so a failure still reaches the restore.
    const PixelPacking saved = TheScreenPacking();
    TheScreenPacking() = PixelPacking::FromMasks(Masks(0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(PixelColourFromRgb(255, 0, 0), 0xF800u);
    EXPECT_EQ(PixelColourFromRgb(0, 0, 255), 0x001Fu);
    TheScreenPacking() = saved;
}

}  // namespace
