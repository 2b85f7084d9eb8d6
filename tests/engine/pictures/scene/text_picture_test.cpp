#include "engine/pictures/text_picture.h"

#include <cstring>
#include <string>

#include "tests/engine/pictures/scene/scene_fixture.h"

namespace {

constexpr char kStory[] = "Dawno temu za siedmioma g\xF3rami mieszka\xB3 ma\xB3y smok, kt\xF3ry lubi\xB3 ksi\xB9\xBFki.";

// The width and line height of a text in a font, measured on a bare text
// target, without the picture.
struct Measure {
    int width;
    int lineHeight;
};
Measure MeasureWith(HFONT font, const char* text) {
    TextTarget t;
    t.font = font;
    SIZE s{};
    GetTextExtentPoint32A(t, text, static_cast<int>(std::strlen(text)), &s);
    return {static_cast<int>(s.cx), static_cast<int>(font->Metrics().tmHeight)};
}

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
Size SizeOf(Picture& p) {
    Size s;
    p.GetSize(&s.width, &s.height);
    return s;
}

using TextPictureTest = PictureScene;

TEST_F(TextPictureTest, AutomaticSizeIsOneLineOfTheTextAndNeverShrinks) {
    auto picture = MakeRef<TextPicture>(CreateAppFont(0, 20, 0, 0), "Jo", RGB(255, 255, 255), 0, SIZE{0, 0});
    const Measure jo = MeasureWith(picture->Font(), "Jo");
    EXPECT_EQ(SizeOf(*picture), (Size{jo.width, jo.lineHeight}));
    ASSERT_NE(picture->GetSurface(), nullptr);
    EXPECT_EQ(ReadSurface(*picture->GetSurface()).width, jo.width);

    picture->SetText("J", SIZE{-1, -1});
    EXPECT_EQ(SizeOf(*picture), (Size{jo.width, jo.lineHeight}));
    // Only the new text is drawn into the kept surface.
    const Measure j = MeasureWith(picture->Font(), "J");
    EXPECT_LE(InkOf(ReadSurface(*picture->GetSurface())).right, j.width + 1);

    // Without a wanted width a word-breaking text still stays on one line.
    auto words = MakeRef<TextPicture>(CreateAppFont(0, 20, 0, 0), "Jo Ma Jo", RGB(255, 255, 255), DT_WORDBREAK, SIZE{0, 0});
    const Measure line = MeasureWith(words->Font(), "Jo Ma Jo");
    EXPECT_EQ(SizeOf(*words), (Size{line.width, line.lineHeight}));

    // Growing in one direction keeps the other.
    picture->SetText("Jo\nJo", SIZE{0, 60});
    EXPECT_EQ(SizeOf(*picture), (Size{jo.width, 60}));
}

TEST_F(TextPictureTest, WantedWidthWrapsAndMeasuresTheHeightWhileAFullSizeIsTaken) {
    struct Case {
        SIZE wanted;
        bool measured;
    };
    for (const Case& c : {Case{{200, 0}, true}, Case{{200, 40}, false}}) {
        SCOPED_TRACE(c.wanted.cy);
        auto picture = MakeRef<TextPicture>(CreateAppFont(1, 20, 0, 0), kStory, RGB(255, 255, 255), DT_WORDBREAK, c.wanted);
        const Size size = SizeOf(*picture);
        if (!c.measured) {
            EXPECT_EQ(size, (Size{200, 40}));
            continue;
        }
        const Measure line = MeasureWith(picture->Font(), kStory);
        ASSERT_GT(line.width, 400);  // the text needs at least three lines at 200
        EXPECT_EQ(size.width, 200);
        EXPECT_EQ(size.height % line.lineHeight, 0);
        EXPECT_GE(size.height / line.lineHeight, 3);
        // The last line is drawn inside the measured height, and no line is left out.
        const Ink ink = InkOf(ReadSurface(*picture->GetSurface()));
        EXPECT_GT(ink.bottom, size.height - line.lineHeight);
        EXPECT_LE(ink.right, 200);
    }
}

TEST_F(TextPictureTest, RendersInTheTextColourAndTheKeyOnly) {
    struct Case {
        COLORREF colour;
        std::set<uint32_t> values;
    };
    // RGB(0, 4, 128) packs to the raw 5-6-5 value 48: such text disappears.
    for (const Case& c : {Case{RGB(255, 255, 255), {48, 0xFFFF}}, Case{RGB(255, 0, 0), {48, 0xF800}},
                          Case{RGB(0, 4, 128), {48}}}) {
        auto picture = MakeRef<TextPicture>(CreateAppFont(0, 24, 700, 0), "Jo Ma", c.colour, 0, SIZE{0, 0});
        ASSERT_NE(picture->GetSurface(), nullptr);
        EXPECT_EQ(Values(ReadSurface(*picture->GetSurface())), c.values);
        DDCOLORKEY key;
        ASSERT_EQ((*picture->GetSurface())->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        EXPECT_EQ(key.dwColorSpaceLowValue, 48u);
        EXPECT_EQ(key.dwColorSpaceHighValue, 48u);
    }
}

TEST_F(TextPictureTest, MeasuredWidthIsWhereTheNextGlyphStarts) {
    auto pair = MakeRef<TextPicture>(CreateAppFont(0, 30, 0, 0), "HH", RGB(255, 255, 255), 0, SIZE{0, 0});
    auto one = MakeRef<TextPicture>(CreateAppFont(0, 30, 0, 0), "H", RGB(255, 255, 255), 0, SIZE{0, 0});
    const int first = MeasureTextSpan(*pair, 0, 1).cx;
    EXPECT_EQ(MeasureTextSpan(*pair, 1, 2).cx, first);
    EXPECT_EQ(MeasureTextSpan(*pair, 0, 2).cx, SizeOf(*pair).width);
    const SurfacePixels both = ReadSurface(*pair->GetSurface());
    const SurfacePixels single = ReadSurface(*one->GetSurface());
    ASSERT_EQ(single.width, first);
    for (int y = 0; y < single.height; ++y)
        for (int x = 0; x < first; ++x)
            ASSERT_EQ(both.pixels[static_cast<size_t>(y) * both.width + first + x],
                      single.pixels[static_cast<size_t>(y) * single.width + x])
                << x << "," << y;
    // Spans outside the text are cut to it.
    EXPECT_EQ(MeasureTextSpan(*pair, -3, 99).cx, SizeOf(*pair).width);
    EXPECT_EQ(MeasureTextSpan(*pair, 2, 1).cx, 0);
}

TEST_F(TextPictureTest, PolishLettersComeOutAsTheirGlyphs) {
    // Each pair: a letter with its diacritic and the base letter, in Windows-1250.
    struct Case {
        const char* marked;
        const char* plain;
        bool below;  // the mark hangs below the base letter (else above it)
    };
    for (const Case& c : {Case{"\xB9", "a", true}, Case{"\xEA", "e", true}, Case{"\xBF", "z", false},
                          Case{"\x9C", "s", false}, Case{"\xF3", "o", false}, Case{"\xA3", "L", false}}) {
        SCOPED_TRACE(c.plain);
        auto marked = MakeRef<TextPicture>(CreateAppFont(0, 40, 0, 0), c.marked, RGB(255, 255, 255), 0, SIZE{0, 0});
        auto plain = MakeRef<TextPicture>(CreateAppFont(0, 40, 0, 0), c.plain, RGB(255, 255, 255), 0, SIZE{0, 0});
        const SurfacePixels mp = ReadSurface(*marked->GetSurface());
        const SurfacePixels pp = ReadSurface(*plain->GetSurface());
        const Ink m = InkOf(mp);
        const Ink p = InkOf(pp);
        ASSERT_NE(m, Ink{});
        EXPECT_NE(mp, pp);
        if (std::string(c.plain) == "L") {
            EXPECT_LT(m.left, p.left + 3);  // the stroke crosses the stem: the same box
            EXPECT_NE(mp.pixels, pp.pixels);
        } else if (c.below) {
            EXPECT_GT(m.bottom, p.bottom);
        } else {
            EXPECT_LT(m.top, p.top);
        }
    }
}

TEST_F(TextPictureTest, DrawQueuesOneKeyedBlitAndRendersOnlyWhenTheFirstCharacterChanges) {
    auto picture = MakeRef<TextPicture>(CreateAppFont(0, 30, 0, 0), "HH", RGB(255, 255, 255), 0, SIZE{0, 0});
    Size size = SizeOf(*picture);
    const uint32_t stamp = picture->GetSurface()->Stamp();
    picture->Draw(POINT{10, 20});
    EXPECT_EQ(picture->GetSurface()->Stamp(), stamp);
    ASSERT_EQ(engine_->Requests().size(), 1u);
    const BlitRequest& r = engine_->Requests()[0];
    EXPECT_EQ(r.flags_, DDBLT_WAIT | DDBLT_KEYSRC);
    EXPECT_TRUE(RectsEqual(r.dest_, RECT{10, 20, 10 + size.width, 20 + size.height}));
    EXPECT_TRUE(RectsEqual(r.src_, RECT{0, 0, size.width, size.height}));
    EXPECT_EQ(r.source_, picture->GetSurface());

    // From the second character only one H is left, at the left edge.
    const int first = MeasureTextSpan(*picture, 0, 1).cx;
    picture->DrawFrom(POINT{10, 20}, 1);
    EXPECT_EQ(picture->FirstShown(), 1);
    EXPECT_NE(picture->GetSurface()->Stamp(), stamp);
    const Ink ink = InkOf(ReadSurface(*picture->GetSurface()));
    EXPECT_LE(ink.right, first);
    const uint32_t second = picture->GetSurface()->Stamp();
    picture->DrawFrom(POINT{10, 20}, 1);
    EXPECT_EQ(picture->GetSurface()->Stamp(), second);
    // A first character past the end shows nothing and reads nothing beyond the text.
    picture->DrawFrom(POINT{10, 20}, 50);
    EXPECT_EQ(Values(ReadSurface(*picture->GetSurface())), (std::set<uint32_t>{48}));
    // A new text starts from the first character again.
    picture->SetText("H", SIZE{-1, -1});
    EXPECT_EQ(picture->FirstShown(), 0);
}

TEST_F(TextPictureTest, KeyedBlitShowsOnlyTheLettersOverTheBackground) {
    auto picture = MakeRef<TextPicture>(CreateAppFont(0, 24, 700, 0), "Jo", RGB(255, 255, 255), 0, SIZE{0, 0});
    const SurfacePixels text = ReadSurface(*picture->GetSurface());
    engine_->QueueFill(RECT{0, 0, 640, 480}, 0x001F);
    picture->Draw(POINT{5, 7});
    engine_->Flush();
    const SurfacePixels back = ReadSurface(screen_->back_);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            const uint32_t letter = text.pixels[static_cast<size_t>(y) * text.width + x];
            ASSERT_EQ(back.pixels[static_cast<size_t>(y + 7) * back.width + x + 5], letter == 48 ? 0x001Fu : letter)
                << x << "," << y;
        }
}

TEST_F(TextPictureTest, IsReadyRestoresALostSurfaceAndRendersAgain) {
    auto picture = MakeRef<TextPicture>(CreateAppFont(0, 24, 0, 0), "Jo", RGB(255, 255, 255), 0, SIZE{0, 0});
    const SurfacePixels before = ReadSurface(*picture->GetSurface());
    LoseAllSurfaces();
    EXPECT_TRUE(picture->GetSurface()->IsLost());
    EXPECT_TRUE(picture->IsReady());
    EXPECT_FALSE(picture->GetSurface()->IsLost());
    EXPECT_EQ(ReadSurface(*picture->GetSurface()), before);
}

TEST_F(TextPictureTest, WithoutADisplayThePictureHasNoSurfaceAndDrawsNothing) {
    SetTheDirectDraw(nullptr);
    auto picture = MakeRef<TextPicture>(CreateAppFont(0, 24, 0, 0), "Jo", RGB(255, 255, 255), 0, SIZE{0, 0});
    EXPECT_EQ(picture->GetSurface(), nullptr);
    EXPECT_EQ(SizeOf(*picture), (Size{0, 0}));
    picture->Draw(POINT{0, 0});
    EXPECT_TRUE(engine_->Requests().empty());
    EXPECT_FALSE(picture->IsReady());
    // Once surfaces can be made, the next layout makes one.
    SetTheDirectDraw(display_->Interface());
    picture->AppendText("!", SIZE{-1, -1});
    ASSERT_NE(picture->GetSurface(), nullptr);
    EXPECT_EQ(picture->Text(), "Jo!");
}

TEST_F(TextPictureTest, DescriptionAppendsEveryFurtherLineAsItIs) {
    TextDescription d;
    d.font = 7;  // any non-zero number is font 1
    d.size = 20;
    d.colour = RGB(255, 255, 0);
    d.wanted = SIZE{0, 0};
    d.lines = {"Jo", "\nMa", "x"};
    RefPtr<TextPicture> picture = d.MakePicture();
    EXPECT_EQ(picture->Text(), "Jo\nMax");
    EXPECT_STREQ(picture->Font()->LogFont().lfFaceName, "Times New Roman");
    EXPECT_EQ(picture->Font()->LogFont().lfHeight, 20);
    // Automatic size: measured on one line.
    const Measure all = MeasureWith(picture->Font(), "Jo\nMax");
    EXPECT_EQ(SizeOf(*picture).height, all.lineHeight);
}

}  // namespace
