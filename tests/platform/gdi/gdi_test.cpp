/*
 * Checks pixel access through device contexts and the drawing of device-independent bitmaps onto
 * them. Canvas owns a buffer, describes it as a target and opens a context on it, through which
 * the tests write and read colours. EncodePicture turns one small picture into different depths
 * and row orders, and Expected says what colour each of its pixels should have after drawing. The
 * run-length tests bring their own byte streams, and the last test goes through calls that must be
 * refused.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A target with its pixels; 16-bit targets are 5-6-5, 32-bit ones X8-8-8.
struct Canvas {
    std::vector<std::uint8_t> bytes;
    PixelTarget target;
    HDC dc = nullptr;

    Canvas(int width, int height, int bits) {
        // Rounds each row up to four bytes: 5 pixels of 16 bits take 10 bytes, and (10 + 3) & ~3
        // gives 12.
        target.pitch = (width * ((bits + 7) / 8) + 3) & ~3;
        bytes.assign(static_cast<std::size_t>(target.pitch) * height, 0);
        // The target points into bytes, so the vector must not be resized from here on.
        target.pixels = bytes.data();
        target.width = width;
        target.height = height;
        target.bitCount = bits;
        if (bits == 16) {
            target.redMask = 0xF800;
            target.greenMask = 0x07E0;
            target.blueMask = 0x001F;
        } else if (bits >= 24) {
            // Other depths, such as 8 bits, keep the masks that PixelTarget starts with.
            target.redMask = 0xFF0000;
            target.greenMask = 0xFF00;
            target.blueMask = 0xFF;
        }
        // Comes last because the context is made from the finished description.
        dc = CreateSurfaceDC(target);
    }
    ~Canvas() { DeleteSurfaceDC(dc); }

    void Clear(COLORREF c) {
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) SetPixel(dc, x, y, c);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

TEST(DeviceContext, PixelsRoundTripThroughEachFormat) {
    struct Case {
        int bits;
        COLORREF in;
        DWORD raw;
        COLORREF out;
    };
    // In the mixed 16-bit case 0x87, 0x86 and 0x0F shrink to 16, 33 and 1, which pack to 0x8421.
    // Going back, 16 becomes 128 + 4 = 0x84, 33 becomes 132 + 2 = 0x86, and 1 becomes 8. The 8-bit
    // red shows three bits of red at the top of the byte.
    const Case cases[] = {
        {16, RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255)},
        {16, RGB(0, 0, 0), 0x0000, RGB(0, 0, 0)},
        {16, RGB(255, 0, 0), 0xF800, RGB(255, 0, 0)},
        {16, RGB(0, 255, 0), 0x07E0, RGB(0, 255, 0)},
        // Low bits are dropped on the way in and the top bits repeated on the way out.
        {16, RGB(0x87, 0x86, 0x0F), 0x8421, RGB(0x84, 0x86, 0x08)},
        {24, RGB(1, 2, 3), 0x010203, RGB(1, 2, 3)},
        {32, RGB(0x12, 0x34, 0x56), 0x123456, RGB(0x12, 0x34, 0x56)},
        {8, RGB(255, 255, 255), 0xFF, RGB(255, 255, 255)},
        {8, RGB(0xFF, 0, 0), 0xE0, RGB(0xFF, 0, 0)},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 2, c.bits);
        // SetPixel returns the colour as stored, not as asked for, so it must agree with a later
        // read. Pixel (1, 1) also puts the pitch to use, and (0, 0) shows that the write did not
        // spill.
        EXPECT_EQ(SetPixel(canvas.dc, 1, 1, c.in), c.out) << c.bits;
        EXPECT_EQ(canvas.dc->ReadRaw(1, 1), c.raw) << c.bits;
        EXPECT_EQ(canvas.At(1, 1), c.out) << c.bits;
        EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    }
}

TEST(DeviceContext, OutsideAndWithoutContextIsInvalid) {
    Canvas canvas(3, 2, 16);
    // Coordinates run from 0 to size - 1, so x 3 is already outside a canvas 3 wide.
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 0, -1), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc, -1, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    // A target left at its defaults has no pixels to draw on and gets no context.
    PixelTarget none;
    EXPECT_EQ(CreateSurfaceDC(none), nullptr);
}

TEST(Dib, StrideRoundsRowsToFourBytes) {
    // Rows are counted in bits and rounded up to 32: 33 one-bit pixels need two groups, 8 bytes,
    // and three 24-bit pixels take 72 bits, so 9 bytes become 12.
    EXPECT_EQ(DibStride(1, 1), 4u);
    EXPECT_EQ(DibStride(33, 1), 8u);
    EXPECT_EQ(DibStride(3, 4), 4u);
    EXPECT_EQ(DibStride(9, 4), 8u);
    EXPECT_EQ(DibStride(5, 8), 8u);
    EXPECT_EQ(DibStride(3, 24), 12u);
    EXPECT_EQ(DibStride(3, 16), 8u);
    EXPECT_EQ(DibStride(0, 8), 0u);
}

// The test picture, 5 x 3: every pixel one of four colours that every DIB
// depth holds exactly (0x18 survives 5 and 6 bits).
const COLORREF kColours[4] = {RGB(0, 0, 0), RGB(0xFF, 0x18, 0), RGB(0, 0xFF, 0x18),
                              RGB(0x18, 0, 0xFF)};
// Rows are listed from the top of the picture, whatever order the encoded file uses.
const int kIndex[3][5] = {{0, 1, 2, 3, 0}, {1, 1, 3, 3, 2}, {3, 2, 1, 0, 1}};

// Encodes the test picture as a DIB of the given depth, rows in file order.
std::vector<std::uint8_t> EncodePicture(BITMAPINFO& info, int bits, bool bottomUp,
                                        DWORD compression = BI_RGB) {
    info = BITMAPINFO{};
    info.bmiHeader.biWidth = 5;
    // The sign of the height carries the row order: positive means the bottom row comes first,
    // negative the top row.
    info.bmiHeader.biHeight = bottomUp ? 3 : -3;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = compression;
    for (int i = 0; i < 4; ++i) {
        info.bmiColors[i] =
            RGBQUAD{GetBValue(kColours[i]), GetGValue(kColours[i]), GetRValue(kColours[i]), 0};
    }
    // Without this count a palette is taken to have all the entries its depth allows, more than
    // the four filled in here at 4 and 8 bits.
    if (bits <= 8) info.bmiHeader.biClrUsed = 4;
    if (compression == BI_BITFIELDS) {  // 5-6-5 or 8-8-8 masks in the first entries
        const DWORD masks16[3] = {0xF800, 0x07E0, 0x001F};
        const DWORD masks32[3] = {0xFF0000, 0xFF00, 0xFF};
        // The three masks take 12 bytes and overwrite the first three colour entries, which a
        // 16-bit or 32-bit picture does not need as a palette.
        std::memcpy(info.bmiColors, bits == 16 ? masks16 : masks32, 12);
    }
    const std::size_t stride = DibStride(5, static_cast<WORD>(bits));
    std::vector<std::uint8_t> data(stride * 3, 0);
    for (int row = 0; row < 3; ++row) {
        // In a bottom-up file, row 0 holds picture row 2.
        const int y = bottomUp ? 2 - row : row;
        std::uint8_t* p = data.data() + stride * row;
        for (int x = 0; x < 5; ++x) {
            const int i = kIndex[y][x];
            const COLORREF c = kColours[i];
            const BYTE r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            switch (bits) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte. One bit keeps just the
                    // low part of the index, so colours 2 and 3 turn into 0 and 1.
                    p[x / 8] |= static_cast<std::uint8_t>((i & 1) << (7 - x % 8));
                    break;
                case 4:
                    // Two pixels share a byte, the even column in the high half.
                    p[x / 2] |= static_cast<std::uint8_t>(i << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    p[x] = static_cast<std::uint8_t>(i);
                    break;
                case 16: {
                    // Plain 16-bit data is 5-5-5, while the masks describe 5-6-5. Colour 1 (0xFF,
                    // 0x18, 0) becomes 0x7C60 in the first form and 0xF8C0 in the second.
                    const DWORD v = compression == BI_BITFIELDS
                                        ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                        : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                    // The low byte goes first, as in every multi-byte value of a DIB.
                    p[2 * x] = static_cast<std::uint8_t>(v);
                    p[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                    break;
                }
                case 24:
                    p[3 * x] = b;
                    p[3 * x + 1] = g;
                    p[3 * x + 2] = r;
                    break;
                case 32:
                    // Colour bytes are stored blue, green, red; the fourth byte stays 0.
                    p[4 * x] = b;
                    p[4 * x + 1] = g;
                    p[4 * x + 2] = r;
                    break;
            }
        }
    }
    return data;
}

// Repeats the loss of the 1-bit encoding, where the upper bit of the index is gone; the other
// depths give back the exact colour.
COLORREF Expected(int bits, int x, int y) {
    const int i = kIndex[y][x];
    return bits == 1 ? kColours[i & 1] : kColours[i];
}

TEST(StretchDIBits, EveryDepthAndRowOrderLandsUpright) {
    struct Case {
        int bits;
        DWORD compression;
    };
    const Case cases[] = {{1, BI_RGB},        {4, BI_RGB},  {8, BI_RGB},  {16, BI_RGB},
                          {16, BI_BITFIELDS}, {24, BI_RGB}, {32, BI_RGB}, {32, BI_BITFIELDS}};
    for (const Case& c : cases) {
        for (bool bottomUp : {false, true}) {
            BITMAPINFO info;
            const auto data = EncodePicture(info, c.bits, bottomUp, c.compression);
            // The canvas is one pixel larger than the picture on every side, so a picture drawn
            // off by one row or column would damage the grey border.
            Canvas canvas(7, 5, 32);
            canvas.Clear(RGB(9, 9, 9));
            EXPECT_EQ(StretchDIBits(canvas.dc, 1, 1, 5, 3, 0, 0, 5, 3, data.data(), &info,
                                    DIB_RGB_COLORS, SRCCOPY),
                      3);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const bool inside = x >= 1 && x < 6 && y >= 1 && y < 4;
                    EXPECT_EQ(canvas.At(x, y),
                              inside ? Expected(c.bits, x - 1, y - 1) : RGB(9, 9, 9))
                        << c.bits << " bits, compression " << c.compression << ", bottom-up "
                        << bottomUp << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(StretchDIBits, ScalesMirrorsAndClipsToTheTarget) {
    BITMAPINFO info;
    const auto data = EncodePicture(info, 24, true);
    {
        Canvas canvas(10, 6, 32);
        StretchDIBits(canvas.dc, 0, 0, 10, 6, 0, 0, 5, 3, data.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        // Each source pixel covers a 2 by 2 block: target (7, 5) comes from picture pixel (3, 2).
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.At(x, y), Expected(24, x / 2, y / 2));
    }
    {
        Canvas canvas(5, 3, 32);
        // A negative destination width mirrors left to right.
        StretchDIBits(canvas.dc, 5, 0, -5, 3, 0, 0, 5, 3, data.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        // Drawing starts at x 5 and runs left, so column 0 shows picture column 4 while the rows
        // keep their order.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x, y), Expected(24, 4 - x, y));
    }
    {
        // Half the picture hangs off the top-left corner.
        Canvas canvas(4, 2, 16);
        // Target pixel (0, 0) shows picture pixel (2, 1). The picture ends after column 2, so
        // column 3 must stay black.
        StretchDIBits(canvas.dc, -2, -1, 5, 3, 0, 0, 5, 3, data.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const COLORREF want = Expected(24, x + 2, y + 1);
                // 16 bits keep the top bits; read back with repetition.
                Canvas probe(1, 1, 16);
                // SetPixel on the probe returns the colour after its trip through 16 bits, so both
                // sides of the comparison lose the same low bits.
                EXPECT_EQ(canvas.At(x, y), SetPixel(probe.dc, 0, 0, want));
            }
            EXPECT_EQ(canvas.At(3, y), RGB(0, 0, 0));
        }
    }
    {
        // A source rectangle of a bottom-up picture counts rows from the bottom.
        Canvas canvas(2, 1, 32);
        // Source row 0 is the lowest one, picture row 2, and the columns start at 1.
        StretchDIBits(canvas.dc, 0, 0, 2, 1, 1, 0, 2, 1, data.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        EXPECT_EQ(canvas.At(0, 0), Expected(24, 1, 2));
        EXPECT_EQ(canvas.At(1, 0), Expected(24, 2, 2));
    }
}

TEST(StretchDIBits, RunLengthPicturesDecodeAndSkip) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = 3;
    info.bmiHeader.biClrUsed = 4;
    for (int i = 0; i < 4; ++i) {
        info.bmiColors[i] =
            RGBQUAD{GetBValue(kColours[i]), GetGValue(kColours[i]), GetRValue(kColours[i]), 0};
    }
    const COLORREF bg = RGB(7, 7, 7);
    struct Case {
        DWORD compression;
        WORD bits;
        std::vector<std::uint8_t> data;
    };
    // Bottom row: a run of 3 of colour 1, then 3 literal pixels 2, 3, 0 (padded).
    // Then end of line; the middle row: skip 2 right and 1 up with a delta, so it
    // stays untouched; top row from x 2: a run of 2 of colour 3; end of picture.
    const Case cases[] = {
        {BI_RLE8, 8, {3, 1, 0, 3, 2, 3, 0, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1}},
        {BI_RLE4, 4, {3, 0x11, 0, 3, 0x23, 0x00, 0, 0, 0, 2, 2, 1, 2, 0x33, 0, 1}},
    };
    // The literal pixels are padded to an even number of bytes: three 8-bit pixels get a filler
    // byte, while three 4-bit pixels already fill two bytes. After the end of line the position is
    // (0, 1), and the delta of 2 and 1 moves it to (2, 2), in the top row.
    for (const Case& c : cases) {
        info.bmiHeader.biBitCount = c.bits;
        info.bmiHeader.biCompression = c.compression;
        // StretchDIBits takes no length argument, so the header has to say how many bytes the
        // compressed data has.
        info.bmiHeader.biSizeImage = static_cast<DWORD>(c.data.size());
        Canvas canvas(6, 3, 32);
        canvas.Clear(bg);
        EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 6, 3, 0, 0, 6, 3, c.data.data(), &info,
                                DIB_RGB_COLORS, SRCCOPY),
                  3);
        // Listed from the top row down, while the data starts at the bottom. Skipped pixels must
        // keep the background instead of taking colour 0.
        const COLORREF want[3][6] = {
            {bg, bg, kColours[3], kColours[3], bg, bg},
            {bg, bg, bg, bg, bg, bg},
            {kColours[1], kColours[1], kColours[1], kColours[2], kColours[3], kColours[0]},
        };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(canvas.At(x, y), want[y][x]) << c.bits << " at " << x << "," << y;
    }
}

TEST(StretchDIBits, HostileRunLengthDataStaysInside) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RLE8;
    // Runs past the row end, a delta far outside, literals longer than the data.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {255, 1, 255, 2}, {0, 2, 200, 200, 5, 1}, {0, 40, 1, 2}, {0}, {0, 0, 0, 0, 0, 0, 9, 9},
    };
    // Neither the pixels nor the returned value is compared; the calls just have to come back.
    for (const auto& data : inputs) {
        info.bmiHeader.biSizeImage = static_cast<DWORD>(data.size());
        Canvas canvas(4, 2, 16);
        StretchDIBits(canvas.dc, 0, 0, 4, 2, 0, 0, 4, 2, data.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
    }
}

TEST(StretchDIBits, RefusesWhatItCannotDraw) {
    BITMAPINFO info;
    const auto data = EncodePicture(info, 8, true);
    Canvas canvas(5, 3, 16);
    // The defaults describe a call that works, so each check below changes one thing and the
    // refusal can be put down to it.
    auto draw = [&](const BITMAPINFO& i, UINT usage = DIB_RGB_COLORS, DWORD rop = SRCCOPY) {
        return StretchDIBits(canvas.dc, 0, 0, 5, 3, 0, 0, 5, 3, data.data(), &i, usage, rop);
    };
    EXPECT_EQ(draw(info, 1), 0);
    EXPECT_EQ(draw(info, DIB_RGB_COLORS, 0x00EE0086), 0);
    // Every variant starts again from the good header, so an earlier change cannot be the cause of
    // a later refusal.
    BITMAPINFO bad = info;
    bad.bmiHeader.biBitCount = 3;
    EXPECT_EQ(draw(bad), 0);
    bad = info;
    bad.bmiHeader.biCompression = BI_RLE4;  // RLE4 needs 4 bits
    EXPECT_EQ(draw(bad), 0);
    bad = info;
    bad.bmiHeader.biCompression = BI_RLE8;
    // The depth of 8 bits suits RLE8, which leaves the negative height as the reason to refuse.
    bad.bmiHeader.biHeight = -3;  // compressed pictures are bottom-up
    EXPECT_EQ(draw(bad), 0);
    bad = info;
    bad.bmiHeader.biWidth = 0;
    EXPECT_EQ(draw(bad), 0);
    EXPECT_EQ(
        StretchDIBits(nullptr, 0, 0, 5, 3, 0, 0, 5, 3, data.data(), &info, DIB_RGB_COLORS, SRCCOPY),
        0);
    // The unchanged header still draws all three rows, so the zeros above did not come from the
    // picture or the canvas.
    EXPECT_EQ(draw(info), 3);
}

}  // namespace
