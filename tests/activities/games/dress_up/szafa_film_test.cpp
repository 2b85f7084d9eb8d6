// The wardrobe film, read from a folder on disk.
#include <gtest/gtest.h>

#include "activities/games/dress_up/szafa_screen.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "engine/video/video_picture.h"
#include "tests/framework/scene/asset_fixtures.h"

namespace {

class SzafaFilmTest : public AssetTest {};

TEST_F(SzafaFilmTest, TheWardrobeFilmLiesOnTopStarted) {
    // The film is written before the module creates its screen, so that it is there to be found.
    WriteFilm("gfx/szafa/szafa.av", 32, 24, 6);
    Registry config;
    ParseConfigString(config, "[\\TROVIK]\n[\\TROVIK\\SZAFA]\n");
    RefPtr<Screen> screen = MakeRef<SzafaModule>(config, String("SZAFA"), 1)->CreateScreen();
    ASSERT_TRUE(screen);
    // back() is the last child, drawn after the others and so on top. A last child of another type
    // makes the cast null, and the test stops below.
    auto* wardrobe = dynamic_cast<PictureSprite*>(screen->Children().back().get());
    ASSERT_NE(wardrobe, nullptr);
    EXPECT_EQ(wardrobe->GetPos().x, 225);
    EXPECT_EQ(wardrobe->GetPos().y, 2);
    auto* film = dynamic_cast<ClockedVideoPicture*>(wardrobe->GetPicture().get());
    ASSERT_NE(film, nullptr);
    EXPECT_STREQ(film->GetName(), "gfx\\szafa\\szafa.av");
    // Checked straight after creation, with no screen update in between.
    EXPECT_FALSE(film->IsFinished());
}

}  // namespace
