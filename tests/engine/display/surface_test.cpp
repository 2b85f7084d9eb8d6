/*
 * Checks the Surface wrapper over DirectDraw: its change stamps, the interface shared between
 * copies, raw pixel reads, and the choice between video and system memory. Calls written s.X() go
 * through the wrapper and may take a stamp, while s->X() reaches the interface directly and leaves
 * the stamp alone. The stamp counter and the display flags are shared by the whole process, so
 * tests that depend on them set them first. Most tests open a Display to create surfaces; the full
 * table of memory rules uses a fake device that just records the request.
 */
#include "tests/engine/display/display_fixture.h"

namespace {

using SurfaceTest = DisplayTest;

TEST_F(SurfaceTest, StampsStartNegativeAndWrapWithoutFault) {
    // The counter restarts at 0x80000000 and is raised before it is handed out, so the first stamp
    // is 0x80000001.
    ResetSurfaceStamps();
    Display display;
    ASSERT_TRUE(display.Open(0));
    Surface s = MakeSurface(display.Interface(), 4, 4);
    // A surface carries 0 until its first change.
    EXPECT_EQ(s.Stamp(), 0u);
    s.Fill(0, nullptr);
    EXPECT_EQ(s.Stamp(), 0x80000001u);
    EXPECT_EQ(static_cast<std::int32_t>(s.Stamp()), INT32_MIN + 1);

    ResetSurfaceStamps(0xFFFFFFFEu);
    s.Touch();
    EXPECT_EQ(s.Stamp(), 0xFFFFFFFFu);
    s.Touch();
    // The counter is unsigned and wraps from 0xFFFFFFFF to 0, so a changed surface can carry the
    // same 0 as a new one.
    EXPECT_EQ(s.Stamp(), 0u);
    s.Touch();
    EXPECT_EQ(s.Stamp(), 1u);
}

TEST_F(SurfaceTest, EveryPixelChangeTakesANewStamp) {
    Display display;
    ASSERT_TRUE(display.Open(0));
    Surface s = MakeSurface(display.Interface(), 4, 4);
    Surface other = MakeSurface(display.Interface(), 4, 4);
    SurfaceStamp last = s.Stamp();
    // Compares with the stamp of the previous call and then remembers the current one, so each
    // check covers just the steps since the last check.
    auto changed = [&] {
        const bool c = s.Stamp() != last;
        last = s.Stamp();
        return c;
    };
    EXPECT_EQ(s.Fill(0x1234, nullptr), DD_OK);
    EXPECT_TRUE(changed());
    EXPECT_EQ(s.Blt(nullptr, other.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(changed());
    // A new colour key changes how the surface is drawn, so it counts as a change. The single
    // value becomes both ends of the key range.
    EXPECT_EQ(s.SetColorKey(48), DD_OK);
    EXPECT_TRUE(changed());
    DDCOLORKEY key;
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 48u);
    EXPECT_EQ(key.dwColorSpaceHighValue, 48u);

    DDSURFACEDESC d;
    // Locking through the interface takes no stamp; the second argument of Unlock tells whether
    // the caller wrote pixels. GetDC and ReleaseDC below follow the same pattern.
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(s.Unlock(nullptr, false), DD_OK);
    EXPECT_FALSE(changed());
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(s.Unlock(nullptr, true), DD_OK);
    EXPECT_TRUE(changed());
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(s.ReleaseDC(dc, false), DD_OK);
    EXPECT_FALSE(changed());
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(s.ReleaseDC(dc, true), DD_OK);
    EXPECT_TRUE(changed());
    // A fill over a rectangle; the stamp is taken even when the blit fails.
    RECT r{1, 1, 3, 2};
    EXPECT_EQ(s.Fill(0x4321, &r), DD_OK);
    EXPECT_TRUE(changed());
    EXPECT_EQ(ReadRawSurfacePixel(s, POINT{1, 1}), 0x4321u);
    EXPECT_EQ(ReadRawSurfacePixel(s, POINT{1, 0}), 0u);  // the copy of the other surface
    // Reaches beyond the 4 x 4 surface, so the blit is refused.
    RECT bad{0, 0, 9, 9};
    EXPECT_NE(s.Fill(0, &bad), DD_OK);
    EXPECT_TRUE(changed());
}

TEST_F(SurfaceTest, CopiesShareTheInterface) {
    Display display;
    ASSERT_TRUE(display.Open(0));
    Surface a = MakeSurface(display.Interface(), 2, 2);
    a.Touch();
    {
        Surface b = a;
        EXPECT_EQ(b.Get(), a.Get());
        EXPECT_EQ(b.Stamp(), a.Stamp());
        Surface c;
        c = b;
        const Surface& same = c;
        c = same;  // assigning the held surface keeps it
        EXPECT_EQ(c.Get(), a.Get());
    }
    // The copies let go of their references; a still works.
    EXPECT_EQ(a.Fill(1, nullptr), DD_OK);
    a.Reset();
    EXPECT_FALSE(a);
    // An empty Surface does not count as lost, and Fill on it returns an error instead of calling
    // through a null interface.
    EXPECT_FALSE(a.IsLost());
    EXPECT_NE(a.Fill(1, nullptr), DD_OK);
}

TEST_F(SurfaceTest, RawPixelsAreReadWithTheirExactSize) {
    Display display;
    ASSERT_TRUE(display.Open(0));
    struct Case {
        int bits;
        DWORD value;
    };
    for (const Case c :
         {Case{16, 0xBEEF}, Case{24, 0xABCDEF}, Case{32, 0x89ABCDEF}, Case{8, 0x7F}}) {
        DDSURFACEDESC d;
        InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);
        d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        d.dwWidth = 2;  // rows of 2-byte pixels end exactly at the pitch
        d.dwHeight = 2;
        d.ddpfPixelFormat = DisplayPixelFormat(c.bits);
        IDirectDrawSurface2* made = nullptr;
        ASSERT_EQ(CreateSurface(&made, display.Interface(), &d), DD_OK);
        Surface s(made);
        // The neighbour is all ones, so a read at a wrong offset would not give the expected
        // value.
        Put(s, 0, 1, 0xFFFFFFFF);
        Put(s, 1, 1, c.value);  // the very last pixel
        // At 24 bits this pixel starts at byte 3 of the last row and has three bytes; a four-byte
        // read would take in one byte too many.
        EXPECT_EQ(ReadRawSurfacePixel(s, POINT{1, 1}), c.value) << c.bits;
        // Points to the right of, below and to the left of the surface read as 0 instead of
        // touching memory outside it.
        EXPECT_EQ(ReadRawSurfacePixel(s, POINT{2, 1}), 0u) << c.bits;
        EXPECT_EQ(ReadRawSurfacePixel(s, POINT{0, 2}), 0u) << c.bits;
        EXPECT_EQ(ReadRawSurfacePixel(s, POINT{-1, 0}), 0u) << c.bits;
    }
    // A surface that cannot be locked reads 0.
    Surface lost = MakeSurface(display.Interface(), 2, 2);
    lost.Fill(0x1111, nullptr);
    LoseAllSurfaces();
    EXPECT_TRUE(lost.IsLost());
    EXPECT_EQ(ReadRawSurfacePixel(lost, POINT{0, 0}), 0u);
    EXPECT_EQ(ReadRawSurfacePixel(Surface(), POINT{0, 0}), 0u);
}

// Records the description it is asked for and makes nothing.
class RecordingDirectDraw final : public IDirectDraw2 {
  public:
    // A copy, because the description passed in may be gone or changed once the call returns.
    DDSURFACEDESC asked;
    HRESULT QueryInterface(REFIID, void**) override { return DDERR_NOINTERFACE; }
    // The object lives on the test's stack, so references are not counted.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override {
        asked = *desc;
        *out = nullptr;
        // The failure must come back unchanged from Surface::Create and leave its output empty.
        return DDERR_GENERIC;
    }
    HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC*, LPVOID, LPDDENUMMODESCALLBACK) override {
        return DD_OK;
    }
    HRESULT GetCaps(DDCAPS*, DDCAPS*) override { return DD_OK; }
    HRESULT GetDisplayMode(DDSURFACEDESC*) override { return DD_OK; }
    HRESULT RestoreDisplayMode() override { return DD_OK; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
    HRESULT SetDisplayMode(DWORD, DWORD, DWORD, DWORD, DWORD) override { return DD_OK; }
};

TEST_F(SurfaceTest, MemoryRuleMovesKeyedOrUnblittableSurfacesToSystemMemory) {
    RecordingDirectDraw dd;
    for (int i = 0; i < 16; ++i) {
        // The four bits of i run through the 16 combinations. With i = 5 the device blits but
        // cannot blit with a key, and a key is wished, so the surface must go to system memory.
        const bool hardwareBlit = i & 1, hardwareKey = i & 2, keyWished = i & 4, overlay = i & 8;
        TheDisplayFlags() = DisplayFlags{hardwareBlit, hardwareKey};
        DDSURFACEDESC d;
        ClearSurfaceDesc(&d);
        // DDSD_CAPS is left out, so the check below can see that the rule adds it when it changes
        // the memory flags.
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps =
            DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | (overlay ? DDSCAPS_OVERLAY : 0);
        Surface out;
        EXPECT_EQ(Surface::Create(&d, &out, &dd, keyWished), DDERR_GENERIC);
        // Video memory is kept when the hardware can do the blits the surface will need, including
        // keyed ones if a key is wished. An overlay is exempt from the rule.
        const bool unchanged = (hardwareBlit && (!keyWished || hardwareKey)) || overlay;
        SCOPED_TRACE(::testing::Message() << "blit " << hardwareBlit << " key " << hardwareKey
                                          << " wished " << keyWished << " overlay " << overlay);
        if (unchanged) {
            EXPECT_EQ(dd.asked.dwFlags, d.dwFlags);
            EXPECT_EQ(dd.asked.ddsCaps.dwCaps, d.ddsCaps.dwCaps);
        } else {
            EXPECT_EQ(dd.asked.dwFlags, d.dwFlags | DDSD_CAPS);
            EXPECT_EQ(dd.asked.ddsCaps.dwCaps,
                      (d.ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY);
        }
        EXPECT_FALSE(out);
    }
}

TEST_F(SurfaceTest, MemoryRuleOnTheDevice) {
    Display display;
    ASSERT_TRUE(display.Open(0));
    DDSURFACEDESC d;
    InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);
    d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = d.dwHeight = 4;
    struct Case {
        // In the order hardware blit, hardware key blit.
        DisplayFlags flags;
        bool key;
        DWORD memory;
    };
    const Case cases[] = {{{true, true}, true, DDSCAPS_VIDEOMEMORY},
                          {{true, false}, true, DDSCAPS_SYSTEMMEMORY},
                          {{true, false}, false, DDSCAPS_VIDEOMEMORY},
                          {{false, true}, false, DDSCAPS_SYSTEMMEMORY}};
    for (const Case& c : cases) {
        TheDisplayFlags() = c.flags;
        Surface s;
        ASSERT_EQ(Surface::Create(&d, &s, display.Interface(), c.key), DD_OK);
        DDSURFACEDESC got;
        s->GetSurfaceDesc(&got);
        EXPECT_EQ(got.ddsCaps.dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY), c.memory);
        EXPECT_EQ(s.Stamp(), 0u);  // creation takes no stamp
    }
}

TEST_F(SurfaceTest, CreateSurfaceFailsCleanly) {
    Display display;
    ASSERT_TRUE(display.Open(0));
    DDSURFACEDESC d;
    InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);  // no size
    // Starts as a non-null value, so the check after the failed call proves that the output is
    // cleared.
    IDirectDrawSurface2* out = reinterpret_cast<IDirectDrawSurface2*>(1);
    EXPECT_EQ(CreateSurface(&out, display.Interface(), &d), DDERR_INVALIDPARAMS);
    EXPECT_EQ(out, nullptr);
    // A primary surface takes its size from the display mode, so here a description without width
    // and height is accepted.
    InitSurfaceDesc(&d, DDSCAPS_PRIMARYSURFACE);
    EXPECT_EQ(d.dwSize, kSurfaceDescSize);
    EXPECT_EQ(d.dwFlags, DDSD_CAPS);
    ASSERT_EQ(CreateSurface(&out, display.Interface(), &d), DD_OK);
    // This pointer is not held by a Surface, so its reference is given back by hand.
    out->Release();
}

}  // namespace
