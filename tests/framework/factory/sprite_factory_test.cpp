/*
 * Makes sprites and a picture screen through the factory functions and checks position, size,
 * transparency and what comes back for a file that is missing. The fixture writes one small
 * picture and sets the font folder first, because the factories look their files up by name. The
 * missing-file cases matter most to callers: some functions return null, while
 * MakeKeyedPictureSprite returns a sprite without a picture.
 */
#include "framework/factory/sprite_factory.h"

#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "engine/video/movie_picture.h"
#include "framework/factory/picture_screen.h"
#include "framework/scene/picture_factory.h"
#include "tests/framework/scene/asset_fixtures.h"
#include "tests/platform/fonts/pinned_fonts.h"

namespace {

// The top-left pixel alone has a colour of its own, so a test can tell whether that colour was
// keyed out.
uint32_t Cornered(int x, int y) { return x == 0 && y == 0 ? 0xFF00FF : 0x0000FF; }

class SpriteFactoryTest : public AssetTest {
protected:
    SpriteFactoryTest() {
        UseFontFolders({kLiberationFolder});
        WriteBmp("gfx/pic.bmp", 6, 5, Cornered);
    }
    // The font folders are set outside the object, so they are emptied again to keep them from
    // reaching later tests.
    ~SpriteFactoryTest() override { UseFontFolders({}); }
    static bool At(const RefPtr<PictureSprite>& s, LONG x, LONG y) {
        return s->GetPos().x == x && s->GetPos().y == y;
    }
};

TEST_F(SpriteFactoryTest, PictureSpritesShowWhatTheLoadersGive) {
    RefPtr<PictureSprite> plain = MakePictureSprite(POINT{10, 20}, "pic");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(At(plain, 10, 20));
    ASSERT_TRUE(plain->GetPicture());
    // Without a key the corner pixel stays opaque; the same point of the same file is transparent
    // in the keyed sprite below.
    EXPECT_FALSE(plain->GetPicture()->IsTransparentAt(POINT{0, 0}));
    EXPECT_FALSE(MakePictureSprite(POINT{0, 0}, "missing"));

    RefPtr<PictureSprite> keyed = MakeKeyedPictureSprite(POINT{1, 2}, "pic", 2);
    ASSERT_TRUE(keyed);
    EXPECT_TRUE(keyed->GetPicture()->IsTransparentAt(POINT{0, 0}));
    // The sprite stands at (1, 2), so this point is picture pixel (0, 0), the keyed corner, and
    // misses. (2, 3) is pixel (1, 1) and hits.
    EXPECT_FALSE(keyed->HitTest(POINT{1, 2}));
    EXPECT_TRUE(keyed->HitTest(POINT{2, 3}));
    RefPtr<PictureSprite> empty = MakeKeyedPictureSprite(POINT{1, 2}, "missing", 2);
    ASSERT_TRUE(empty);  // made also without a picture
    EXPECT_FALSE(empty->GetPicture());

    RefPtr<PictureSprite> opened = MakeOpenedPictureSprite(0, POINT{3, 4}, "pic");
    ASSERT_TRUE(opened);
    // Position plus picture size: 3 + 6 = 9 and 4 + 5 = 9.
    EXPECT_TRUE(opened->GetRect().right == 9 && opened->GetRect().bottom == 9);
    EXPECT_FALSE(MakeOpenedPictureSprite(0, POINT{3, 4}, "missing"));
    RefPtr<PictureSprite> openedKeyed = MakeOpenedKeyedSprite(2, POINT{0, 0}, "pic", kClipReadAheadMs);
    ASSERT_TRUE(openedKeyed);
    EXPECT_TRUE(openedKeyed->GetPicture()->IsTransparentAt(POINT{0, 0}));
    EXPECT_FALSE(MakeOpenedKeyedSprite(2, POINT{0, 0}, "missing", kClipReadAheadMs));
}

TEST_F(SpriteFactoryTest, TextSpritesAreSizedToTheirText) {
    RefPtr<PictureSprite> text = MakeTextSprite(POINT{5, 5}, CreateFontWithFace(20, "Liberation Sans", 0, 0), "Jo",
                                                RGB(255, 0, 0));
    ASSERT_TRUE(text);
    auto* picture = dynamic_cast<TextPicture*>(text->GetPicture().get());
    ASSERT_TRUE(picture);
    int w = 0, h = 0;
    text->GetSize(&w, &h);
    // The exact size depends on the font's metrics, so only a size above zero is required.
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST_F(SpriteFactoryTest, MovieSpritesAreNamedAfterTheirFile) {
    WriteFilm("films/intro.av", 8, 6, 4);
    // The name is given without the ".av" ending of the file on disk, and the picture keeps it in
    // that form.
    RefPtr<PictureSprite> movie = MakeMovieSprite(POINT{0, 0}, "films\\intro", false, 1000);
    ASSERT_TRUE(movie);
    auto* picture = dynamic_cast<MoviePicture*>(movie->GetPicture().get());
    ASSERT_TRUE(picture);
    EXPECT_STREQ(picture->GetName(), "films\\intro");
    int w = 0, h = 0;
    movie->GetSize(&w, &h);
    EXPECT_EQ(w, 8);
}

TEST_F(SpriteFactoryTest, APictureScreenTakesItsPicturesSize) {
    auto screen = MakeRef<PictureScreen>(POINT{100, 50}, "pic");
    EXPECT_EQ(screen->Width(), 6);
    EXPECT_EQ(screen->Height(), 5);
    ASSERT_EQ(screen->Children().size(), 1u);
    EXPECT_EQ(screen->Children()[0], RefPtr<Sprite>(screen->Background()));
    EXPECT_TRUE(At(screen->Background(), 100, 50));

    // A missing picture still gives a usable screen object, with width 0 and no background among
    // its children.
    auto empty = MakeRef<PictureScreen>(POINT{0, 0}, "missing");
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_TRUE(empty->Children().empty());
}

}  // namespace
