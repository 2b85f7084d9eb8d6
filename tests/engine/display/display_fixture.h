/*
 * Gives display tests a base that runs on software devices instead of real hardware. The device
 * list, the blit observer, the display flags and the screen packing are shared by the whole
 * process, so teardown resets them and no test inherits another's settings.
 */
#pragma once
// A software device opened through the engine's Display, reset after each test.

#include <gtest/gtest.h>

#include "engine/display/display.h"
#include "engine/display/pixel_packing.h"
#include "engine/display/surface.h"
#include "platform/ddraw/software_device.h"

class DisplayTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SetSoftwareDevices({});
        SetStillDrawing(0);
        // An observer may capture locals of the test body by reference, and these are already gone
        // when teardown runs.
        SetBltObserver(nullptr);
        TheDisplayFlags() = DisplayFlags{};
        TheScreenPacking() = PixelPacking{};
    }

    // A 16-bit off-screen surface of the display's format.
    static Surface MakeSurface(IDirectDraw2* dd, int width, int height, DWORD caps = 0) {
        DDSURFACEDESC d;
        InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN | caps);
        d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = static_cast<DWORD>(width);
        d.dwHeight = static_cast<DWORD>(height);
        IDirectDrawSurface2* s = nullptr;
        EXPECT_EQ(CreateSurface(&s, dd, &d), DD_OK);
        return Surface(s);
    }

    static void Put(const Surface& s, int x, int y, DWORD v) {
        DDSURFACEDESC d;
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
        // Rows are lPitch bytes apart, which can be more than the width times the pixel size.
        auto* p = static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes;
        // The low byte goes first, so 0xF800 is stored as 00 F8.
        for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        s->Unlock(nullptr);
    }
};
