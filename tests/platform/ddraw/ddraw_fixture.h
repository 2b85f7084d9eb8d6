/*
 * Opens a software DirectDraw device, creates surfaces on it and reads or writes their pixels as
 * raw values of any whole-byte depth. Open must come before Make, which uses the device it stores.
 * Surfaces from Make are remembered and released in TearDown, which also puts the global device
 * list, the still-drawing count and the observer back, so that one test does not affect the next.
 */
#pragma once
// Small helpers over the software DirectDraw for the tests.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/software_device.h"

// A device made from settings, released (and the default device restored) at the end.
class DeviceFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        for (IDirectDrawSurface* s : surfaces_) s->Release();
        if (dd_) dd_->Release();
        SetSoftwareDevices({});
        SetStillDrawing(0);
        SetBltObserver(nullptr);
    }

    // Overwrites dd_ without releasing it, so a test that opens a second device releases the first
    // itself. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    IDirectDraw* Open(const SoftwareDeviceSettings& settings = {}) {
        SetSoftwareDevices({settings});
        EXPECT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        return dd_;
    }

    // An off-screen surface; bits 0 takes the display format.
    IDirectDrawSurface* Make(int width, int height, int bits = 0,
                             DWORD caps = DDSCAPS_OFFSCREENPLAIN) {
        DDSURFACEDESC d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = caps;
        d.dwWidth = static_cast<DWORD>(width);
        d.dwHeight = static_cast<DWORD>(height);
        if (bits) {
            d.dwFlags |= DDSD_PIXELFORMAT;
            d.ddpfPixelFormat = DisplayPixelFormat(bits);
        }
        IDirectDrawSurface* s = nullptr;
        EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DD_OK);
        // The fixture owns this reference. A test that releases a surface itself must also take it
        // off the list.
        if (s) surfaces_.push_back(s);
        return s;
    }

    // Joins the bytes lowest first, so 34 12 reads as 0x1234 and 24-bit pixels need no special
    // case. It locks the surface for each pixel, so the caller must not hold a lock.
    static DWORD Get(IDirectDrawSurface* s, int x, int y) {
        DDSURFACEDESC d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
        const auto* p = static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes;
        DWORD v = 0;
        for (int i = 0; i < bytes; ++i) v |= DWORD{p[i]} << (8 * i);
        s->Unlock(nullptr);
        return v;
    }

    static void Put(IDirectDrawSurface* s, int x, int y, DWORD v) {
        DDSURFACEDESC d;
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
        auto* p = static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes;
        // Bits above the surface's depth are dropped.
        for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        s->Unlock(nullptr);
    }

    // Rows of raw values.
    static std::vector<std::vector<DWORD>> Pixels(IDirectDrawSurface* s) {
        DDSURFACEDESC d;
        s->GetSurfaceDesc(&d);
        std::vector<std::vector<DWORD>> rows(d.dwHeight, std::vector<DWORD>(d.dwWidth));
        for (DWORD y = 0; y < d.dwHeight; ++y)
            for (DWORD x = 0; x < d.dwWidth; ++x)
                rows[y][x] = Get(s, static_cast<int>(x), static_cast<int>(y));
        return rows;
    }

    // Rows may be fewer or shorter than the surface; pixels they do not cover keep their values.
    static void SetPixels(IDirectDrawSurface* s, const std::vector<std::vector<DWORD>>& rows) {
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                Put(s, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    }

    IDirectDraw* dd_ = nullptr;
    std::vector<IDirectDrawSurface*> surfaces_;
};
