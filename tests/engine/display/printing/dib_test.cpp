/*
 * Checks device-independent bitmaps held in global memory: their header, colour table and pixel
 * rows lie one after another in a single block. One part checks the layout CreateDib builds and
 * the sizes worked out from a header, the other sends pixels through a screen bitmap and back. A
 * block must be locked to get at its bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/dib.h"
#include "platform/dib/pixel_format.h"

namespace {

struct CreateCase {
    int asked;
    WORD bits;
    int colours;
};

TEST(CreateDib, BitCountsTablesAndBlockSize) {
    // Other depths are rounded up to 1, 4, 8 or 24 bits, so 16 becomes 24. A request for 32 gives
    // 4 bits with 16 colours.
    const CreateCase cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 4, 16}, {4, 4, 16}, {5, 8, 256},
                                {8, 8, 256}, {16, 24, 0}, {24, 24, 0}, {32, 4, 16}};
    for (const CreateCase& c : cases) {
        HGLOBAL dib = CreateDib(c.asked, 13, 3);
        ASSERT_NE(dib, nullptr) << c.asked;
        auto* p = static_cast<std::uint8_t*>(GlobalLock(dib));
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 13);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bits) << c.asked;
        EXPECT_EQ(h.biCompression, BI_RGB);
        EXPECT_EQ(h.biSizeImage, 0u);
        EXPECT_EQ(DibColourCount(p), c.colours);
        EXPECT_EQ(DibColourTableSize(p), c.colours * 4);
        // Rows are padded to 4 bytes. At 24 bits, 13 pixels take 312 bits, so (312 + 31) / 32 * 4
        // is 40 bytes, and the block is 40 + 0 + 3 * 40 = 160.
        const std::size_t row = (13 * c.bits + 31) / 32 * 4;
        EXPECT_EQ(GlobalSize(dib), 40 + c.colours * 4 + 3 * row) << c.asked;
        EXPECT_EQ(static_cast<std::uint8_t*>(DibBits(p)), p + 40 + c.colours * 4);
        for (std::size_t i = 40; i < GlobalSize(dib); ++i) ASSERT_EQ(p[i], 0);
        GlobalUnlock(dib);
        DestroyDib(dib);
    }
    EXPECT_EQ(CreateDib(24, 0, 10), nullptr);
    EXPECT_EQ(CreateDib(24, 10, -1), nullptr);
    // The size of such a picture overflows, so the call must return null and not a block that is
    // too small.
    EXPECT_EQ(CreateDib(24, 0x7FFFFFFF, 0x7FFFFFFF), nullptr);
}

TEST(DibColourCount, UsedColoursAndTheShortRecord) {
    BITMAPINFOHEADER h;
    h.biBitCount = 8;
    h.biClrUsed = 20;
    // A used-colour count above zero replaces the 256 that 8 bits would give, and at 4 bytes an
    // entry the table takes 80.
    EXPECT_EQ(DibColourCount(&h), 20);
    EXPECT_EQ(DibColourTableSize(&h), 80);
    h.biBitCount = 24;
    h.biClrUsed = 0;
    EXPECT_EQ(DibColourCount(&h), 0);
    // 12-byte record: size, width, height, planes, bit count; 3-byte entries.
    std::uint8_t core[64] = {12, 0, 0, 0, 4, 0, 2, 0, 1, 0, 4, 0};
    EXPECT_EQ(DibColourCount(core), 16);
    EXPECT_EQ(DibColourTableSize(core), 48);
    EXPECT_EQ(static_cast<const std::uint8_t*>(DibBits(static_cast<const void*>(core))), core + 12 + 48);
}

TEST(DibToBitmap, RoundTripThroughTheScreenFormat) {
    HGLOBAL dib = CreateDib(24, 5, 3);
    auto* p = static_cast<std::uint8_t*>(GlobalLock(dib));
    auto* bits = static_cast<std::uint8_t*>(DibBits(p));
    // Bottom-up: stored row 0 is the picture's last row. Values 565 keeps.
    const std::uint8_t values[] = {0x00, 0xFF, 0x10, 0x08};
    // Five pixels take 15 bytes and the row 16. The padding byte stays 0, so the comparison of all
    // 48 bytes below covers it too.
    for (int i = 0; i < 3 * 16; ++i)
        if (i % 16 < 15) bits[i] = values[(i * 7) % 4];
    GlobalUnlock(dib);

    HBITMAP bitmap = DibToBitmap(dib, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 5);
    EXPECT_EQ(bitmap->Height(), 3);
    // Stored row 0, pixel 0 (blue, green, red bytes) is the bottom-left corner.
    EXPECT_EQ(ReadPixelColor(bitmap->Target(), 0, 2), RGB(bits[2], bits[1], bits[0]));

    HGLOBAL back = BitmapToDib(bitmap, nullptr);
    ASSERT_NE(back, nullptr);
    auto* q = static_cast<std::uint8_t*>(GlobalLock(back));
    BITMAPINFOHEADER h;
    std::memcpy(&h, q, sizeof h);
    EXPECT_EQ(h.biBitCount, 24);  // a 16-bit bitmap comes back as 24 bits
    // BitmapToDib fills in the image size, 3 rows of 16 bytes, which CreateDib leaves at 0.
    EXPECT_EQ(h.biSizeImage, 48u);
    EXPECT_EQ(GlobalSize(back), 40u + 48u);
    p = static_cast<std::uint8_t*>(GlobalLock(dib));
    EXPECT_EQ(0, std::memcmp(DibBits(p), DibBits(q), 48));
    GlobalUnlock(dib);
    GlobalUnlock(back);
    DestroyDib(back);
    DestroyDib(dib);
    DeleteObject(bitmap);

    EXPECT_EQ(BitmapToDib(nullptr, nullptr), nullptr);
    EXPECT_EQ(DibToBitmap(nullptr, nullptr), nullptr);
}

}  // namespace
