/*
 * Checks what the software DirectDraw reports and accepts: its drivers, display modes,
 * capabilities, cooperative levels and surface descriptions. Settings passed to the fixture shape
 * the device, and enumeration callbacks copy what they are given into vectors for checking
 * afterwards. The refusal tests also look at the output pointers, which must come back null when a
 * call fails.
 */
#include <algorithm>
#include <string>

#include "platform/ddraw/presentation.h"
#include "tests/platform/ddraw/ddraw_fixture.h"

namespace {

struct Enumerated {
    bool hasGuid;
    GUID guid;
    std::string description;
};

// A null guid marks the primary driver, so that fact is kept apart from the value. The GUID and
// the text are copied, and the list does not depend on the caller's pointers after the callback
// returns.
BOOL Collect(GUID* guid, LPSTR description, LPSTR, LPVOID context) {
    auto* list = static_cast<std::vector<Enumerated>*>(context);
    list->push_back({guid != nullptr, guid ? *guid : GUID{}, description});
    return DDENUMRET_OK;
}

// Appends, so a test that enumerates twice clears its vector in between.
HRESULT CollectMode(DDSURFACEDESC* desc, LPVOID context) {
    static_cast<std::vector<DDSURFACEDESC>*>(context)->push_back(*desc);
    return DDENUMRET_OK;
}

using Device = DeviceFixture;

TEST_F(Device, EnumeratesThePrimaryDriverWithoutGuidAndOthersWithOne) {
    SoftwareDeviceSettings second;
    second.description = "second";
    SetSoftwareDevices({SoftwareDeviceSettings{}, second});
    std::vector<Enumerated> found;
    ASSERT_EQ(DirectDrawEnumerateA(Collect, &found), DD_OK);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[0].hasGuid);
    EXPECT_TRUE(found[1].hasGuid);
    EXPECT_EQ(found[1].description, "second");

    IDirectDraw* dd = nullptr;
    // The GUID from the enumeration is enough to create the device.
    ASSERT_EQ(DirectDrawCreate(&found[1].guid, &dd, nullptr), DD_OK);
    dd->Release();
    // dd still holds the released pointer at this point, so the null check below proves that a
    // failed creation clears it.
    GUID unknown{77, 1, 2, {}};
    EXPECT_NE(DirectDrawCreate(&unknown, &dd, nullptr), DD_OK);
    EXPECT_EQ(dd, nullptr);

    // An empty list brings back the single default device.
    SetSoftwareDevices({});
    found.clear();
    DirectDrawEnumerateA(Collect, &found);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(Device, DefaultModesCoverTheUsualSizesAndTheDesktopAtThreeDepths) {
    Open();
    std::vector<DDSURFACEDESC> modes;
    // The flag makes refresh rates part of the listing; the 60 checked below depends on it.
    ASSERT_EQ(dd_->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &modes, CollectMode), DD_OK);
    const SIZE desktop = DesktopSize();
    for (SIZE s : {SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768}, desktop}) {
        for (DWORD bits : {8u, 16u, 32u}) {
            const bool listed =
                std::any_of(modes.begin(), modes.end(), [&](const DDSURFACEDESC& m) {
                    return m.dwWidth == static_cast<DWORD>(s.cx) &&
                           m.dwHeight == static_cast<DWORD>(s.cy) &&
                           m.ddpfPixelFormat.dwRGBBitCount == bits && m.dwRefreshRate == 60;
                });
            EXPECT_TRUE(listed) << s.cx << "x" << s.cy << "x" << bits;
        }
    }
    const auto sixteen = std::find_if(modes.begin(), modes.end(), [](const DDSURFACEDESC& m) {
        return m.ddpfPixelFormat.dwRGBBitCount == 16;
    });
    ASSERT_NE(sixteen, modes.end());
    // Five bits of red, six of green and five of blue, with red at the top.
    EXPECT_EQ(sixteen->ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(sixteen->ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(sixteen->ddpfPixelFormat.dwBBitMask, 0x001Fu);

    // A filter on the size; without DDEDM_REFRESHRATES no rates are given.
    DDSURFACEDESC filter;
    filter.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    filter.dwWidth = 800;
    filter.dwHeight = 600;
    modes.clear();
    dd_->EnumDisplayModes(0, &filter, &modes, CollectMode);
    // One entry for each of the three depths at this size.
    ASSERT_EQ(modes.size(), 3u);
    for (const DDSURFACEDESC& m : modes) {
        EXPECT_EQ(m.dwWidth, 800u);
        EXPECT_EQ(m.dwRefreshRate, 0u);
    }
}

TEST_F(Device, ChosenModesAndCapabilities) {
    SoftwareDeviceSettings s;
    // Width, height, depth and refresh rate. The list replaces the default modes, so 800 x 600 is
    // refused below.
    s.modes = {{320, 200, 8, 70}, {640, 480, 16, 75}};
    s.caps = DDCAPS_BLT;
    s.colorKeyCaps = 0;
    Open(s);
    std::vector<DDSURFACEDESC> modes;
    dd_->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &modes, CollectMode);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].dwWidth, 320u);
    EXPECT_EQ(modes[0].dwRefreshRate, 70u);
    EXPECT_EQ(modes[1].ddpfPixelFormat.dwRGBBitCount, 16u);

    DDCAPS caps;
    // A junk value that GetCaps must overwrite.
    caps.dwCaps = 0xDEAD;
    ASSERT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
    EXPECT_EQ(caps.dwSize, kCapsSize);
    EXPECT_EQ(caps.dwCaps, DDCAPS_BLT);
    EXPECT_EQ(caps.dwCKeyCaps, 0u);

    // Only listed modes and rates can be set; 0 takes the mode's own rate.
    EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16, 60, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(dd_->SetDisplayMode(800, 600, 16, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16, 75, 0), DD_OK);
    EXPECT_EQ(dd_->SetDisplayMode(320, 200, 8, 0, 0), DD_OK);
    DDSURFACEDESC mode;
    // Reports the last mode set successfully; its rate of 70 comes from the list, since 0 was
    // asked for.
    dd_->GetDisplayMode(&mode);
    EXPECT_EQ(mode.dwWidth, 320u);
    EXPECT_EQ(mode.dwRefreshRate, 70u);
}

TEST_F(Device, CreationAndInterfaceFailuresAreReported) {
    SoftwareDeviceSettings failing;
    failing.failCreate = true;
    SetSoftwareDevices({failing});
    // A pointer that is not null, so the check shows that the failing call really writes null.
    IDirectDraw* dd = reinterpret_cast<IDirectDraw*>(1);
    EXPECT_TRUE(FAILED(DirectDrawCreate(nullptr, &dd, nullptr)));
    EXPECT_EQ(dd, nullptr);

    SoftwareDeviceSettings noSecond;
    // Creation succeeds with this setting; asking for the second interface is what fails.
    noSecond.failQueryInterface = true;
    Open(noSecond);
    void* two = reinterpret_cast<void*>(1);
    EXPECT_EQ(dd_->QueryInterface(IID_IDirectDraw2, &two), DDERR_NOINTERFACE);
    EXPECT_EQ(two, nullptr);
}

TEST_F(Device, CooperativeLevelNeedsNormalOrExclusiveFullScreen) {
    Open();
    // Neither kind chosen, exclusive without full screen, and both kinds at once are each refused.
    // A null window is accepted in the valid calls.
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
}

TEST_F(Device, SurfacesTakeTheDisplayFormatOrTheOneAskedFor) {
    Open();
    struct Case {
        int bits;  // 0: none asked
        DWORD bitCount, red;
        // Bytes needed for three pixels. The real pitch may be larger, because rows are padded to
        // a multiple of four: nine bytes at 24 bits need at least twelve.
        LONG minPitch;
    };
    // With no depth asked for, the surface gets the 16-bit display format. At 8 bits the red mask
    // is 0.
    const Case cases[] = {{0, 16, 0xF800, 6},
                          {16, 16, 0xF800, 6},
                          {32, 32, 0xFF0000, 12},
                          {24, 24, 0xFF0000, 9},
                          {8, 8, 0, 3}};
    for (const Case& c : cases) {
        IDirectDrawSurface* s = Make(3, 2, c.bits);
        ASSERT_NE(s, nullptr);
        DDSURFACEDESC d;
        ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
        EXPECT_EQ(d.dwWidth, 3u);
        EXPECT_EQ(d.dwHeight, 2u);
        EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, c.bitCount);
        EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, c.red);
        EXPECT_GE(d.lPitch, c.minPitch);
        EXPECT_EQ(d.lPitch % 4, 0);
    }

    // The primary surface has the mode's size, also after a mode change.
    IDirectDrawSurface* primary = Make(0, 0, 0, DDSCAPS_PRIMARYSURFACE);
    DDSURFACEDESC d;
    primary->GetSurfaceDesc(&d);
    EXPECT_EQ(d.dwWidth, static_cast<DWORD>(DesktopSize().cx));
    ASSERT_EQ(dd_->SetDisplayMode(800, 600, 16, 60, 0), DD_OK);
    EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);  // a mode change loses every surface
    // The lost primary is not restored but replaced. The old pointer stays in the fixture's list
    // and is released at the end.
    primary = Make(0, 0, 0, DDSCAPS_PRIMARYSURFACE);
    primary->GetSurfaceDesc(&d);
    EXPECT_EQ(d.dwWidth, 800u);
    EXPECT_EQ(d.dwHeight, 600u);
    EXPECT_NE(d.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE, 0u);
}

TEST_F(Device, BadDescriptionsAreRefused) {
    Open();
    IDirectDrawSurface* s = nullptr;
    DDSURFACEDESC d;
    // Each step puts the previous mistake right before making the next, so a refusal can be traced
    // to one cause.
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH;
    d.dwWidth = 4;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);  // no height
    d.dwFlags |= DDSD_HEIGHT;
    d.dwHeight = 0;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    // Too tall, although both sizes are given and not zero.
    d.dwHeight = 100000;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    d.dwHeight = 4;
    d.dwSize = 100;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    d.dwSize = kSurfaceDescSize;
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddpfPixelFormat = DisplayPixelFormat(16);
    // The colour masks still describe 16 bits; just the depth is changed to one that is not
    // supported.
    d.ddpfPixelFormat.dwRGBBitCount = 12;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPIXELFORMAT);
    d.dwFlags &= ~DDSD_PIXELFORMAT;
    d.ddsCaps.dwCaps = DDSCAPS_OVERLAY;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_UNSUPPORTED);
    // A surface cannot be asked to lie in both memories at once.
    d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    // None of the refused calls may have stored a surface.
    EXPECT_EQ(s, nullptr);
}

TEST_F(Device, MemoryIsTheOneAskedForElseTheDevicesChoice) {
    struct Case {
        bool videoMemory;
        DWORD asked, placed;
    };
    // The device's own preference counts just when the caller names no memory; the last two rows
    // ask for the opposite of it.
    const Case cases[] = {
        {true, 0, DDSCAPS_VIDEOMEMORY},
        {false, 0, DDSCAPS_SYSTEMMEMORY},
        {true, DDSCAPS_SYSTEMMEMORY, DDSCAPS_SYSTEMMEMORY},
        {false, DDSCAPS_VIDEOMEMORY, DDSCAPS_VIDEOMEMORY},
    };
    for (const Case& c : cases) {
        SoftwareDeviceSettings s;
        s.videoMemory = c.videoMemory;
        // Each case needs a new device. The list is cleared after the releases, or TearDown would
        // release the same surfaces again.
        if (dd_) dd_->Release();
        for (IDirectDrawSurface* old : surfaces_) old->Release();
        surfaces_.clear();
        Open(s);
        DDSURFACEDESC d;
        Make(2, 2, 0, DDSCAPS_OFFSCREENPLAIN | c.asked)->GetSurfaceDesc(&d);
        EXPECT_EQ(d.ddsCaps.dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY), c.placed);
    }
}

TEST_F(Device, SurfacesGiveOnlyTheirSecondInterface) {
    Open();
    IDirectDrawSurface* s = Make(1, 1);
    void* two = nullptr;
    ASSERT_EQ(s->QueryInterface(IID_IDirectDrawSurface2, &two), DD_OK);
    // The cast to the interface comes before the one to void*, because a base class pointer can
    // differ from the object's address.
    EXPECT_EQ(two, static_cast<void*>(static_cast<IDirectDrawSurface2*>(s)));
    // QueryInterface added a reference, which is given back here; the fixture releases its own
    // one.
    static_cast<IDirectDrawSurface2*>(two)->Release();
    // An interface of the device, not of a surface. The pointer is still set from the successful
    // call, so the null below shows that failure clears it.
    EXPECT_EQ(s->QueryInterface(IID_IDirectDraw2, &two), DDERR_NOINTERFACE);
    EXPECT_EQ(two, nullptr);
}

}  // namespace
