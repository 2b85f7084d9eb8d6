/*
 * Tests mode choice, device opening and the complete screen set-up against software devices whose
 * abilities each test describes. The order is the same throughout: describe the devices, make a
 * Display, which lists them, then open one and set a mode, or let SetUpDisplay do it all and fill
 * a ScreenSurfaces. What the set-up learns about hardware blits and colour keys is kept both there
 * and in process-wide flags, and the colour key self-test can later withdraw a key ability that
 * the device only claimed.
 */
#include "engine/display/display_setup.h"
#include "platform/ddraw/presentation.h"
#include "tests/engine/display/display_fixture.h"

namespace {

using DisplayDevices = DisplayTest;

SoftwareDeviceSettings WithModes(std::vector<SoftwareDisplayMode> modes) {
    SoftwareDeviceSettings s;
    s.modes = std::move(modes);
    return s;
}

TEST_F(DisplayDevices, ChooseModeScoresSizesPerDepth) {
    // The devices must be described before the Display is made. The results wanted below are
    // positions in these lists, so moving a mode changes the expected numbers.
    SetSoftwareDevices({WithModes({{640, 480, 16, 60},
                                   {800, 600, 16, 60},
                                   {1024, 768, 16, 60},
                                   {640, 480, 8, 60},
                                   {800, 600, 32, 60},
                                   {800, 600, 32, 75},
                                   {640, 480, 4, 60},
                                   {1024, 768, 24, 60}}),
                        WithModes({{800, 600, 16, 60}})});
    Display display;
    ASSERT_EQ(display.Devices().size(), 2u);
    struct Case {
        int device, width, height, bits, flags, want;
    };
    const int larger = Display::kPreferLarger, exact = Display::kExactSize;
    // The score is the difference in width plus the difference in height, and the smallest wins:
    // 640 x 480 for a wanted 700 x 500 gives 60 + 20 = 80. With kPreferLarger a larger mode's
    // score is halved, so for 900 x 650 the 1024 x 768 mode drops from 124 + 118 = 242 to 121 and
    // beats the 150 of 800 x 600.
    const Case cases[] = {
        {0, 700, 500, 16, 0, 0},       // scores 80, 200, 592
        {0, 700, 500, 16, larger, 0},  // 80 against 100
        {0, 900, 650, 16, 0, 1},       // 430, 150, 242
        {0, 900, 650, 16, larger, 2},  // the larger mode counts half: 121
        {0, 700, 500, 15, 0, 0},       // 15 bits use the 16-bit slot
        {0, 640, 480, 11, 0, 3},       // 4 to 11 bits use the 8-bit slot
        {0, 640, 480, 4, 0, 3},       {0, 640, 480, 3, 0, -1},
        {0, 640, 480, 36, 0, -1},     {0, 640, 480, 35, 0, 4},  // the first of two equal modes
        {0, 800, 600, 32, 0, 4},      {0, 640, 480, 24, 0, 7},
        {0, 640, 480, 16, exact, 0},  {0, 700, 500, 16, exact, -1},
        {0, 640, 480, 32, exact, -1}, {1, 640, 480, 16, exact, -1},  // only 800 x 600 there
        {1, 640, 480, 16, 0, 0},      {1, 640, 480, 8, 0, -1},       // no fallback to another depth
        {2, 640, 480, 16, 0, -1},                                    // no such device
    };
    for (const Case& c : cases) {
        EXPECT_EQ(display.ChooseMode(c.device, c.width, c.height, c.bits, c.flags), c.want)
            << c.device << ": " << c.width << "x" << c.height << "x" << c.bits << " flags "
            << c.flags;
    }
}

TEST_F(DisplayDevices, DevicesThatCannotBeCreatedStayListedWithoutModes) {
    SoftwareDeviceSettings broken;
    broken.failCreate = true;
    SoftwareDeviceSettings noSecond;
    noSecond.failQueryInterface = true;
    // The second device fails when it is created and the third when its newer interface is asked
    // for. Both failures must end the same way.
    SetSoftwareDevices({SoftwareDeviceSettings{}, broken, noSecond});
    Display display;
    ASSERT_EQ(display.Devices().size(), 3u);
    const DisplayDevice& good = display.Devices()[0];
    // DirectDraw lists the primary device with a null GUID, so having none is normal for the first
    // entry and no sign of failure.
    EXPECT_FALSE(good.hasGuid_);
    EXPECT_NE(good.caps_.dwCaps & DDCAPS_BLT, 0u);
    EXPECT_EQ(good.caps_.dwSize, kCapsSize);
    EXPECT_FALSE(good.modes_.empty());
    // A failed device keeps its place in the list, so the indices of the others do not shift. Its
    // capabilities are zero, and a failed Open leaves neither an interface nor a device number
    // behind.
    for (int i : {1, 2}) {
        const DisplayDevice& d = display.Devices()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(d.hasGuid_);
        EXPECT_EQ(d.caps_.dwCaps, 0u);
        EXPECT_TRUE(d.modes_.empty());
        EXPECT_FALSE(display.Open(i));
        EXPECT_EQ(display.Interface(), nullptr);
        EXPECT_EQ(display.OpenDevice(), -1);
    }
    EXPECT_FALSE(display.Open(3));
    ASSERT_TRUE(display.Open(0));
    EXPECT_EQ(display.OpenDevice(), 0);
    display.Close();
    EXPECT_EQ(display.Interface(), nullptr);
    EXPECT_EQ(display.OpenDevice(), -1);
}

TEST_F(DisplayDevices, SetModeUsesTheListedModeAndItsOwnRate) {
    SetSoftwareDevices({WithModes({{640, 480, 16, 75}, {800, 600, 16, 60}})});
    Display display;
    EXPECT_TRUE(FAILED(display.SetMode(0, 75)));  // nothing open
    ASSERT_TRUE(display.Open(0));
    EXPECT_TRUE(FAILED(display.SetMode(2, 60)));
    EXPECT_TRUE(FAILED(display.SetMode(-1, 60)));
    // The mode is listed at 75 Hz, so asking for 60 is refused instead of being replaced. A rate
    // of -1, as below, takes whatever the list holds.
    EXPECT_EQ(display.SetMode(0, 60), DDERR_INVALIDMODE);
    EXPECT_EQ(display.SetMode(0, -1), DD_OK);
    DDSURFACEDESC mode;
    display.Interface()->GetDisplayMode(&mode);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.dwRefreshRate, 75u);
    // Closing gives the desktop its mode back.
    display.Close();
    ASSERT_TRUE(display.Open(0));
    display.Interface()->GetDisplayMode(&mode);
    EXPECT_EQ(mode.dwWidth, static_cast<DWORD>(DesktopSize().cx));
}

using DisplaySetUp = DisplayTest;

TEST_F(DisplaySetUp, WindowedKeepsTheDesktopAndFindsBothFlags) {
    // Locals die in reverse order, so the surfaces in screen are gone before the display is.
    Display display;
    DrawEngine engine;
    ScreenSurfaces screen;
    ASSERT_TRUE(SetUpDisplay(display, nullptr, true, 640, 480, engine, screen));
    DDSURFACEDESC d;
    screen.primary_->GetSurfaceDesc(&d);
    // In a window the primary surface is still the whole desktop; only the back surface has the
    // size asked for.
    EXPECT_EQ(d.dwWidth, static_cast<DWORD>(DesktopSize().cx));
    screen.back_->GetSurfaceDesc(&d);
    EXPECT_EQ(d.dwWidth, 640u);
    EXPECT_EQ(d.dwHeight, 480u);
    EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_TRUE(screen.hardwareBlit_);
    EXPECT_TRUE(screen.hardwareColourKey_);
    EXPECT_FALSE(screen.pageFlipping_);
    EXPECT_TRUE(TheDisplayFlags().hardwareBlit_);
    EXPECT_EQ(PackRgb(screen.packing_, 255, 255, 255), 0xFFFFu);
    // This call is not given a packing, so it works only once the set-up has recorded the screen's
    // format. Full green fills exactly the green mask checked above.
    EXPECT_EQ(PixelColourFromRgb(0, 255, 0), 0x07E0u);
}

TEST_F(DisplaySetUp, FullScreenTakesTheClosest16BitModeAtItsOwnRate) {
    // The first mode has the right size but 32 bits, so it is passed over. Among the 16-bit ones,
    // 800 x 600 is 160 + 120 = 280 away and the last fits exactly.
    SetSoftwareDevices({WithModes({{640, 480, 32, 60}, {800, 600, 16, 60}, {640, 480, 16, 85}})});
    Display display;
    DrawEngine engine;
    ScreenSurfaces screen;
    ASSERT_TRUE(SetUpDisplay(display, nullptr, false, 640, 480, engine, screen));
    DDSURFACEDESC mode;
    display.Interface()->GetDisplayMode(&mode);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(mode.dwRefreshRate, 85u);
    DDSURFACEDESC d;
    screen.primary_->GetSurfaceDesc(&d);
    EXPECT_EQ(d.dwWidth, 640u);
    EXPECT_EQ(screen.screenRect_.right, 640);
    EXPECT_EQ(screen.screenRect_.bottom, 480);
}

TEST_F(DisplaySetUp, FlagsFollowTheDevice) {
    struct Case {
        DWORD caps, keyCaps;
        bool videoMemory;
        bool blit, key;
    };
    // The two flags are independent. Blits need DDCAPS_BLT and video memory; keys need
    // DDCAPS_COLORKEY together with DDCKEYCAPS_SRCBLT, whatever the memory. So the second row
    // loses only the blit flag, and the fourth, with no key capabilities, only the key flag.
    const Case cases[] = {
        {DDCAPS_BLT | DDCAPS_COLORKEY, DDCKEYCAPS_SRCBLT, true, true, true},
        {DDCAPS_BLT | DDCAPS_COLORKEY, DDCKEYCAPS_SRCBLT, false, false, true},
        {DDCAPS_COLORKEY, DDCKEYCAPS_SRCBLT, true, false, true},
        {DDCAPS_BLT | DDCAPS_COLORKEY, 0, true, true, false},
        {DDCAPS_BLT, DDCKEYCAPS_SRCBLT, true, true, false},
    };
    for (const Case& c : cases) {
        SoftwareDeviceSettings s;
        s.caps = c.caps;
        s.colorKeyCaps = c.keyCaps;
        s.videoMemory = c.videoMemory;
        SetSoftwareDevices({s});
        Display display;
        DrawEngine engine;
        ScreenSurfaces screen;
        ASSERT_TRUE(SetUpDisplay(display, nullptr, true, 320, 200, engine, screen));
        EXPECT_EQ(screen.hardwareBlit_, c.blit);
        EXPECT_EQ(screen.hardwareColourKey_, c.key);
        EXPECT_EQ(TheDisplayFlags().hardwareBlit_, c.blit);
        EXPECT_EQ(TheDisplayFlags().hardwareColourKey_, c.key);
    }
    SoftwareDeviceSettings broken;
    broken.failCreate = true;
    SetSoftwareDevices({broken});
    Display display;
    DrawEngine engine;
    ScreenSurfaces screen;
    // The only device cannot be created, so the set-up reports failure to its caller.
    EXPECT_FALSE(SetUpDisplay(display, nullptr, true, 640, 480, engine, screen));
}

TEST_F(DisplaySetUp, ColourKeySelfTestCatchesAnIgnoredKey) {
    for (bool ignored : {false, true}) {
        SoftwareDeviceSettings s;
        s.ignoreColorKey = ignored;
        SetSoftwareDevices({s});
        Display display;
        DrawEngine engine;
        ScreenSurfaces screen;
        ASSERT_TRUE(SetUpDisplay(display, nullptr, true, 640, 480, engine, screen));
        // The device claims colour keys in both rounds, so its capabilities alone cannot tell the
        // two apart. This has to hold first, or the self-test would have nothing to withdraw.
        ASSERT_TRUE(screen.hardwareColourKey_);
        // A text picture's surface: cleared to 48, its key, with one white stroke.
        Surface keyed = MakeSurface(display.Interface(), 24, 20);
        keyed.Fill(48, nullptr);
        keyed.SetColorKey(48);
        // The right and bottom edges are not part of a RECT, so the stroke covers columns 3 and 4
        // and rows 2 to 14. The surface thus holds both key pixels and visible ones.
        RECT stroke{3, 2, 5, 15};
        keyed.Fill(0xFFFF, &stroke);
        ColourKeySelfTest(screen, keyed);
        // The result is written to the screen and to the shared flags, and the two must agree.
        EXPECT_EQ(screen.hardwareColourKey_, !ignored);
        EXPECT_EQ(TheDisplayFlags().hardwareColourKey_, !ignored);

        // Keyed surfaces made afterwards go to system memory on such hardware.
        DDSURFACEDESC d;
        InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);
        d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = d.dwHeight = 8;
        Surface later;
        // This call is not handed the screen, so the self-test's finding has to reach it through
        // shared state. The test must therefore have run before keyed surfaces are made.
        ASSERT_EQ(Surface::Create(&d, &later, display.Interface(), true), DD_OK);
        later->GetSurfaceDesc(&d);
        EXPECT_EQ((d.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0, ignored);
    }
}

TEST_F(DisplaySetUp, NoSelfTestWithoutHardwareKeys) {
    SoftwareDeviceSettings s;
    s.colorKeyCaps = 0;
    SetSoftwareDevices({s});
    Display display;
    DrawEngine engine;
    ScreenSurfaces screen;
    ASSERT_TRUE(SetUpDisplay(display, nullptr, true, 640, 480, engine, screen));
    Surface keyed = MakeSurface(display.Interface(), 16, 16);
    int blits = 0;
    // The observer is set after the set-up and after the surface was made, so only blits of the
    // self-test itself are counted.
    SetBltObserver([&](const BltCall&) { ++blits; });
    ColourKeySelfTest(screen, keyed);
    // No blit at all shows that the self-test leaves early when the flag is already off, instead
    // of trying and failing.
    EXPECT_EQ(blits, 0);
    EXPECT_FALSE(screen.hardwareColourKey_);
}

}  // namespace
