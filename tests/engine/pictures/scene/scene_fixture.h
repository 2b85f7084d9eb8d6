#pragma once
// A software display set up as the main window does, with pictures pointed
// at its draw engine, and only the fonts-liberation faces installed.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/display/display_setup.h"
#include "engine/pictures/picture_context.h"
#include "engine/pictures/app_fonts.h"
#include "platform/ddraw/software_device.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/platform/fonts/pinned_fonts.h"

class PictureScene : public ::testing::Test {
protected:
    void SetUp() override { Open(SoftwareDeviceSettings{}); }

    void Open(const SoftwareDeviceSettings& settings) {
        Close();
        UseFontFolders({kLiberationFolder});
        SetSoftwareDevices({settings});
        display_ = std::make_unique<Display>();
        engine_ = std::make_unique<DrawEngine>();
        screen_ = std::make_unique<ScreenSurfaces>();
        ASSERT_TRUE(SetUpDisplay(*display_, nullptr, true, 640, 480, *engine_, *screen_));
        SetTheDirectDraw(display_->Interface());
        SetTheDrawEngine(engine_.get());
        engine_->BeginFrame();
    }

    void Close() {
        SetTheDrawEngine(nullptr);
        SetTheDirectDraw(nullptr);
        screen_.reset();
        engine_.reset();
        display_.reset();
    }

    void TearDown() override {
        Close();
        ResetAppFonts();
        SetSoftwareDevices({});
        SetBltObserver(nullptr);
        TheDisplayFlags() = DisplayFlags{};
        TheScreenPacking() = PixelPacking{};
        UseFontFolders({});
    }

    static std::set<uint32_t> Values(const SurfacePixels& p) { return {p.pixels.begin(), p.pixels.end()}; }

    // Columns and rows holding a value other than the key.
    struct Ink {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; empty when right == 0
        bool operator==(const Ink&) const = default;
    };
    static Ink InkOf(const SurfacePixels& p, uint32_t key = 48) {
        Ink ink{p.width, p.height, 0, 0};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.pixels[static_cast<size_t>(y) * p.width + x] != key) {
                    ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x + 1), ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink.right == 0 ? Ink{} : ink;
    }

    std::unique_ptr<Display> display_;
    std::unique_ptr<DrawEngine> engine_;
    std::unique_ptr<ScreenSurfaces> screen_;
};
