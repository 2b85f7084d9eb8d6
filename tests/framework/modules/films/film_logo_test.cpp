/*
 * Plays a short film through the logo module in real time and polls the screen's exit code until
 * the clip ends; a film that does not open gives no screen at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/modules/clip_wait_sprite.h"
#include "framework/modules/splash_screen.h"
#include "tests/framework/scene/asset_fixtures.h"

namespace {

class FilmLogoTest : public AssetTest {};

TEST_F(FilmLogoTest, AClipLogoEndsWithOneAndZeroWhenTheFilmHasPlayed) {
    WriteFilm("avi/logo.av", 32, 24, 6);  // 400 ms at 15 frames a second
    RefPtr<LogoModule> logo = MakeFilmLogo("avi\\logo.av", 22, 2000);
    RefPtr<Screen> screen = logo->CreateScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Children().size(), 2u);
    auto* clip = dynamic_cast<ClipWaitSprite*>(screen->Children()[1].get());
    ASSERT_NE(clip, nullptr);
    // Centred on a 640 by 480 screen, which puts the clip at (304, 228).
    EXPECT_EQ(clip->GetPos().x, (640 - 32) / 2);
    EXPECT_EQ(clip->GetPos().y, (480 - 24) / 2);
    screen->Start();
    int value = 5;
    EXPECT_EQ(screen->GetExitCode(&value), 0) << "the film has only begun";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int code = 0;
    // The deadline of 10 s is far above the film's 400 ms, so a slow machine still passes while a
    // clip that never ends fails.
    while (code == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        code = screen->GetExitCode(&value);
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(value, 0) << "the clip's value, not the splash screen's";
    screen->Stop();
}

TEST_F(FilmLogoTest, AFilmThatDoesNotOpenIsSkipped) {
    EXPECT_FALSE(MakeFilmLogo("avi\\none.av", 22, 2000)->CreateScreen());
}

}  // namespace
