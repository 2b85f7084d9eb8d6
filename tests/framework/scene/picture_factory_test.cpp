/*
 * Checks the loaders that turn file names into pictures, clips and frame lists, using small BMP
 * and film files that each test writes into its folder first. The files are made so that a size or
 * a single odd pixel tells which file, frame or key point was used. Bitmaps are written below gfx
 * and asked for without that folder, while films are asked for by their own path with backslashes.
 * Results are judged by size, transparency mode, colour key and dynamic type.
 */
#include "framework/scene/picture_factory.h"

#include "framework/scene/blank_picture.h"
#include "tests/framework/scene/asset_fixtures.h"

namespace {

uint32_t Plain(int, int) { return 0x00FF00; }
// Magenta at (0, 0), blue elsewhere.
uint32_t Cornered(int x, int y) { return x == 0 && y == 0 ? 0xFF00FF : 0x0000FF; }

struct Size {
    int w, h;
};
// Starts from -1, so a GetSize that writes nothing can't pass for an empty picture.
Size SizeOf(Picture& p) {
    Size s{-1, -1};
    p.GetSize(&s.w, &s.h);
    return s;
}

// Asks the surface itself where it lives. A failed query counts as no, so the expectation fails
// instead of resting on an unfilled description.
bool InSystemMemory(SurfacePicture& p) {
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    if (FAILED(p.GetSurface()->Get()->GetSurfaceDesc(&desc))) return false;
    return (desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
}

using PictureFactoryTest = AssetTest;

TEST_F(PictureFactoryTest, BitmapsLoadWithTheirKindAndAreNullWhenMissing) {
    WriteBmp("gfx/ball.bmp", 6, 4, Plain);
    // The name has neither folder nor extension here and still finds gfx/ball.bmp.
    RefPtr<BitmapPicture> plain = LoadPicture("ball", 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(SizeOf(*plain).w, 6);
    EXPECT_EQ(plain->TransparencyMode(), 0);
    EXPECT_EQ(plain->ColourKey(), -1);
    // With the extension the same file is found, and the kind passed in comes back as the
    // transparency mode.
    RefPtr<BitmapPicture> kind2 = LoadPicture("ball.bmp", 2);
    ASSERT_TRUE(kind2);
    EXPECT_EQ(kind2->TransparencyMode(), 2);
    EXPECT_TRUE(InSystemMemory(*kind2));
    // A missing file gives a null picture from each of these loaders, and so does a null name.
    EXPECT_FALSE(LoadPicture("nothing", 0));
    EXPECT_FALSE(LoadBitmapPicture("nothing", false, 0, true));
    EXPECT_FALSE(LoadKeyedPicture("nothing", 2, POINT{0, 0}));
    EXPECT_FALSE(LoadBitmapPicture(nullptr, false, 0, true));
}

TEST_F(PictureFactoryTest, AKeyedPictureIsTransparentWhereTheKeyPixelsColourIs) {
    WriteBmp("gfx/men.bmp", 4, 4, Cornered);
    RefPtr<BitmapPicture> keyed = LoadKeyedPicture("men", 2, POINT{0, 0});
    ASSERT_TRUE(keyed);
    EXPECT_NE(keyed->ColourKey(), -1);
    EXPECT_TRUE(keyed->IsTransparentAt(POINT{0, 0}));
    EXPECT_FALSE(keyed->IsTransparentAt(POINT{1, 1}));
    // Keyed from (2, 2) the key is blue, so the answers swap: the magenta corner is opaque and (1,
    // 1) transparent.
    RefPtr<BitmapPicture> other = LoadKeyedPicture("men", 2, POINT{2, 2});
    EXPECT_FALSE(other->IsTransparentAt(POINT{0, 0}));
    EXPECT_TRUE(other->IsTransparentAt(POINT{1, 1}));
}

TEST_F(PictureFactoryTest, OpenPictureChoosesBetweenBitmapAndClipByTheName) {
    // One name exists as bitmap and as film, the other just as a film, so the type of the result
    // shows which was preferred.
    WriteBmp("gfx/both.bmp", 5, 5, Plain);
    WriteFilm("both.av", 8, 6, 3);
    WriteFilm("films/only.av", 8, 6, 3);

    RefPtr<SurfacePicture> both = OpenPicture(0, "both", kClipReadAheadMs);
    ASSERT_TRUE(both);
    EXPECT_TRUE(dynamic_cast<BitmapPicture*>(both.get()));

    RefPtr<SurfacePicture> only = OpenPicture(0, "films\\only", kClipReadAheadMs);
    ASSERT_TRUE(only);
    // No bitmap has this name, so the film is opened, and it is set to loop without being asked.
    auto* clip = dynamic_cast<ClockedVideoPicture*>(only.get());
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Movie()->HasPlayRange());  // looping
    EXPECT_EQ(SizeOf(*clip).w, 8);

    const struct {
        const char* name;
        // Whether the name must open as a clip. The extension decides, in either case of letters.
        bool clip;
    } byExtension[] = {{"films\\only.av", true}, {"films\\only.AV", true}, {"both.bmp", false}};
    for (const auto& c : byExtension) {
        RefPtr<SurfacePicture> p = OpenPicture(1, c.name, kClipReadAheadMs);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(dynamic_cast<ClockedVideoPicture*>(p.get()) != nullptr, c.clip) << c.name;
        // The first argument arrives as the transparency mode for clips and bitmaps alike.
        EXPECT_EQ(p->TransparencyMode(), 1);
    }
    EXPECT_FALSE(OpenPicture(0, "both.avi", kClipReadAheadMs));  // a clip name: no bitmap is tried
    EXPECT_FALSE(OpenPicture(0, "missing", kClipReadAheadMs));
    EXPECT_FALSE(OpenPicture(0, "missing.bmp", kClipReadAheadMs));

    WriteBmp("gfx/keyed.bmp", 3, 3, Cornered);
    RefPtr<SurfacePicture> keyed = OpenKeyedPicture(2, "keyed", POINT{0, 0}, kClipReadAheadMs);
    ASSERT_TRUE(keyed);
    EXPECT_TRUE(keyed->IsTransparentAt(POINT{0, 0}));
}

TEST_F(PictureFactoryTest, NamedClipsCarryTheirFileNameAndLoopOnlyWhenAsked) {
    WriteFilm("films/cur.av", 4, 4, 2);
    RefPtr<ClockedVideoPicture> once = OpenNamedClip("films\\cur", false, 1, POINT{0, 0}, kClipReadAheadMs);
    ASSERT_TRUE(once);
    // The name is kept as it was asked for, with the backslash and without the extension.
    EXPECT_STREQ(once->GetName(), "films\\cur");
    EXPECT_FALSE(once->Movie()->HasPlayRange());
    EXPECT_NE(once->ColourKey(), -1);
    RefPtr<ClockedVideoPicture> looping = OpenNamedClip("films\\cur", true, 1, POINT{0, 0}, kClipReadAheadMs);
    EXPECT_TRUE(looping->Movie()->HasPlayRange());
    EXPECT_FALSE(OpenNamedClip("films\\none", true, 1, POINT{0, 0}, kClipReadAheadMs));
}

TEST_F(PictureFactoryTest, ANamedClipTakesItsKeyFromItsFirstFrame) {
    // The large film's frames do not fit the reader's opening ring, and a
    // named clip is shown without being prepared.
    WriteFilm("films/keyed.av", 4, 4, 3, Cornered, AvCodec::Uncompressed);
    WriteFilm("films/large.av", 160, 120, 3, Cornered, AvCodec::Uncompressed);
    const struct {
        const char* film;
        // The point handed to the loader. The next field is a pixel of the same colour, the last
        // one a pixel of the other colour: key (2, 2) is blue, so (1, 1) is keyed and the magenta
        // (0, 0) is shown.
        POINT key;
        POINT keyed;
        POINT shown;
    } cases[] = {{"films\\keyed", {0, 0}, {0, 0}, {1, 1}},
                 {"films\\keyed", {2, 2}, {1, 1}, {0, 0}},
                 {"films\\large", {0, 0}, {0, 0}, {100, 60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.film << " " << c.key.x);
        RefPtr<ClockedVideoPicture> clip = OpenNamedClip(c.film, false, 2, c.key, kClipReadAheadMs);
        ASSERT_TRUE(clip);
        // The key is compared with the raw pixel on the clip's surface, so the check doesn't
        // depend on the pixel format. Nothing has started or drawn the clip, so its first frame
        // must already be there.
        EXPECT_EQ(clip->ColourKey(),
                  static_cast<long>(ReadRawSurfacePixel(*clip->GetSurface(), c.keyed)));
        EXPECT_NE(clip->ColourKey(),
                  static_cast<long>(ReadRawSurfacePixel(*clip->GetSurface(), c.shown)));
        EXPECT_TRUE(clip->IsTransparentAt(c.keyed));
        EXPECT_FALSE(clip->IsTransparentAt(c.shown));
    }
}

TEST_F(PictureFactoryTest, NumberedNamesHaveAtLeastTheGivenDigits) {
    const struct {
        int number, digits;
        const char* name;
    } cases[] = {{3, 3, "f003"}, {4, 2, "f04"}, {123, 2, "f123"}, {7, 0, "f7"}, {-5, 3, "f-05"}};
    // The digits are a minimum width: 4 with 2 digits gives f04, while 123 keeps all its three.
    // The minus sign counts towards the width, so -5 with 3 digits gives f-05.
    for (const auto& c : cases) EXPECT_EQ(NumberedName("f", c.number, c.digits), c.name);
}

TEST_F(PictureFactoryTest, NumberedFramesKeepTheirPlacesWhenOneIsMissing) {
    WriteBmp("gfx/f003.bmp", 3, 3, Cornered);
    WriteBmp("gfx/f004.bmp", 4, 4, Cornered);
    // First number 3, count 2 and 3 digits ask for f003 and f004, whose widths of 3 and 4 identify
    // them.
    RefPtr<FrameList> list = LoadNumberedFrames("f", 3, 2, 3);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(SizeOf(*list->GetFrame(0)).w, 3);
    EXPECT_EQ(SizeOf(*list->GetFrame(1)).w, 4);
    EXPECT_TRUE(list->GetFrame(0)->IsTransparentAt(POINT{0, 0}));

    RefPtr<FrameList> gap = LoadNumberedFrames("f", 2, 3, 3);  // f002 is missing
    ASSERT_TRUE(gap);
    ASSERT_EQ(gap->Count(), 3);
    EXPECT_TRUE(dynamic_cast<BlankPicture*>(gap->GetFrame(0).get()));
    // A blank holds the place of f002, so f004 stays at index 2. Dropping the missing frame would
    // shift the later ones.
    EXPECT_EQ(SizeOf(*gap->GetFrame(2)).w, 4);
    // When none of the files exists the result is null, not a list of blanks.
    EXPECT_FALSE(LoadNumberedFrames("g", 0, 3, 2));

    RefPtr<FrameList> unkeyed = LoadNumberedFramesUnkeyed("f", 3, 2, 3);
    ASSERT_TRUE(unkeyed);
    EXPECT_FALSE(unkeyed->GetFrame(0)->IsTransparentAt(POINT{0, 0}));
}

TEST_F(PictureFactoryTest, ButtonAndSwitchFramesLoadTheirStates) {
    // The widths 5, 6 and 7 tell the three states apart.
    for (int i = 0; i < 3; ++i) WriteBmp("gfx/btn0" + std::to_string(i) + ".bmp", 5 + i, 5, Cornered);
    struct Case {
        bool keyed;
        int kind;
        // The transparency mode expected. Kind -1 leaves it to keyed, giving 2 with a key and 0
        // without, while kind 1 is taken as it is.
        int mode;
    };
    for (const Case& c : {Case{true, -1, 2}, Case{false, -1, 0}, Case{true, 1, 1}}) {
        RefPtr<FrameList> frames = LoadButtonFrames("btn", c.keyed, c.kind);
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->Count(), 3);
        auto* pressed = dynamic_cast<SurfacePicture*>(frames->GetFrame(2).get());
        ASSERT_TRUE(pressed);
        EXPECT_EQ(SizeOf(*pressed).w, 7);
        EXPECT_EQ(pressed->TransparencyMode(), c.mode);
        EXPECT_EQ(pressed->ColourKey() != -1, c.keyed);
        EXPECT_EQ(frames->GetIndex(), 0);
    }
    RefPtr<FrameList> custom = LoadButtonFramesKeyed("btn", POINT{1, 1});
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->GetFrame(1)->IsTransparentAt(POINT{1, 1}));
    EXPECT_FALSE(LoadButtonFrames("nobutton", true));

    RefPtr<FrameList> onOff = LoadSwitchFrames("btn", false);
    ASSERT_TRUE(onOff);
    // A switch takes just the first two files, although btn02 exists.
    EXPECT_EQ(onOff->Count(), 2);
    EXPECT_EQ(SizeOf(*onOff->GetFrame(1)).w, 6);
    EXPECT_TRUE(LoadSwitchFrames("btn", true)->GetFrame(0)->IsTransparentAt(POINT{0, 0}));
}

}  // namespace
