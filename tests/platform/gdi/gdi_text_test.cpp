/*
 * Draws text, brush fills and bitmap copies through device contexts and reads the results back as
 * raw 16-bit pixels. Page ties a 5-6-5 buffer to the context that draws into it, so a test can act
 * through the context and then compare the buffer itself. Other tests use the screen context,
 * which has no pixels, or a memory context, which gets its pixels from the bitmap selected into
 * it. The PinnedFonts environment is registered during static initialisation, so it is set up
 * before the first test runs.
 */
#include "platform/gdi/gdi_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/dib/pixel_format.h"
#include "tests/platform/fonts/pinned_fonts.h"

namespace {

::testing::Environment* const pinned = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

// A 16-bit 5-6-5 buffer behind a device context.
struct Page {
    int width, height;
    std::vector<std::uint16_t> pixels;
    HDC dc;
    // The context draws straight into the vector's storage, so pixels must not be resized while dc
    // exists. The last argument is the row length in bytes: a page 40 pixels wide has rows of 80
    // bytes.
    Page(int w, int h, std::uint16_t fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {
        dc = CreateSurfaceDC(MakeTarget565(reinterpret_cast<std::uint8_t*>(pixels.data()), w, h, w * 2));
    }
    // The destructor body runs before the members are destroyed, so the context is gone before the
    // pixels it points to are freed.
    ~Page() { DeleteSurfaceDC(dc); }
    // A copy would delete the same dc a second time.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    // There is no range check: an x of width or more reads from the next row.
    std::uint16_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The set of distinct values on the page. On a black page {0} means that nothing was drawn.
    std::set<std::uint16_t> Values() const { return {pixels.begin(), pixels.end()}; }
};

TEST(DeviceContextText, EachContextKeepsItsOwnTextState) {
    Page a(40, 20, 0), b(40, 20, 0);
    // Each setter returns the value it replaces, so a later call on the same context also proves
    // what an earlier one stored.
    EXPECT_EQ(SetTextColor(a.dc, RGB(255, 0, 0)), RGB(0, 0, 0));  // a new context's defaults
    EXPECT_EQ(SetBkColor(a.dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(a.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(b.dc, RGB(0, 255, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(a.dc, RGB(255, 255, 255)), RGB(255, 0, 0));
    // An unknown mode returns 0 and leaves the TRANSPARENT set above in place.
    EXPECT_EQ(SetBkMode(a.dc, 7), 0);
    EXPECT_EQ(TextTargetOf(a.dc).bkMode, TRANSPARENT);
    EXPECT_EQ(TextTargetOf(b.dc).bkMode, OPAQUE);

    FontHolder font(16);
    EXPECT_EQ(SelectObject(a.dc, font.font), nullptr);
    EXPECT_EQ(TextTargetOf(b.dc).font, nullptr);
    // Without a font nothing is drawn or measured.
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(b.dc, "Jo", 2, &size));
    EXPECT_TRUE(TextOutA(a.dc, 1, 1, "Jo", 2));
    // The text colour is white by now and the mode is transparent. Exactly two values therefore
    // show that the glyphs have no intermediate shades and that the blue background colour was not
    // painted.
    EXPECT_EQ(a.Values(), (std::set<std::uint16_t>{0, 0xFFFF}));
    EXPECT_FALSE(TextOutA(b.dc, 1, 1, "Jo", 2));
    EXPECT_EQ(b.Values(), (std::set<std::uint16_t>{0}));
    EXPECT_EQ(SelectObject(a.dc, font.font), font.font);
}

TEST(DeviceContextText, CallsOnANullContextFail) {
    RECT r{0, 0, 10, 10};
    SIZE size{};
    TEXTMETRICA tm;
    // The DrawText calls return a height, so their failure value is 0 and not FALSE.
    EXPECT_EQ(DrawTextExA(nullptr, "a", 1, &r, 0, nullptr), 0);
    EXPECT_EQ(DrawTextA(nullptr, "a", 1, &r, 0), 0);
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &size));
    EXPECT_FALSE(GetTextExtentExPointA(nullptr, "a", 1, 5, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
    EXPECT_FALSE(ExtTextOutA(nullptr, 0, 0, 0, nullptr, "a", 1, nullptr));
    // Zero is a valid colour, black, so the colour setter needs CLR_INVALID to report failure.
    // SetBkMode can use 0 because neither background mode has that value.
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(WHITE_BRUSH)), nullptr);
    EXPECT_FALSE(ExtFloodFill(nullptr, 0, 0, 0, FLOODFILLBORDER));
    EXPECT_FALSE(DeleteDC(nullptr));
}

TEST(DeviceContextText, ScreenContextMeasuresLikeTheFontItself) {
    FontHolder font(20, "Times New Roman");
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    SelectObject(screen, font.font);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(screen, "Jo Ma", 5, &size));
    // This overload measures with a target that holds nothing but the font. It gives the reference
    // size, so no pixel counts of the font need to be written down here.
    TextTarget bare;
    bare.font = font.font;
    SIZE expected{};
    GetTextExtentPoint32A(bare, "Jo Ma", 5, &expected);
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);
    RECT r{0, 0, 0, 0};
    // A length of -1 means that the string is null-terminated. DT_CALCRECT draws nothing and grows
    // the empty rectangle to fit, so with left at 0 the right edge equals the text width.
    EXPECT_EQ(DrawTextExA(screen, "Jo Ma", -1, &r, DT_CALCRECT | DT_SINGLELINE, nullptr), expected.cy);
    EXPECT_EQ(r.right, expected.cx);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(screen, &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    // It has no pixels: drawing changes nothing and does not crash.
    EXPECT_TRUE(TextOutA(screen, 0, 0, "Jo", 2));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(DeviceContextBrushes, FloodFillPaintsWithTheSelectedBrush) {
    struct Case {
        bool select;
        COLORREF brush;
        std::uint16_t painted;
    };
    // Without a selected brush the fill uses the white brush every new context starts with, giving
    // 0xFFFF. Pure red sets only the top five bits, giving 0xF800.
    for (const Case& c : {Case{false, 0, 0xFFFF}, Case{true, RGB(255, 0, 0), 0xF800}}) {
        Page page(10, 6, 0x001F);
        // Row 3 cuts the page in two. A fill from (2,1) can reach rows 0 to 2, while rows 4 and 5
        // must keep 0x001F.
        for (int x = 0; x < 10; ++x) page.pixels[std::size_t(3) * 10 + x] = 0;  // a black line across
        HBRUSH brush = c.select ? CreateSolidBrush(c.brush) : nullptr;
        HGDIOBJ old = brush ? SelectObject(page.dc, brush) : nullptr;
        if (brush) {
            EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
        }
        // FLOODFILLBORDER spreads over all colours until it meets the given one, here the black
        // line.
        EXPECT_TRUE(ExtFloodFill(page.dc, 2, 1, RGB(0, 0, 0), FLOODFILLBORDER));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(page.At(x, y), y < 3 ? c.painted : y == 3 ? 0 : 0x001F) << x << "," << y;
        if (brush) {
            // The old brush goes back first, so that the context no longer holds the red one when
            // it is deleted.
            EXPECT_EQ(SelectObject(page.dc, old), brush);
            DeleteObject(brush);
        }
    }
    // Stock objects survive DeleteObject.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    LOGBRUSH lb;
    EXPECT_EQ(GetObjectA(GetStockObject(WHITE_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(GetStockObject(3), nullptr);
}

TEST(MemoryDeviceContext, DrawsIntoItsBitmapAndCopiesWithBitBlt) {
    Page screen(30, 20, 0);
    HDC memory = CreateCompatibleDC(screen.dc);
    ASSERT_NE(memory, nullptr);
    // The depth comes from the context it was made compatible with, even before a bitmap is
    // selected.
    EXPECT_EQ(memory->Target().bitCount, 16);
    // No bitmap yet: no pixels to copy from or read.
    EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 5, 5, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 0, 0), CLR_INVALID);

    HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, 8, 4);
    HBITMAP other = CreateCompatibleBitmap(screen.dc, 2, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SelectObject(memory, bitmap), nullptr);
    // Only memory device contexts take bitmaps.
    EXPECT_EQ(SelectObject(screen.dc, other), nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(memory, red);
    // FLOODFILLSURFACE spreads only over the given colour, so filling the whole bitmap from one
    // corner works only if all its pixels start as black.
    EXPECT_TRUE(ExtFloodFill(memory, 0, 0, RGB(0, 0, 0), FLOODFILLSURFACE));  // a new bitmap is black
    SelectObject(memory, old);
    DeleteObject(red);

    // The copy would end at column 33 and row 22 of a 30 by 20 page, so only 5 by 2 pixels arrive.
    EXPECT_TRUE(BitBlt(screen.dc, 25, 18, 8, 4, memory, 0, 0, SRCCOPY));  // clipped to the screen
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(screen.At(x, y), (x >= 25 && y >= 18) ? 0xF800 : 0) << x << "," << y;
    EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 8, 4, memory, 0, 0, 0x00EE0086));  // only SRCCOPY

    // Selecting another bitmap gives the first back and draws into the new one.
    EXPECT_EQ(SelectObject(memory, other), bitmap);
    // The screen's top left corner is still black, so 0 lands in the new bitmap while the first
    // one keeps its red.
    EXPECT_TRUE(BitBlt(memory, 0, 0, 2, 2, screen.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(ReadRawPixel(other->Target(), 1, 1), 0u);
    EXPECT_EQ(ReadRawPixel(bitmap->Target(), 1, 1), 0xF800u);
    // Every drawing call of the context sees the selected bitmap.
    EXPECT_EQ(SelectObject(memory, bitmap), other);
    // The bitmap is 8 by 4, so (7,3) is its last pixel and (8,3) lies just outside.
    EXPECT_EQ(GetPixel(memory, 7, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 8, 3), CLR_INVALID);
    // The context is deleted before the bitmap that is still selected into it.
    EXPECT_TRUE(DeleteDC(memory));
    DeleteObject(bitmap);
    DeleteObject(other);
}

}  // namespace
