/*
 * Checks text measuring and drawing by comparing results with each other, so that few glyph sizes
 * or shapes are written down as numbers. Extent and Measure ask for sizes without a pixel buffer,
 * while Draw paints white text on a key-coloured canvas. The tests then compare whole canvases,
 * ink boxes or pixel sets, taking their expected positions from the measured extents and the font
 * metrics. All of this relies on the pinned font folder, which is registered before main starts
 * the tests.
 */
#include <cstring>

#include "pinned_fonts.h"

namespace {

// Registered during static initialisation, so SetUp runs before the first test. The test framework
// takes ownership of the object, so nothing here deletes it.
const auto* const kPinned = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

constexpr std::uint32_t kKey = 0x000030;  // the text surfaces' key colour
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Gives the size of one unwrapped run of text. The expected widths in the layout tests come from
// here, which ties DrawTextExA to GetTextExtentPoint32A.
SIZE Extent(HFONT font, const char* s) {
    TextTarget dc;
    dc.font = font;
    SIZE size{};
    GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &size);
    return size;
}

// DT_CALCRECT makes the call write the needed size into the rectangle and draw nothing. With left
// and top at 0, right and bottom of the result can be read as width and height.
RECT Measure(HFONT font, const char* s, int width, UINT format) {
    TextTarget dc;
    dc.font = font;
    RECT r{0, 0, width, 0};
    DrawTextExA(dc, s, -1, &r, format | DT_CALCRECT, nullptr);
    return r;
}

// Draws into a fresh canvas with the text surfaces' settings.
Canvas Draw(HFONT font, const char* s, RECT r, UINT format, int w = 240, int h = 120,
            int count = -1) {
    Canvas c(w, h, kKey);
    TextTarget dc;
    dc.pixels = c.Target();
    dc.font = font;
    // With a transparent background the pixels around the glyphs keep kKey, so a search for white
    // finds nothing but ink.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    // The call gets the address of the by-value parameter, so a change to the rectangle never
    // reaches the caller.
    DrawTextExA(dc, s, count, &r, format, nullptr);
    return c;
}

struct LayoutCase {
    const char* name;
    const char* text;
    int width;
    UINT format;
    int lines;          // expected line count
    const char* widest; // the text whose width the rectangle takes; null: the box width
};

class TextLayout : public ::testing::TestWithParam<LayoutCase> {};

// The height must be a whole number of line heights. The width is compared with the extent of the
// widest line, or with the given width when the case names no such text.
TEST_P(TextLayout, MeasuresLinesAndWidth) {
    const LayoutCase& c = GetParam();
    FontHolder f(22);
    const RECT r = Measure(f.font, c.text, c.width, c.format);
    EXPECT_EQ(r.bottom, c.lines * f.font->Metrics().tmHeight);
    EXPECT_EQ(r.right, c.widest ? Extent(f.font, c.widest).cx : c.width);
}

const char kLong[] = "Ala ma kota, a kot ma Ale i jeszcze troche innych slow";

// The widths show when the rectangle shrinks or grows. "Jo Jo" on one line in 200 shrinks to its
// text, while "Jo" and "JoJo" on two lines in 200 keep 200. At width 1 no word fits, so each takes
// its own line and the rectangle grows to the width of "Jo".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(
        LayoutCase{"AutoSizeIsOneLine", "Jo", 0, DT_SINGLELINE, 1, "Jo"},
        LayoutCase{"SingleLineKeepsBreaks", "Jo\nJo", 0, DT_SINGLELINE, 1, "JoJo"},
        LayoutCase{"LineFeedBreaks", "Jo\nJoJo", 200, 0, 2, nullptr},
        LayoutCase{"CrLfIsOneBreak", "Jo\r\nJo", 0, 0, 2, "Jo"},
        LayoutCase{"CrAloneBreaks", "Jo\rJo", 0, 0, 2, "Jo"},
        LayoutCase{"EmptyLineCounts", "Jo\n\nJo", 0, 0, 3, "Jo"},
        LayoutCase{"FinalBreakAddsNoLine", "Jo\n", 0, 0, 1, "Jo"},
        LayoutCase{"OneWrappedLineShrinksToText", "Jo Jo", 200, DT_WORDBREAK, 1, "Jo Jo"},
        LayoutCase{"LongWordOverflows", "Konstantynopolitanczykowianeczka", 40, DT_WORDBREAK, 1,
                   "Konstantynopolitanczykowianeczka"},
        LayoutCase{"WordsWrap", "Jo Jo", 1, DT_WORDBREAK, 2, "Jo"},
        LayoutCase{"DoubleAmpersandIsOne", "A&&B", 0, DT_SINGLELINE, 1, "A&B"},
        LayoutCase{"PrefixTakesNoRoom", "&Plik", 0, DT_SINGLELINE, 1, "Plik"},
        LayoutCase{"NoPrefixKeepsAmpersand", "&Plik", 0, DT_SINGLELINE | DT_NOPREFIX, 1, "&Plik"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, WrapsAtTheWidthBetweenWords) {
    FontHolder f(22, "Times New Roman");
    const int width = 200;
    // The same text cut by hand: whole words while the line still fits.
    std::vector<std::string> words;
    // Cuts the text at single spaces. The last word has no space after it, so e moves to the
    // terminator and p follows it there, which ends the loop.
    for (const char* p = kLong; *p;) {
        const char* e = std::strchr(p, ' ');
        if (!e) e = p + std::strlen(p);
        words.emplace_back(p, e);
        p = *e ? e + 1 : e;
    }
    int lines = 0;
    std::string line;
    int widest = 0;
    for (const std::string& w : words) {
        const std::string longer = line.empty() ? w : line + " " + w;
        // A word joins the line while the joined text still fits; an exact fit counts as fitting.
        // The empty check lets a first word stand even if it is too wide, so no empty line is
        // counted.
        if (!line.empty() && Extent(f.font, longer.c_str()).cx > width) {
            ++lines;
            widest = std::max<int>(widest, Extent(f.font, line.c_str()).cx);
            line = w;
        } else {
            line = longer;
        }
    }
    // The loop counts a line when the next one begins, so the last line is still open here and is
    // added by hand.
    ++lines;
    widest = std::max<int>(widest, Extent(f.font, line.c_str()).cx);
    // These two guards keep the comparison meaningful: the text must really wrap, and no single
    // word may be wider than the box, since that would widen the rectangle.
    ASSERT_GT(lines, 1);
    ASSERT_LE(widest, width);
    const RECT r = Measure(f.font, kLong, width, DT_WORDBREAK);
    EXPECT_EQ(r.bottom, lines * f.font->Metrics().tmHeight);
    EXPECT_EQ(r.right, width);
    // Every drawn line stays inside the width.
    const Canvas c = Draw(f.font, kLong, {0, 0, width, r.bottom}, DT_WORDBREAK | DT_NOCLIP, 400, r.bottom);
    EXPECT_LE(InkBox(c, kWhite).right, width);
}

TEST(TextLayout, EmptyTextMeasuresNothing) {
    FontHolder f(22);
    const RECT r = Measure(f.font, "", 0, DT_SINGLELINE);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    // With no font selected there is nothing to measure or draw with, and the returned height must
    // be 0.
    TextTarget noFont;
    RECT any{0, 0, 10, 10};
    EXPECT_EQ(DrawTextExA(noFont, "Jo", -1, &any, 0, nullptr), 0);
}

TEST(TextExtent, PartialExtentsAreWhereTheNextGlyphStarts) {
    FontHolder f(30, "Times New Roman");
    const char s[] = "Wa\xBF Jo";
    const int n = int(std::strlen(s));
    TextTarget dc;
    dc.font = f.font;
    std::vector<int> dx(n);
    SIZE size;
    int fit = -1;
    // The limit is exactly the width of "Wa", so two characters fit and an equal width counts as
    // fitting. The limit affects fit alone: dx is still filled for all six characters and size
    // covers the whole string.
    ASSERT_TRUE(GetTextExtentExPointA(dc, s, n, Extent(f.font, "Wa").cx, &fit, dx.data(), &size));
    EXPECT_EQ(fit, 2);
    // Entry i holds the width of the first i + 1 characters, so it is also the offset at which
    // character i + 1 starts.
    for (int i = 0; i < n; ++i) EXPECT_EQ(dx[i], Extent(f.font, std::string(s, i + 1).c_str()).cx);
    EXPECT_EQ(size.cx, dx[n - 1]);
    EXPECT_EQ(size.cy, f.font->Metrics().tmHeight);

    // Drawing the text whole, or piece by piece at the measured positions, gives the same pixels.
    Canvas whole(300, 60, kKey), pieces(300, 60, kKey);
    TextTarget a{whole.Target(), f.font, kWhite, 0, TRANSPARENT};
    TextTarget b{pieces.Target(), f.font, kWhite, 0, TRANSPARENT};
    ExtTextOutA(a, 5, 5, 0, nullptr, s, n, nullptr);
    // Character 0 starts at 5 and character i at 5 + dx[i - 1]. Equal canvases mean that drawing
    // and measuring add up the advances in the same way, without drift from rounding.
    for (int i = 0; i < n; ++i) ExtTextOutA(b, 5 + (i ? dx[i - 1] : 0), 5, 0, nullptr, s + i, 1, nullptr);
    EXPECT_EQ(whole.pixels, pieces.pixels);

    // Given advances place each glyph.
    Canvas spaced(300, 60, kKey);
    TextTarget sp{spaced.Target(), f.font, kWhite, 0, TRANSPARENT};
    // The first advance puts the second "I" at x 150. The last one moves nothing that is drawn, so
    // 0 will do.
    const int advances[2] = {150, 0};
    ExtTextOutA(sp, 0, 0, 0, nullptr, "II", 2, advances);
    Canvas single(300, 60, kKey);
    TextTarget si{single.Target(), f.font, kWhite, 0, TRANSPARENT};
    ExtTextOutA(si, 150, 0, 0, nullptr, "I", 1, nullptr);
    ExtTextOutA(si, 0, 0, 0, nullptr, "I", 1, nullptr);
    EXPECT_EQ(spaced.pixels, single.pixels);
}

TEST(TextRender, MonochromeTextColourOrUntouched) {
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (LONG h : {12L, 19L, 40L}) {
            FontHolder f(h, face);
            const Canvas c = Draw(f.font, "Jo \xB3\xF3\xBF" "ko & Ala", {0, 0, 240, 120}, DT_WORDBREAK);
            // The set must match exactly: a blended edge pixel would add a third value, and text
            // that failed to draw would leave kKey alone.
            EXPECT_EQ(c.Values(), (std::set<std::uint32_t>{kKey, kWhite})) << face << " " << h;
        }
    }
    // On a 16-bit buffer too: only the raw text value and the untouched one.
    FontHolder f(19);
    // The fill 48 is a raw 16-bit value. The pitch passed below is 200 bytes, two for each of the
    // 100 pixels.
    std::vector<std::uint16_t> px(100 * 30, 48);
    TextTarget dc{MakeTarget565(reinterpret_cast<std::uint8_t*>(px.data()), 100, 30, 200), f.font,
                  RGB(255, 255, 255), 0, TRANSPARENT};
    RECT r{0, 0, 100, 30};
    DrawTextExA(dc, "Jo", -1, &r, 0, nullptr);
    EXPECT_EQ((std::set<std::uint16_t>(px.begin(), px.end())), (std::set<std::uint16_t>{48, 0xFFFF}));
}

TEST(TextRender, OpaqueBackgroundFillsTheLineBox) {
    FontHolder f(20);
    Canvas c(200, 60, kKey);
    TextTarget dc{c.Target(), f.font, 0x0000FF, 0x00FF00, OPAQUE};
    RECT r{10, 10, 200, 60};
    DrawTextExA(dc, "Jo", -1, &r, 0, nullptr);
    // DIB-order canvas: 0xRRGGBB; COLORREF 0x0000FF is red, 0x00FF00 green.
    const int w = Extent(f.font, "Jo").cx;
    std::set<std::uint32_t> inBox;
    // The box is as wide as the text extent and 20 rows high, the font's height. Two colours
    // inside mean that every pixel is either glyph or background.
    for (int y = 10; y < 10 + 20; ++y)
        for (int x = 10; x < 10 + w; ++x) inBox.insert(c.At(x, y));
    EXPECT_EQ(inBox, (std::set<std::uint32_t>{0xFF0000, 0x00FF00}));
    // The first column to the right of the box and the first row below it must be untouched, so
    // the background stops exactly at the text extent.
    EXPECT_EQ(c.At(10 + w, 15), kKey);
    EXPECT_EQ(c.At(10, 10 + 20), kKey);
}

TEST(TextRender, PolishLettersComeOutAsTheirGlyphs) {
    // The same byte in the program's default sets draws the same letter; an
    // ogonek reaches below the baseline where the plain letter does not.
    FontHolder pl(40, "Arial", 0, 238), def(40, "Arial", 0, 1), ansi(40, "Arial", 0, 0),
        ru(40, "Arial", 0, 204);
    auto draw = [](HFONT font, const char* s) { return Draw(font, s, {0, 0, 80, 60}, DT_SINGLELINE, 80, 60); };
    const int baseline = pl.font->Metrics().tmAscent;
    // Each letter is paired with the plain one it is built on. The same byte under set 204 must
    // give other pixels, which shows that the character set really chooses the glyph.
    for (const auto& [letter, plain] : {std::pair{"\xB9", "a"}, std::pair{"\xEA", "e"}, std::pair{"\xA5", "A"}}) {
        const Canvas polish = draw(pl.font, letter);
        EXPECT_EQ(polish.pixels, draw(def.font, letter).pixels);
        EXPECT_EQ(polish.pixels, draw(ansi.font, letter).pixels);
        EXPECT_NE(polish.pixels, draw(ru.font, letter).pixels);
        // The bottom edge is exclusive, so baseline + 1 still allows ink on the row at the
        // baseline itself. The plain letter may touch that row; the ogonek has to go lower.
        EXPECT_GT(InkBox(polish, kWhite).bottom, baseline + 1) << letter;
        EXPECT_LE(InkBox(draw(pl.font, plain), kWhite).bottom, baseline + 1) << plain;
    }
    // A stroke through the L: wider than the plain letter's ink.
    EXPECT_LT(InkBox(draw(pl.font, "\xA3"), kWhite).left, InkBox(draw(pl.font, "L"), kWhite).left);
}

struct AlignCase {
    const char* name;
    UINT format;
    int dx;  // expected shift of the ink against DT_LEFT | DT_TOP, in units of the free room
    int dy;  // 0 none, 1 half, 2 all
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

// Draws the text twice in the same box, with and without the alignment flags. Comparing the two
// ink boxes cancels the empty margin around the glyphs, so the shift has to equal the free room
// exactly.
TEST_P(TextAlign, MovesTheInkByTheFreeRoom) {
    const AlignCase& c = GetParam();
    FontHolder f(20);
    const RECT box{10, 5, 210, 105};
    const Box base = InkBox(Draw(f.font, "Jo", box, DT_SINGLELINE), kWhite);
    const Box moved = InkBox(Draw(f.font, "Jo", box, DT_SINGLELINE | c.format), kWhite);
    // The box runs from 10 to 210 and from 5 to 105, so the room is 200 by 100 less the text.
    // Centring halves it with integer division, so an odd remainder rounds down.
    const int freeX = 200 - Extent(f.font, "Jo").cx;
    const int freeY = 100 - f.font->Metrics().tmHeight;
    EXPECT_EQ(moved.left - base.left, c.dx == 1 ? freeX / 2 : c.dx == 2 ? freeX : 0);
    EXPECT_EQ(moved.top - base.top, c.dy == 1 ? freeY / 2 : c.dy == 2 ? freeY : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlign,
    ::testing::Values(AlignCase{"Center", DT_CENTER, 1, 0}, AlignCase{"Right", DT_RIGHT, 2, 0},
                      AlignCase{"VCenter", DT_VCENTER, 0, 1}, AlignCase{"Bottom", DT_BOTTOM, 0, 2},
                      AlignCase{"CenterBottom", DT_CENTER | DT_BOTTOM, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextAlign, VerticalPlacementNeedsASingleLine) {
    FontHolder f(20);
    const RECT box{0, 0, 200, 100};
    // Without DT_SINGLELINE the bottom flag must change no pixel at all.
    EXPECT_EQ(Draw(f.font, "Jo", box, DT_BOTTOM).pixels, Draw(f.font, "Jo", box, 0).pixels);
    TextTarget dc;
    dc.font = f.font;
    RECT r = box;
    // The returned height runs from the top of the rectangle to the bottom of the text: 100 when
    // the text sits on the bottom edge, 20 when it sits at the top.
    EXPECT_EQ(DrawTextExA(dc, "Jo", -1, &r, DT_SINGLELINE | DT_BOTTOM, nullptr), 100);
    EXPECT_EQ(DrawTextExA(dc, "Jo", -1, &r, DT_SINGLELINE, nullptr), 20);
}

TEST(TextRender, PrefixUnderlinesTheNextCharacter) {
    FontHolder f(30);
    const RECT box{0, 0, 240, 60};
    const Canvas plain = Draw(f.font, "ab", box, DT_SINGLELINE);
    const Canvas marked = Draw(f.font, "a&b", box, DT_SINGLELINE);
    const int baseline = f.font->Metrics().tmAscent;
    const int aWidth = Extent(f.font, "a").cx, bWidth = Extent(f.font, "b").cx;
    int added = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) {
            // The ampersand takes no room, so both letters land in the same place and each
            // differing pixel belongs to the underline. It must lie at or below the baseline and
            // within the cell of "b".
            if (plain.At(x, y) == marked.At(x, y)) continue;
            ++added;
            EXPECT_GT(y, baseline - 1);
            EXPECT_GE(x, aWidth);
            EXPECT_LT(x, aWidth + bWidth);
        }
    // At least one pixel for each column of "b", so the line has to span the whole letter.
    EXPECT_GE(added, bWidth);
    EXPECT_EQ(Draw(f.font, "&&", box, DT_SINGLELINE).pixels, Draw(f.font, "&", box, DT_SINGLELINE | DT_NOPREFIX).pixels);
}

TEST(TextRender, ClipsToTheRectangleAndTheBuffer) {
    FontHolder f(40);
    const Canvas clipped = Draw(f.font, "WWWW", {20, 10, 50, 30}, DT_SINGLELINE);
    const Box ink = InkBox(clipped, kWhite);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 50);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 30);
    // The same text without clipping passes x 50, which proves that the limits above came from
    // clipping and not from short text.
    const Canvas free = Draw(f.font, "WWWW", {20, 10, 50, 30}, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBox(free, kWhite).right, 50);
    // Partly or wholly outside the buffer: nothing written out of bounds.
    Draw(f.font, "WWWW", {-30, -20, 100, 100}, DT_NOCLIP, 20, 10);
    Draw(f.font, "WWWW", {500, 500, 600, 600}, 0, 20, 10);
}

TEST(TextRender, UnderlineAndStrikeOutFontsDrawBars) {
    const std::pair<bool, bool> styles[] = {{true, false}, {false, true}};
    for (const auto& [underline, strike] : styles) {
        FontHolder plain(30), styled(30, "Arial", 0, 238, false, underline, strike);
        // Full stops leave most of the line empty, so a bar can be told apart from glyph ink.
        const Canvas a = Draw(plain.font, "..", {0, 0, 100, 40}, DT_SINGLELINE, 100, 40);
        const Canvas b = Draw(styled.font, "..", {0, 0, 100, 40}, DT_SINGLELINE, 100, 40);
        const int w = Extent(plain.font, "..").cx;
        // A bar runs across the whole text on some row.
        bool bar = false;
        for (int y = 0; y < 40 && !bar; ++y) {
            bool full = true;
            // A row counts when the styled text is white across the whole extent and the plain
            // text has no ink there at all.
            for (int x = 0; x < w; ++x) full = full && b.At(x, y) == kWhite && a.At(x, y) != kWhite;
            bar = full;
        }
        EXPECT_TRUE(bar) << underline << strike;
    }
}

}  // namespace
