/*
 * Turns DIBs in memory into bitmaps, reads them back and compares pixels, return values and header
 * fields. A source DIB goes through CreateDIBitmap into a 16-bit bitmap, which is checked pixel by
 * pixel through its Target and then as rows from GetDIBits in several layouts. The blit test needs
 * no bitmap handle: it wraps plain vectors as pixel targets and copies between them. Bitmaps and
 * brushes that a test creates are released with DeleteObject before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dib/bitmap.h"
#include "platform/dib/pixel_format.h"

namespace {

// Colours that 565 keeps exactly (each channel's top bits repeated).
constexpr COLORREF kColours[6] = {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(255, 0, 0),
                                  RGB(0, 0x82, 0),    RGB(0x84, 0, 0xFF), RGB(0x84, 0x82, 0x84)};

// A 3 x 2 DIB of 24 bits, bottom-up; picture row 0 holds colours 0..2.
struct Dib24 {
    BITMAPINFO info{};
    std::vector<std::uint8_t> bits;
    Dib24() {
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biBitCount = 24;
        // A row is 3 * 3 = 9 bytes of pixels, padded to a multiple of 4, so 12; the two rows take
        // 24 bytes.
        bits.assign(DibRowBytes(3, 24) * 2, 0xEE);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // The last picture row is stored first, so picture row 0 goes to offset (1 - 0) *
                // 12 = 12 and row 1 to offset 0. Within a pixel the order is blue, green, red.
                std::uint8_t* p = &bits[(1 - y) * DibRowBytes(3, 24) + x * 3];
                const COLORREF c = kColours[y * 3 + x];
                p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
            }
        // Padding bytes are not picture: zero them for comparison with GetDIBits.
        for (int y = 0; y < 2; ++y) std::memset(&bits[y * DibRowBytes(3, 24) + 9], 0, 3);
    }
};

COLORREF At(HBITMAP b, int x, int y) { return ReadPixelColor(b->Target(), x, y); }

TEST(Bitmap, FromDibAndBackInTwoPasses) {
    Dib24 dib;
    HBITMAP bitmap = CreateDIBitmap(nullptr, &dib.info.bmiHeader, CBM_INIT, dib.bits.data(), &dib.info,
                                    DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Target().bitCount, 16);  // the screen's format without a context
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(bitmap, i % 3, i / 3), kColours[i]) << i;

    BITMAP desc;
    ASSERT_EQ(GetObjectA(bitmap, sizeof desc, &desc), int(sizeof desc));
    EXPECT_EQ(desc.bmWidth, 3);
    EXPECT_EQ(desc.bmHeight, 2);
    EXPECT_EQ(desc.bmPlanes * desc.bmBitsPixel, 16);
    // A size too small for the structure gives 0 and no partial copy is reported, while a null
    // pointer asks for the size needed.
    EXPECT_EQ(GetObjectA(bitmap, 4, &desc), 0);
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), int(sizeof desc));

    // First pass: the size; second pass: the rows.
    BITMAPINFO out{};
    out.bmiHeader.biWidth = 3;
    out.bmiHeader.biHeight = 2;
    out.bmiHeader.biBitCount = 24;
    // A null bits pointer asks only for the header to be completed; biSizeImage then sizes the
    // buffer for the second call, which reuses the same header.
    ASSERT_NE(GetDIBits(nullptr, bitmap, 0, 2, nullptr, &out, DIB_RGB_COLORS), 0);
    ASSERT_EQ(out.bmiHeader.biSizeImage, dib.bits.size());
    std::vector<std::uint8_t> bits(out.bmiHeader.biSizeImage, 0);
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits.data(), &out, DIB_RGB_COLORS), 2);
    // The bytes survive the trip through 16 bits only because kColours holds values that 565 can
    // represent. The buffer starts zeroed, so its padding agrees with the source's cleared padding
    // even if GetDIBits leaves it alone.
    EXPECT_EQ(bits, dib.bits);

    // Some of the rows, counted from the bottom of a bottom-up DIB.
    std::vector<std::uint8_t> one(DibRowBytes(3, 24), 0);
    // Five rows are asked for from row 1, but only one is left, so the count returned is 1. Row 1
    // from the bottom is picture row 0, which the source stores at offset 12.
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 1, 5, one.data(), &out, DIB_RGB_COLORS), 1);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), dib.bits.begin() + DibRowBytes(3, 24)));

    // Asking for the bitmap's own format.
    BITMAPINFO own{};
    // A biBitCount of zero asks for the bitmap's own description instead of a conversion. The
    // completed header is then passed back unchanged to fetch the raw pixels.
    ASSERT_NE(GetDIBits(nullptr, bitmap, 0, 2, nullptr, &own, DIB_RGB_COLORS), 0);
    EXPECT_EQ(own.bmiHeader.biWidth, 3);
    EXPECT_EQ(own.bmiHeader.biBitCount, 16);
    EXPECT_EQ(own.bmiHeader.biCompression, BI_BITFIELDS);
    // Three 16-bit pixels take 6 bytes, padded to 8, and two rows make 16. The top row therefore
    // starts at byte 8.
    EXPECT_EQ(own.bmiHeader.biSizeImage, 16u);
    std::vector<std::uint8_t> raw(16, 0);
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, raw.data(), &own, DIB_RGB_COLORS), 2);
    std::uint16_t first;
    std::memcpy(&first, &raw[8], 2);  // top row is stored last
    EXPECT_EQ(first, 0xFFFF);

    // Top-down and 32-bit output.
    BITMAPINFO top{};
    top.bmiHeader.biWidth = 3;
    // The negative height asks for the top row first, so px[3] is the first pixel of picture row
    // 1. These values read as 0xRRGGBB, the reverse of COLORREF's byte order.
    top.bmiHeader.biHeight = -2;
    top.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> px(6);
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, px.data(), &top, DIB_RGB_COLORS), 2);
    EXPECT_EQ(px[0], 0xFFFFFFu);
    EXPECT_EQ(px[3], 0x008200u);  // picture row 1 comes second
    EXPECT_EQ(px[4], 0x8400FFu);
    DeleteObject(bitmap);
}

TEST(Bitmap, RefusesWhatItCannotMake) {
    Dib24 dib;
    BITMAPINFOHEADER bad = dib.info.bmiHeader;
    bad.biWidth = 0;
    EXPECT_EQ(CreateDIBitmap(nullptr, &bad, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
    EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
    BITMAPINFO rle = dib.info;
    rle.bmiHeader.biCompression = BI_RLE8;
    rle.bmiHeader.biBitCount = 8;
    EXPECT_EQ(CreateDIBitmap(nullptr, &rle.bmiHeader, CBM_INIT, dib.bits.data(), &rle, DIB_RGB_COLORS), nullptr);
    // CBM_INIT says that pixels are supplied, so a null pointer is refused. Without the flag, as
    // for the blank bitmap below, null is accepted and the picture starts black.
    EXPECT_EQ(CreateDIBitmap(nullptr, &dib.info.bmiHeader, CBM_INIT, nullptr, &dib.info, DIB_RGB_COLORS), nullptr);

    HBITMAP blank = CreateDIBitmap(nullptr, &dib.info.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(At(blank, 2, 1), 0u);
    BITMAPINFO eight{};
    eight.bmiHeader.biWidth = 3;
    eight.bmiHeader.biHeight = 2;
    eight.bmiHeader.biBitCount = 8;
    // An 8-bit output format is refused even when only the header is asked for.
    EXPECT_EQ(GetDIBits(nullptr, blank, 0, 2, nullptr, &eight, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(nullptr, nullptr, 0, 2, nullptr, &eight, DIB_RGB_COLORS), 0);
    DeleteObject(blank);
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Bitmap, PalettesAndTopDownDibs) {
    // 4 x 2, 1 bit per pixel, top-down; 4 bits; 8 bits with a short table.
    struct Case {
        WORD bits;
        std::vector<std::uint8_t> rows;  // two rows, each padded to 4 bytes
        DWORD used;
    };
    // Every case describes the same picture of alternating palette indices. In the 1-bit case 0xA0
    // is 1010 from the highest bit down, so row 0 reads 1, 0, 1, 0, which is white, red, white,
    // red; 0x50 gives the reverse for row 1.
    const Case cases[] = {
        {1, {0xA0, 0, 0, 0, 0x50, 0, 0, 0}, 0},
        {4, {0x10, 0x10, 0, 0, 0x01, 0x01, 0, 0}, 0},
        {8, {1, 0, 1, 0, 0, 1, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = -2;
        info.bmiHeader.biBitCount = c.bits;
        info.bmiHeader.biClrUsed = c.used;
        // RGBQUAD lists blue, green, red, so the third member set to 255 makes red.
        info.bmiColors[0] = RGBQUAD{0, 0, 255, 0};    // red
        info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
        HBITMAP b = CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, c.rows.data(), &info, DIB_RGB_COLORS);
        ASSERT_NE(b, nullptr) << c.bits;
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(b, x, 0), x % 2 ? RGB(255, 0, 0) : RGB(255, 255, 255)) << c.bits << " " << x;
            EXPECT_EQ(At(b, x, 1), x % 2 ? RGB(255, 255, 255) : RGB(255, 0, 0)) << c.bits << " " << x;
        }
        DeleteObject(b);
    }
}

TEST(BlitPixels, ConvertsAndClips) {
    std::vector<std::uint32_t> src(4 * 4);
    // The width is even, so the parity of i is also that of the column: even columns are green and
    // odd ones red.
    for (int i = 0; i < 16; ++i) src[i] = i % 2 ? 0xFF0000 : 0x00FF00;  // red, green
    const PixelTarget s = MakeTarget8888(reinterpret_cast<std::uint8_t*>(src.data()), 4, 4, 16);
    std::vector<std::uint16_t> dst(3 * 3, 0x1234);
    const PixelTarget d = MakeTarget565(reinterpret_cast<std::uint8_t*>(dst.data()), 3, 3, 6);
    // The 4 x 4 block starts one column left of the 3 x 3 target and one row down. Source column 0
    // and the last two source rows are cut off, and source column 3 lands at x 2.
    ASSERT_TRUE(BlitPixels(d, -1, 1, 4, 4, s, 0, 0));
    // Source column 1 (red) lands at x 0; row 0 untouched.
    EXPECT_EQ(dst[0], 0x1234);
    EXPECT_EQ(dst[3 + 0], 0xF800);
    EXPECT_EQ(dst[3 + 1], 0x07E0);
    EXPECT_EQ(dst[6 + 2], 0xF800);
    // Same format: plain copy.
    std::vector<std::uint32_t> copy(16, 0);
    const PixelTarget c = MakeTarget8888(reinterpret_cast<std::uint8_t*>(copy.data()), 4, 4, 16);
    ASSERT_TRUE(BlitPixels(c, 0, 0, 4, 4, s, 0, 0));
    EXPECT_EQ(copy, src);
    // A block wholly outside the target counts as success with nothing to copy; a target without a
    // buffer is a failure.
    EXPECT_TRUE(BlitPixels(c, 10, 10, 4, 4, s, 0, 0));
    EXPECT_FALSE(BlitPixels(PixelTarget{}, 0, 0, 1, 1, s, 0, 0));
}

TEST(Brush, SolidBrushDescribesItsColour) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH lb;
    // The return value is the number of bytes written, as for a bitmap, but the structure filled
    // depends on the kind of object.
    EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_TRUE(DeleteObject(brush));
}

}  // namespace
