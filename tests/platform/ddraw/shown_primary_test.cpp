// The primary surface shown through SDL's renderer in a real window on SDL's
// dummy video driver; the window's pixels read back with SDL_RenderReadPixels.

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/ddraw/sdl_window.h"
#include "platform/kernel/clock.h"
#include "tests/platform/ddraw/ddraw_fixture.h"

namespace {

class ShownPrimaryTest : public DeviceFixture {
  protected:
    void SetUp() override {
        window_ = CreatePresentationWindow("shown", 640, 480, false);
        if (!window_ || !window_->renderer) GTEST_SKIP() << "SDL video does not start";
        Open();
        ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC d;
        d.dwFlags = DDSD_CAPS;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd_->CreateSurface(&d, &primary_, nullptr), DD_OK);
        surfaces_.push_back(primary_);
        origin_ = WindowClientOrigin(window_);
    }
    void TearDown() override {
        DeviceFixture::TearDown();
        DestroyPresentationWindow(window_);
    }

    // A 640 x 480 picture in which every pixel differs from its neighbours,
    // copied to where the window is on the desktop-sized primary.
    void DrawPicture(IDirectDrawSurface* target) {
        IDirectDrawSurface* back = Make(640, 480);
        DDSURFACEDESC d;
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 480; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(d.lpSurface) +
                                                         y * d.lPitch);
            for (int x = 0; x < 640; ++x) row[x] = Picture(x, y);
        }
        back->Unlock(nullptr);
        RECT dest{origin_.x, origin_.y, origin_.x + 640, origin_.y + 480};
        ASSERT_EQ(target->Blt(&dest, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    }
    static std::uint16_t Picture(int x, int y) {
        return static_cast<std::uint16_t>(((x * 7 + y * 13) & 31) << 11 | ((x ^ y) & 63) << 5 |
                                          ((x + 3 * y) & 31));
    }

    // The window's pixels as 5-6-5 values (the top bits of each channel).
    std::vector<std::uint16_t> Shown(int* width, int* height) {
        SDL_GetWindowSize(window_->window, width, height);
        std::vector<std::uint16_t> pixels(static_cast<std::size_t>(*width) * *height);
        SDL_RenderSetLogicalSize(window_->renderer, 0, 0);
        const int read = SDL_RenderReadPixels(window_->renderer, nullptr, SDL_PIXELFORMAT_RGB565,
                                              pixels.data(), *width * 2);
        SDL_RenderSetLogicalSize(window_->renderer, 640, 480);
        EXPECT_EQ(read, 0) << SDL_GetError();
        return pixels;
    }

    // Window pixels that do not show the picture pixel under their centre,
    // as nearest-neighbour scaling picks it. A centre within a hundredth of
    // a pixel of a picture pixel's edge may show either neighbour.
    int Mismatches() {
        int width = 0, height = 0;
        const std::vector<std::uint16_t> shown = Shown(&width, &height);
        const PictureFit fit = FitPicture(640, 480, width, height);
        auto candidates = [](int at, int size, int picture) {
            const double centre = (at + 0.5) * picture / size;
            const int pixel = static_cast<int>(centre);
            const double part = centre - pixel;
            std::vector<int> out{pixel};
            if (part < 0.01 && pixel > 0) out.push_back(pixel - 1);
            if (part > 0.99 && pixel + 1 < picture) out.push_back(pixel + 1);
            return out;
        };
        int wrong = 0;
        for (int y = 0; y < fit.height; ++y)
            for (int x = 0; x < fit.width; ++x) {
                const std::uint16_t v =
                    shown[static_cast<std::size_t>(y + fit.y) * width + x + fit.x];
                bool matches = false;
                for (int px : candidates(x, fit.width, 640))
                    for (int py : candidates(y, fit.height, 480)) matches |= v == Picture(px, py);
                wrong += !matches;
            }
        return wrong;
    }

    HWND window_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    POINT origin_;
};

TEST_F(ShownPrimaryTest, TheWindowShowsThePrimaryWhenTheProgramWaits) {
    DrawPicture(primary_);
    FlushPresentation();
    EXPECT_EQ(Mismatches(), 0);

    // A changed rectangle alone is shown, the rest stays.
    Put(primary_, origin_.x + 5, origin_.y + 7, 0xFFFF);
    FlushPresentation();
    int width = 0, height = 0;
    std::vector<std::uint16_t> shown = Shown(&width, &height);
    EXPECT_EQ(shown[7 * width + 5], 0xFFFF);
    EXPECT_EQ(shown[7 * width + 6], Picture(6, 7));

    // Before a sleep the program's frame is shown too.
    Put(primary_, origin_.x + 9, origin_.y + 9, 0x0000);
    Sleep(0);
    shown = Shown(&width, &height);
    EXPECT_EQ(shown[9 * width + 9], 0x0000);
}

TEST_F(ShownPrimaryTest, AResizedWindowShowsThePictureScaledInProportion) {
    DrawPicture(primary_);
    FlushPresentation();
    struct Case {
        int width, height;
    };
    // Back at 640 x 480 the window's new surface gets all of the picture again.
    for (const Case c : {Case{1280, 960}, Case{1000, 600}, Case{700, 800}, Case{320, 240},
                         Case{640, 480}}) {
        SDL_SetWindowSize(window_->window, c.width, c.height);
        RepaintPresentationWindow(window_);
        FlushPresentation();
        EXPECT_EQ(Mismatches(), 0) << c.width << "x" << c.height;
        // The bars beside the picture are black.
        int width = 0, height = 0;
        const std::vector<std::uint16_t> shown = Shown(&width, &height);
        const PictureFit fit = FitPicture(640, 480, width, height);
        if (fit.x > 0 || fit.y > 0) {
            EXPECT_EQ(shown[0], 0) << c.width << "x" << c.height;
        }
    }
}

// Every 5-6-5 value in the window's 8-8-8 pixels, unscaled and scaled.
TEST_F(ShownPrimaryTest, EveryColourShowsWithItsTopBitsRepeated) {
    IDirectDrawSurface* back = Make(640, 480);
    DDSURFACEDESC d;
    ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(d.lpSurface) +
                                                     y * d.lPitch);
        for (int x = 0; x < 640; ++x) row[x] = static_cast<std::uint16_t>((y * 640 + x) * 7);
    }
    std::vector<std::uint16_t> values(640 * 480);
    for (int y = 0; y < 480; ++y)
        std::memcpy(&values[static_cast<std::size_t>(y) * 640],
                    static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch, 640 * 2);
    back->Unlock(nullptr);
    // Each channel widened by repeating its top bits, so white stays white
    // (not SDL's 5-6-5 table, which shows 0x07E0 with 0xFE green).
    std::vector<Uint32> expected(640 * 480);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Uint32 r = values[i] >> 11, g = (values[i] >> 5) & 63, b = values[i] & 31;
        expected[i] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
    auto shown = [&] {
        std::vector<Uint32> pixels(640 * 480);
        SDL_RenderSetLogicalSize(window_->renderer, 0, 0);
        EXPECT_EQ(SDL_RenderReadPixels(window_->renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                       pixels.data(), 640 * 4),
                  0);
        SDL_RenderSetLogicalSize(window_->renderer, 640, 480);
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) wrong += (pixels[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
        return wrong;
    };
    // All at once, and in narrow odd pieces (the ends of rows).
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{640, 480}, Case{13, 7}, Case{1, 480}}) {
        RECT clear{origin_.x, origin_.y, origin_.x + 640, origin_.y + 480};
        DDBLTFX fx;
        fx.dwFillColor = 0;
        ASSERT_EQ(primary_->Blt(&clear, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
        for (int y = 0; y < 480; y += c.height)
            for (int x = 0; x < 640; x += c.width) {
                RECT from{x, y, std::min(x + c.width, 640), std::min(y + c.height, 480)};
                RECT to{origin_.x + from.left, origin_.y + from.top, origin_.x + from.right,
                        origin_.y + from.bottom};
                ASSERT_EQ(primary_->Blt(&to, back, &from, DDBLT_WAIT, nullptr), DD_OK);
            }
        FlushPresentation();
        EXPECT_EQ(shown(), 0) << c.width << "x" << c.height;
    }
    // Scaled, the same colours.
    SDL_SetWindowSize(window_->window, 1280, 960);
    RepaintPresentationWindow(window_);
    FlushPresentation();
    int width = 0, height = 0;
    SDL_GetWindowSize(window_->window, &width, &height);
    std::vector<Uint32> big(static_cast<std::size_t>(width) * height);
    SDL_RenderSetLogicalSize(window_->renderer, 0, 0);
    ASSERT_EQ(SDL_RenderReadPixels(window_->renderer, nullptr, SDL_PIXELFORMAT_RGB888, big.data(),
                                   width * 4),
              0);
    SDL_RenderSetLogicalSize(window_->renderer, 640, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += (big[static_cast<std::size_t>(2 * y + 1) * width + 2 * x + 1] & 0xFFFFFF) !=
                     (expected[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ShownPrimaryTest, PixelsDrawnOnAnotherThreadAreShownByTheWindowsThread) {
    std::thread other([&] {
        DrawPicture(primary_);
        // Only the thread that made the window draws with its renderer.
        FlushPresentation();
    });
    other.join();
    FlushPresentation();
    EXPECT_EQ(Mismatches(), 0);
}

}  // namespace
