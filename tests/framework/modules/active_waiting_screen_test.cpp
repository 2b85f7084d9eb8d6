/*
 * Runs pixel fades over byte buffers and then the waiting screen built on such fades, counting
 * passes or frames until the end. Make() fills the back surface before building the screen,
 * because the constructor takes its snapshot from it. Frame() begins an engine frame and draws,
 * and drawing moves the work buffer toward the target picture, by way of black in mode 0, white in
 * mode 1 or directly in mode 2. The exit code turns from 0 to 1 once the screen has finished.
 */
#include "framework/modules/active_waiting_screen.h"

#include <algorithm>

#include "framework/scene/picture_factory.h"
#include "tests/framework/modules/splash_fixture.h"

namespace {

using splash_test::SplashScene;

// The target's colour and its raw 5-6-5 value on the display.
constexpr uint32_t kTargetRgb = 0x804020;
// Packs 5 bits of red, 6 of green and 5 of blue: 16 << 11 | 16 << 5 | 4 is 0x8204.
constexpr DWORD kTargetRaw = (0x80 >> 3) << 11 | (0x40 >> 2) << 5 | (0x20 >> 3);

TEST(PixelFadeTest, PassesUntilDone) {
    struct Case {
        const char* name;
        uint8_t start;
        uint8_t goal;  // the image fade's target
        int kind;      // 0 black, 1 white, 2 image
        int step;
        int passes;  // the pass that reports done
        uint8_t end;
    };
    // The fades to black and white are done here in the pass that arrives: 255 in steps of 10
    // leaves 5 after 25 passes and 0 after 26. An image fade is done only in a pass that finds
    // nothing to change: 0 reaches 200 in pass 20 and reports it in pass 21. The last step is
    // shortened, so no byte overshoots its goal.
    const Case cases[] = {
        {"white to black", 255, 0, 0, 10, 26, 0},
        {"black to white", 0, 0, 1, 10, 26, 255},
        {"already black", 0, 0, 0, 10, 1, 0},
        {"a step past zero", 5, 0, 0, 10, 1, 0},
        {"up to the image", 0, 200, 2, 10, 21, 200},
        {"down to the image", 255, 3, 2, 10, 27, 3},
        {"within a step of the image", 195, 200, 2, 10, 2, 200},
        {"the image already", 77, 77, 2, 10, 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> buffer(4 * 3 * 2, c.start);
        std::vector<uint8_t> target(buffer.size(), c.goal);
        std::unique_ptr<PixelFade> fade;
        if (c.kind == 0) fade = std::make_unique<FadeToBlack>(buffer.data(), 3, 2, c.step);
        if (c.kind == 1) fade = std::make_unique<FadeToWhite>(buffer.data(), 3, 2, c.step);
        if (c.kind == 2)
            fade = std::make_unique<FadeToImage>(buffer.data(), target.data(), 3, 2, c.step);
        int passes = 0;
        // Apply() comes before Done() is asked, so a buffer already at its goal still counts one
        // pass; the limit of 1000 ends a fade that would never finish.
        do {
            fade->Apply();
            ++passes;
        } while (!fade->Done() && passes < 1000);
        EXPECT_EQ(passes, c.passes);
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.end(), [&](uint8_t b) { return b == c.end; }));
    }
}

class ActiveWaitingTest : public SplashScene {
  protected:
    void SetUp() override {
        SplashScene::SetUp();
        PutPicture("gfx\\TARGET.BMP", 640, 480, kTargetRgb);
    }
    RefPtr<ActiveWaitingScreen> Make(int mode, DWORD backRaw) {
        screen_->back_.Fill(backRaw, nullptr);
        auto screen = MakeRef<ActiveWaitingScreen>(config_, "target", mode);
        Show(screen);
        return screen;
    }
    void Frame(ActiveWaitingScreen& screen) {
        engine_->BeginFrame();
        screen.Draw();
    }
    // Frames until finished (at most a limit).
    int RunToEnd(ActiveWaitingScreen& screen, int limit = 600) {
        int frames = 0;
        // The limit makes a stuck screen fail its test instead of hanging it, so callers look for
        // a result below the limit.
        while (!screen.Finished() && frames < limit) {
            Frame(screen);
            ++frames;
        }
        return frames;
    }
    static uint8_t Max(const std::vector<uint8_t>& b) {
        return *std::max_element(b.begin(), b.end());
    }
    static uint8_t Min(const std::vector<uint8_t>& b) {
        return *std::min_element(b.begin(), b.end());
    }
    // Division rounded up, for a not negative and b above zero: Ceil(255, 10) is 264 / 10 = 26.
    static int Ceil(int a, int b) { return (a + b - 1) / b; }
};

TEST_F(ActiveWaitingTest, TheSnapshotAndTheTargetAreTakenAtConstruction) {
    RefPtr<ActiveWaitingScreen> screen = Make(0, kTargetRaw);
    EXPECT_EQ(frameRates_, std::vector<int>{-1});
    EXPECT_EQ(cursorHidden_, std::vector<bool>{true});
    // Both hold the same colour now, in blue, green, red order.
    EXPECT_EQ(screen->WorkBuffer(), screen->TargetBuffer());
    const auto& t = screen->TargetBuffer();
    // Red 0x80, green 0x40 and blue 0x20 all differ, so swapped channels would show.
    EXPECT_GT(t[2], t[1]);
    EXPECT_GT(t[1], t[0]);
    int value = 5;
    EXPECT_EQ(screen->GetExitCode(&value), 0);
    EXPECT_EQ(value, 0);
}

TEST_F(ActiveWaitingTest, ModesZeroAndOneFadeThroughBlackOrWhiteThenIntoThePicture) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // 0x7BEF is a middle grey, so black and white both lie several steps away.
        RefPtr<ActiveWaitingScreen> screen = Make(mode, 0x7BEF);
        const int step = 10;
        // Frames until the furthest byte arrives. White counts from 256, so a byte landing exactly
        // on 255 is given one frame more: 245 yields Ceil(11, 10) = 2.
        const int phase = mode == 0 ? Ceil(Max(screen->WorkBuffer()), step)
                                    : Ceil(256 - Min(screen->WorkBuffer()), step);
        for (int f = 1; f < phase; ++f) Frame(*screen);
        EXPECT_FALSE(mode == 0 ? screen->BlackDone() : screen->WhiteDone());
        Frame(*screen);
        EXPECT_TRUE(mode == 0 ? screen->BlackDone() : screen->WhiteDone());
        EXPECT_FALSE(mode == 0 ? screen->WhiteDone() : screen->BlackDone());
        // The image phase began in the same frame: one step away from the extreme.
        EXPECT_EQ(screen->WorkBuffer()[2], mode == 0 ? step : 255 - step);
        EXPECT_FALSE(screen->Finished());
        EXPECT_FALSE(engine_->Dirty().Rects().empty());

        RunToEnd(*screen);
        ASSERT_TRUE(screen->Finished());
        EXPECT_TRUE(screen->ImageDone());
        EXPECT_EQ(screen->WorkBuffer(), screen->TargetBuffer());
        int value = 5;
        EXPECT_EQ(screen->GetExitCode(&value), 1);
        EXPECT_EQ(value, 0);
        // The back surface shows the picture.
        const SurfacePixels back = ReadSurface(screen_->back_);
        EXPECT_EQ(Values(back), std::set<uint32_t>{kTargetRaw});
    }
}

TEST_F(ActiveWaitingTest, ModeTwoFinishesOneFrameAfterThePictureIsReached) {
    RefPtr<ActiveWaitingScreen> screen = Make(2, kTargetRaw);
    // The surface already holds the picture, so the first frame finds nothing to change and
    // reports the image done; the screen itself ends on the next.
    Frame(*screen);
    EXPECT_TRUE(screen->ImageDone());
    EXPECT_FALSE(screen->Finished());
    int value = 0;
    EXPECT_EQ(screen->GetExitCode(&value), 0);
    Frame(*screen);
    EXPECT_TRUE(screen->Finished());
    EXPECT_EQ(screen->GetExitCode(&value), 1);
}

TEST_F(ActiveWaitingTest, TheStepIsReadEveryFrame) {
    ParseConfigString(config_, "[\\TROVIK]\n[\\TROVIK\\ACTIVEWAITING]\nStep = 255\n");
    RefPtr<ActiveWaitingScreen> screen = Make(0, 0xFFFF);
    // One step of 255 takes every byte to 0, and the image phase runs in the same frame. It may
    // have reached the picture without having reported it yet, hence the either-or below.
    Frame(*screen);
    EXPECT_TRUE(screen->BlackDone());
    EXPECT_TRUE(screen->ImageDone() || screen->WorkBuffer() == screen->TargetBuffer());
    config_.SetInt("\\TROVIK\\ACTIVEWAITING\\Step", 1);
    auto slow = Make(2, 0);
    Frame(*slow);
    EXPECT_EQ(slow->WorkBuffer()[2], 1);
}

TEST_F(ActiveWaitingTest, EveryScreenEndsWhateverItsStepOrMode) {
    struct Case {
        const char* name;
        int mode;
        int step;
    };
    const Case cases[] = {{"step 0", 2, 0}, {"negative step", 0, -3}, {"unknown mode", 7, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseConfigString(
            config_,
            ("[\\TROVIK]\n[\\TROVIK\\ACTIVEWAITING]\nStep = " + std::to_string(c.step) + "\n")
                .c_str());
        RefPtr<ActiveWaitingScreen> screen = Make(c.mode, 0);
        // Step 0 taken as it stands would never change a byte, so an end before 600 frames shows
        // that the screen moves all the same.
        EXPECT_LT(RunToEnd(*screen), 600);
        EXPECT_EQ(screen->WorkBuffer(), screen->TargetBuffer());
    }
}

TEST_F(ActiveWaitingTest, WithoutABackSurfaceOrATargetItStillEnds) {
    engine_->SetSurfaces(nullptr, nullptr, 640, 480);
    auto screen = MakeRef<ActiveWaitingScreen>(config_, "missing", 0);
    Show(screen);
    // The snapshot stays white, the target black.
    EXPECT_EQ(Min(screen->WorkBuffer()), 255);
    EXPECT_EQ(Max(screen->TargetBuffer()), 0);
    // White needs 26 frames to reach black in steps of 10, and the target is black too, so the
    // image phase adds none.
    EXPECT_EQ(RunToEnd(*screen), 26);
}

}  // namespace
