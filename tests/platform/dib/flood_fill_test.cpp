/*
 * Flood-fills small pictures written as text and compares the result as text, then checks the
 * colour packing that the fill relies on. A Picture packs its characters into a pixel buffer,
 * FloodFillPixels changes that buffer in place, and Rows turns the raw pixels back into
 * characters. The table of cases runs once in 16 bits and once in 32, with a new Picture each time
 * because a fill destroys its input. Separate tests cover brush rounding, a fill with the colour
 * already there, and a long winding region.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dib/flood_fill.h"
#include "platform/dib/pixel_format.h"

namespace {

// A picture drawn as text: '#' black border, '.' white, letters other colours.
// Every buffer is built in 16-bit 565 and 32-bit form.
COLORREF ColorOf(char c) {
    switch (c) {
        case '#': return RGB(0, 0, 0);
        case '.': return RGB(255, 255, 255);
        case 'r': return RGB(255, 0, 0);
        case 'g': return RGB(0, 255, 0);
        case 'b': return RGB(0, 0, 255);
        // The cases write this grey as 'x'; any other unlisted character would also become grey
        // and read back as 'x'.
        default: return RGB(128, 128, 128);
    }
}

// The target points into the pixels vector, so a copied Picture would still draw into the
// original's buffer. The rows must not be empty and must all be as long as the first, which sets
// the width.
struct Picture {
    int width, height, bits;
    std::vector<std::uint8_t> pixels;
    PixelTarget target;

    Picture(const std::vector<std::string>& rows, int bitCount)
        : width(int(rows[0].size())), height(int(rows.size())), bits(bitCount),
          pixels(std::size_t(width) * height * (bitCount / 8)) {
        target = bitCount == 16 ? MakeTarget565(pixels.data(), width, height, width * 2)
                                : MakeTarget8888(pixels.data(), width, height, width * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) WriteRawPixel(target, x, y, PackColor(target, ColorOf(rows[y][x])));
    }
    // The picture back as text; the fill colour reads as '*'.
    std::vector<std::string> Rows(COLORREF fill) const {
        std::vector<std::string> out(height, std::string(width, '?'));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Raw values are compared, with the fill packed the same way, so a brush that 565
                // has to round is still recognised. The fill is tested before the letters and wins
                // if both pack alike; a pixel that matches nothing stays '?'.
                const DWORD raw = ReadRawPixel(target, x, y);
                if (raw == PackColor(target, fill)) {
                    out[y][x] = '*';
                    continue;
                }
                for (char c : std::string("#.rgbx"))
                    if (raw == PackColor(target, ColorOf(c))) out[y][x] = c;
            }
        return out;
    }
};

// With FLOODFILLBORDER the fill spreads over every colour until it meets the given one; with
// FLOODFILLSURFACE it spreads only over the given one. A start point that cannot be filled gives
// FALSE and leaves the picture as it was.
struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int x, y;
    UINT type;
    char color;  // border or surface colour
    BOOL result;
    std::vector<std::string> after;
};

class FloodFill : public ::testing::TestWithParam<FillCase> {};

constexpr COLORREF kBrush = RGB(40, 160, 200);  // no 565 value: the brush is rounded

TEST_P(FloodFill, FillsExactlyTheRegion) {
    const FillCase& c = GetParam();
    for (int bits : {16, 32}) {
        Picture p(c.before, bits);
        EXPECT_EQ(FloodFillPixels(p.target, c.x, c.y, ColorOf(c.color), c.type, kBrush), c.result)
            << bits;
        EXPECT_EQ(p.Rows(kBrush), c.after) << bits;
    }
}

// The expected pictures fix that the fill passes through shared edges, not corners: the diagonal
// wall holds it back, and in SurfaceFillsOnlyThatColour the 'r' at (3, 3) stays because it touches
// the ring only at (2, 2). The names become part of the test names, so each must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FloodFill,
    ::testing::Values(
        FillCase{"ClosedRegion",
                 {"........", ".####...", ".#..#...", ".#..#...", ".####...", "........"},
                 2, 2, FLOODFILLBORDER, '#', TRUE,
                 {"........", ".####...", ".#**#...", ".#**#...", ".####...", "........"}},
        FillCase{"OutsideFillsUpToTheEdges",
                 {"......", ".####.", ".#..#.", ".####.", "......"},
                 0, 0, FLOODFILLBORDER, '#', TRUE,
                 {"******", "*####*", "*#..#*", "*####*", "******"}},
        FillCase{"DiagonalWallDoesNotLeak",
                 {"...#", "..#.", ".#..", "#..."},
                 0, 0, FLOODFILLBORDER, '#', TRUE,
                 {"***#", "**#.", "*#..", "#..."}},
        FillCase{"StartOnTheBorderDoesNothing",
                 {"....", ".##.", "...."},
                 1, 1, FLOODFILLBORDER, '#', FALSE,
                 {"....", ".##.", "...."}},
        FillCase{"MixedColoursAllFillUpToBlack",
                 {"#######", "#.rgb.#", "#xx.rr#", "#######", "..r...."},
                 3, 2, FLOODFILLBORDER, '#', TRUE,
                 {"#######", "#*****#", "#*****#", "#######", "..r...."}},
        FillCase{"SurfaceFillsOnlyThatColour",
                 {"rrr.", "r.r.", "rrr.", "...r"},
                 0, 0, FLOODFILLSURFACE, 'r', TRUE,
                 {"***.", "*.*.", "***.", "...r"}},
        FillCase{"SurfaceStartOffTheColour",
                 {"rr", ".r"},
                 0, 1, FLOODFILLSURFACE, 'r', FALSE,
                 {"rr", ".r"}},
        FillCase{"StartOutsideTheBuffer",
                 {"..", ".."},
                 2, 0, FLOODFILLBORDER, '#', FALSE,
                 {"..", ".."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloodFill, BrushIsRoundedToTheBufferFormat) {
    Picture p({"...", "..."}, 16);
    ASSERT_TRUE(FloodFillPixels(p.target, 0, 0, 0, FLOODFILLBORDER, kBrush));
    // The channels are cut to 5, 40 and 25, which pack to 0x2D19. Black, the border colour, does
    // not occur in the picture, so the far corner is reached.
    EXPECT_EQ(ReadRawPixel(p.target, 2, 1), (40u >> 3) << 11 | (160u >> 2) << 5 | (200u >> 3));
    // Filling a region that already has the brush colour ends and changes nothing.
    Picture q({".#.", ".#."}, 32);
    // Filled pixels look just like unfilled ones here, so a fill that knew its progress only by
    // colour would never end. Rows gets kBrush, which is not in the picture, so white still reads
    // as '.'.
    ASSERT_TRUE(FloodFillPixels(q.target, 0, 0, 0, FLOODFILLBORDER, ColorOf('.')));
    EXPECT_EQ(q.Rows(kBrush), (std::vector<std::string>{".#.", ".#."}));
    ASSERT_TRUE(FloodFillPixels(q.target, 0, 0, ColorOf('.'), FLOODFILLSURFACE, ColorOf('.')));
}

TEST(FloodFill, LargeRegionWithHoles) {
    // A comb of walls: the fill must wind through every tooth.
    std::vector<std::string> rows(40, std::string(61, '.'));
    // Walls stand in the odd columns and leave one gap each, in turn at the bottom and the top: x
    // 1 covers rows 0 to 38 and is open at row 39, x 3 covers rows 39 to 1 and is open at row 0.
    // The white columns thus form a single path.
    for (int x = 1; x < 60; x += 2)
        for (int y = 0; y < 39; ++y) rows[(x / 2) % 2 ? 39 - y : y][x] = '#';
    Picture p(rows, 16);
    ASSERT_TRUE(FloodFillPixels(p.target, 0, 0, 0, FLOODFILLBORDER, kBrush));
    for (const std::string& row : p.Rows(kBrush)) EXPECT_EQ(row.find('.'), std::string::npos);
}

struct ExpandCase {
    DWORD raw565;
    COLORREF color;
};

TEST(PixelColour, SixteenBitChannelsRepeatTheirTopBits) {
    // For 0x8410 the channels are 16, 32 and 16. Red widens to 16 << 3 | 16 >> 2 = 0x84 and green
    // to 32 << 2 | 32 >> 4 = 0x82. Packing drops the repeated bits, so each value also has to come
    // back unchanged.
    const ExpandCase cases[] = {
        {0xFFFF, 0xFFFFFF},          {0x0000, 0x000000},         {0xF800, RGB(255, 0, 0)},
        {0x07E0, RGB(0, 255, 0)},    {0x001F, RGB(0, 0, 255)},   {0x8410, RGB(0x84, 0x82, 0x84)},
        {0x0841, RGB(0x08, 0x08, 0x08)},
    };
    std::uint16_t px[2] = {};
    const PixelTarget t = MakeTarget565(reinterpret_cast<std::uint8_t*>(px), 2, 1, 4);
    for (const ExpandCase& c : cases) {
        WriteRawPixel(t, 1, 0, c.raw565);
        EXPECT_EQ(ReadPixelColor(t, 1, 0), c.color) << std::hex << c.raw565;
        EXPECT_EQ(PackColor(t, c.color), c.raw565);
    }
    // The buffer is 2 pixels wide, so x 2 is the first column outside it.
    EXPECT_EQ(ReadPixelColor(t, 2, 0), CLR_INVALID);
    EXPECT_EQ(ReadPixelColor(t, 0, -1), CLR_INVALID);
    // An 8-bit buffer without masks is 3-3-2.
    std::uint8_t b = 0xFF;
    const PixelTarget t8{&b, 1, 1, 1, 8, 0, 0, 0};
    EXPECT_EQ(ReadPixelColor(t8, 0, 0), 0xFFFFFFu);
    // Red holds the top three bits, so full red is 7 << 5 = 0xE0.
    EXPECT_EQ(PackColor(t8, RGB(255, 0, 0)), 0xE0u);
}

}  // namespace
