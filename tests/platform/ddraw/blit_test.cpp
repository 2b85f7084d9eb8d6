/*
 * Exercises blits, fills, locks and device contexts on the software DirectDraw surfaces, mostly by
 * writing known raw pixel values, making one call and comparing the whole destination. Comparing
 * the pixels around the target as well catches writes outside the rectangle. Other tests drive the
 * surface through its states, such as lost, locked or still drawing, and check the result code of
 * each call. Tests open a device before they make surfaces, and the fixture releases both.
 */
#include <random>
#include <thread>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace {

using Rows = std::vector<std::vector<DWORD>>;
using Blit = DeviceFixture;

// Small enough to fit an 8-bit pixel, so the same tables work at all the depths tested.
constexpr DWORD K = 0x0030;  // the key value in these tables

// Source 4 x 2: distinct values with two keyed pixels.
const Rows kSource = {{1, K, 3, 4}, {5, 6, K, 8}};

TEST_F(Blit, CopiesKeysMirrorsAndStretches) {
    struct Case {
        const char* name;
        RECT dest;
        // When true, a null source rectangle is passed and src is ignored.
        bool wholeSource;
        RECT src;
        DWORD flags;
        DWORD fx;
        Rows want;  // destination 6 x 3, prefilled with 9
    };
    // Does not occur in kSource, so a 9 in the result is a pixel the blit left alone.
    const DWORD N = 9;
    // Scaling picks single source pixels and does not blend: three pixels over six columns read
    // columns 0, 0, 1, 1, 2, 2, and four over two read 0 and 2. Mirroring turns the picture inside
    // the destination rectangle, so the last source row lands in the rectangle's first row.
    const Case cases[] = {
        {"plain copy",
         {1, 0, 5, 2},
         true,
         {},
         DDBLT_WAIT,
         0,
         {{N, 1, K, 3, 4, N}, {N, 5, 6, K, 8, N}, {N, N, N, N, N, N}}},
        {"keyed copy",
         {1, 1, 5, 3},
         true,
         {},
         DDBLT_WAIT | DDBLT_KEYSRC,
         0,
         {{N, N, N, N, N, N}, {N, 1, N, 3, 4, N}, {N, 5, 6, N, 8, N}}},
        {"part of the source",
         {0, 0, 2, 1},
         false,
         {2, 1, 4, 2},
         DDBLT_WAIT,
         0,
         {{K, 8, N, N, N, N}, {N, N, N, N, N, N}, {N, N, N, N, N, N}}},
        {"mirrored left to right",
         {0, 0, 4, 2},
         true,
         {},
         DDBLT_WAIT | DDBLT_DDFX,
         DDBLTFX_MIRRORLEFTRIGHT,
         {{4, 3, K, 1, N, N}, {8, K, 6, 5, N, N}, {N, N, N, N, N, N}}},
        {"mirrored up and down, keyed",
         {0, 1, 4, 3},
         true,
         {},
         DDBLT_WAIT | DDBLT_DDFX | DDBLT_KEYSRC,
         DDBLTFX_MIRRORUPDOWN,
         {{N, N, N, N, N, N}, {5, 6, N, 8, N, N}, {1, N, 3, 4, N, N}}},
        {"mirrored both ways",
         {2, 0, 6, 2},
         true,
         {},
         DDBLT_WAIT | DDBLT_DDFX,
         DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN,
         {{N, N, 8, K, 6, 5}, {N, N, 4, 3, K, 1}, {N, N, N, N, N, N}}},
        {"stretched twice as wide",
         {0, 0, 6, 1},
         false,
         {0, 0, 3, 1},
         DDBLT_WAIT,
         0,
         {{1, 1, K, K, 3, 3}, {N, N, N, N, N, N}, {N, N, N, N, N, N}}},
        {"shrunk, keyed",
         {0, 0, 2, 1},
         false,
         {0, 0, 4, 2},
         DDBLT_WAIT | DDBLT_KEYSRC,
         0,
         {{1, 3, N, N, N, N}, {N, N, N, N, N, N}, {N, N, N, N, N, N}}},
    };
    for (int bits : {16, 32, 8, 24}) {
        SCOPED_TRACE(bits);
        // One device serves all depths. The surfaces pile up in the fixture until TearDown.
        if (!dd_) Open();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            IDirectDrawSurface* src = Make(4, 2, bits);
            IDirectDrawSurface* dest = Make(6, 3, bits);
            SetPixels(src, kSource);
            // Set for the unkeyed cases too: without DDBLT_KEYSRC the key must have no effect, and
            // K is copied like any other value.
            DDCOLORKEY key{K, K};
            ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
            DDBLTFX fill;
            fill.dwFillColor = N;
            ASSERT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill),
                      DD_OK);
            // Blt takes pointers to non-const rectangles, and the cases are const.
            RECT d = c.dest, s = c.src;
            DDBLTFX fx;
            fx.dwDDFX = c.fx;
            ASSERT_EQ(dest->Blt(&d, src, c.wholeSource ? nullptr : &s, c.flags, &fx), DD_OK);
            EXPECT_EQ(Pixels(dest), c.want);
        }
    }
}

TEST_F(Blit, KeyOverrideRangeAndIgnoredKey) {
    Open();
    IDirectDrawSurface* src = Make(4, 1, 16);
    IDirectDrawSurface* dest = Make(4, 1, 16);
    SetPixels(src, {{1, 2, 3, 4}});
    SetPixels(dest, {{9, 9, 9, 9}});
    DDBLTFX fx;
    // Both ends belong to the range, so 2 and 3 are left out. The source has no key of its own
    // here; the override alone supplies it.
    fx.ddckSrcColorkey = DDCOLORKEY{2, 3};  // a range of keys
    ASSERT_EQ(dest->Blt(nullptr, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
    EXPECT_EQ(Pixels(dest), (Rows{{1, 9, 9, 4}}));

    // Without a key set, DDBLT_KEYSRC copies everything.
    SetPixels(dest, {{9, 9, 9, 9}});
    ASSERT_EQ(dest->Blt(nullptr, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Pixels(dest), (Rows{{1, 2, 3, 4}}));

    // A device that ignores keys copies the key too.
    dd_->Release();
    dd_ = nullptr;
    SoftwareDeviceSettings broken;
    broken.ignoreColorKey = true;
    Open(broken);
    IDirectDrawSurface* s2 = Make(4, 1, 16);
    IDirectDrawSurface* d2 = Make(4, 1, 16);
    SetPixels(s2, {{1, K, 3, K}});
    SetPixels(d2, {{9, 9, 9, 9}});
    DDCOLORKEY key{K, K};
    s2->SetColorKey(DDCKEY_SRCBLT, &key);
    ASSERT_EQ(d2->Blt(nullptr, s2, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Pixels(d2), (Rows{{1, K, 3, K}}));
}

// The word-at-a-time loops against a pixel-by-pixel reference, over widths
// that leave every possible tail and at odd offsets.
TEST_F(Blit, FastLoopsMatchAPixelByPixelCopy) {
    Open();
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    for (int bits : {16, 32}) {
        for (int width : {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 100}) {
            // The spare columns leave untouched pixels on both sides of the copied area, where an
            // overrun would show.
            IDirectDrawSurface* src = Make(width + 3, 3, bits);
            IDirectDrawSurface* dest = Make(width + 5, 3, bits);
            Rows s(3, std::vector<DWORD>(static_cast<std::size_t>(width + 3)));
            Rows d(3, std::vector<DWORD>(static_cast<std::size_t>(width + 5)));
            // About one source pixel in four is keyed, so runs of copied and skipped pixels mix
            // within a word. The other values stay below 0xFFFF and fit both depths.
            for (auto& row : s)
                for (DWORD& v : row) v = random() % 4 == 0 ? K : random() % 0xFFFF;
            for (auto& row : d)
                for (DWORD& v : row) v = random() % 0xFFFF;
            SetPixels(src, s);
            SetPixels(dest, d);
            DDCOLORKEY key{K, K};
            src->SetColorKey(DDCKEY_SRCBLT, &key);
            // The source starts at column 1 and the destination at column 3. At 16 bits neither is
            // on a four-byte boundary, unless the row itself starts off one.
            RECT dr{3, 1, 3 + width, 3}, sr{1, 0, 1 + width, 2};
            ASSERT_EQ(dest->Blt(&dr, src, &sr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
            Rows want = d;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    const DWORD v = s[static_cast<std::size_t>(y)][static_cast<std::size_t>(x + 1)];
                    // A random value can also happen to equal K, so the reference tests the value
                    // and not how it was made.
                    if (v != K)
                        want[static_cast<std::size_t>(y + 1)][static_cast<std::size_t>(x + 3)] = v;
                }
            EXPECT_EQ(Pixels(dest), want) << bits << " bits, width " << width;

            // The fill goes to row 0, which the copy left alone, and is checked on top of the
            // copy's result, so damage to the rows below shows too.
            DDBLTFX fx;
            fx.dwFillColor = 0xABCD;
            RECT fr{1, 0, 1 + width, 1};
            ASSERT_EQ(dest->Blt(&fr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
            for (int x = 0; x < width; ++x) want[0][static_cast<std::size_t>(x + 1)] = 0xABCD;
            EXPECT_EQ(Pixels(dest), want) << "fill, " << bits << " bits, width " << width;
        }
    }
}

TEST_F(Blit, OverlappingCopyWithinOneSurfaceKeepsTheSource) {
    Open();
    IDirectDrawSurface* s = Make(4, 3, 16);
    const Rows start = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    struct Case {
        RECT dest, src;
        DWORD fx;
        Rows want;
    };
    // The first two cases move in opposite directions, so one fixed copy order would spoil one of
    // them: copying the first from the top down would end with the row 9, 5, 1, 2. The mirrored
    // case fails in either order when done in place, giving 1, 3, 3, 1 or 1, 2, 2, 1, so the
    // source has to be saved first.
    const Case cases[] = {
        {{1, 1, 4, 3}, {0, 0, 3, 2}, 0, {{1, 2, 3, 4}, {5, 1, 2, 3}, {9, 5, 6, 7}}},
        {{0, 0, 3, 2}, {1, 1, 4, 3}, 0, {{6, 7, 8, 4}, {10, 11, 12, 8}, {9, 10, 11, 12}}},
        {{1, 0, 4, 1},
         {0, 0, 3, 1},
         DDBLTFX_MIRRORLEFTRIGHT,
         {{1, 3, 2, 1}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
    };
    for (const Case& c : cases) {
        // The cases share one surface, and each one alters it.
        SetPixels(s, start);
        RECT d = c.dest, r = c.src;
        DDBLTFX fx;
        fx.dwDDFX = c.fx;
        ASSERT_EQ(s->Blt(&d, s, &r, DDBLT_WAIT | (c.fx ? DDBLT_DDFX : 0), &fx), DD_OK);
        EXPECT_EQ(Pixels(s), c.want);
    }
}

TEST_F(Blit, RefusesBadRectanglesFormatsAndArguments) {
    Open();
    IDirectDrawSurface* a = Make(4, 4, 16);
    IDirectDrawSurface* b = Make(4, 4, 32);
    // The first rectangle is one column too wide for a surface of 4, and the second has its left
    // edge beyond its right.
    RECT outside{2, 2, 5, 4}, inverted{3, 0, 1, 2}, ok{0, 0, 2, 2};
    EXPECT_EQ(a->Blt(&outside, a, &ok, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(&ok, a, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(&inverted, a, &ok, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // A copy does not convert between 16 and 32 bits.
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPIXELFORMAT);
    // With no source, the call needs DDBLT_COLORFILL; and both DDBLT_COLORFILL and DDBLT_DDFX need
    // the effects structure.
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(a->Blt(nullptr, a, nullptr, DDBLT_DDFX, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(Blit, CopiesToThePrimaryAreClippedToTheDesktop) {
    Open();
    IDirectDrawSurface* primary = Make(0, 0, 0, DDSCAPS_PRIMARYSURFACE);
    IDirectDrawSurface* back = Make(4, 1, 16);
    SetPixels(back, {{1, 2, 3, 4}});
    // Two columns hang over the left edge. Clipping must cut the source by the same amount, so
    // desktop column 0 gets source column 2, the value 3. An off-screen surface answers
    // DDERR_INVALIDRECT to such a rectangle.
    RECT d{-2, 0, 2, 1}, s{0, 0, 4, 1};
    ASSERT_EQ(primary->Blt(&d, back, &s, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Get(primary, 0, 0), 3u);
    EXPECT_EQ(Get(primary, 1, 0), 4u);
    // Wholly off the desktop: nothing is left to copy, and that counts as success.
    RECT gone{-9, 0, -5, 1};
    EXPECT_EQ(primary->Blt(&gone, back, &s, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(Blit, LostSurfacesRefuseWorkUntilRestored) {
    Open();
    IDirectDrawSurface* video = Make(8, 8, 16, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
    IDirectDrawSurface* system = Make(8, 8, 16, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    DDBLTFX fx;
    fx.dwFillColor = 0x1234;
    video->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    system->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);

    // Takes surfaces in both kinds of memory, and each stays lost until its own Restore.
    LoseAllSurfaces();
    for (IDirectDrawSurface* s : {video, system}) {
        EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
        DDSURFACEDESC d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
        HDC dc;
        EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
        EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    }
    EXPECT_EQ(system->Blt(nullptr, video, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);

    EXPECT_EQ(video->Restore(), DD_OK);
    EXPECT_EQ(system->Restore(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    // Video memory comes back trashed; system memory keeps its pixels.
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            changed += Get(video, x, y) != 0x1234;
            EXPECT_EQ(Get(system, x, y), 0x1234u);
        }
    // More than half of the 64 pixels must differ, so a few that match the old colour by chance do
    // no harm.
    EXPECT_GT(changed, 32);
}

TEST_F(Blit, StillDrawingIsAnsweredTheGivenNumberOfTimes) {
    SoftwareDeviceSettings s;
    // Each refused call uses up one of these: two refusals, then success.
    s.stillDrawing = 2;
    Open(s);
    IDirectDrawSurface* a = Make(2, 2);
    DDBLTFX fx;
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(StillDrawingLeft(), 1);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    SetStillDrawing(1);
    // DDBLT_WAIT does not wait the state out on this device; the caller still gets the refusal and
    // has to try again.
    EXPECT_EQ(a->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(a->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(Blit, LockGivesThePixelsAndIsExclusive) {
    Open();
    IDirectDrawSurface* s = Make(4, 4, 16);
    DDSURFACEDESC d;
    RECT r{1, 2, 3, 4};
    ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
    ASSERT_NE(d.lpSurface, nullptr);
    // The description keeps the width of the whole surface, although lpSurface points at the
    // rectangle's corner. Element 0 is therefore pixel (1, 2), which is read back below.
    EXPECT_EQ(d.dwWidth, 4u);
    static_cast<std::uint16_t*>(d.lpSurface)[0] = 0x7777;
    // The same thread cannot lock, blit or take a device context meanwhile.
    DDSURFACEDESC again;
    EXPECT_EQ(s->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    DDBLTFX fx;
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    HDC dc;
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
    // Must come before Get, which takes a lock of its own. A second Unlock has nothing to give
    // back.
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(Get(s, 1, 2), 0x7777u);
    RECT bad{0, 0, 5, 1};
    EXPECT_EQ(s->Lock(&bad, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(Blit, DeviceContextDrawsOnThePixels) {
    Open();
    IDirectDrawSurface* s = Make(3, 3, 16);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 2, 1, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
    EXPECT_EQ(s->Unlock(nullptr),
              DDERR_NOTLOCKED);  // a device context is given back with ReleaseDC
    // The address of a local variable stands in for a foreign handle. The refusal must leave the
    // real device context held, so that the next call can return it.
    EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(&dc)), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    // Full red fills the top five bits of a 16-bit pixel.
    EXPECT_EQ(Get(s, 2, 1), 0xF800u);
}

TEST_F(Blit, ColourKeysAreKeptPerSurface) {
    Open();
    IDirectDrawSurface* s = Make(1, 1);
    DDCOLORKEY key;
    // A surface without a key reports failure, not a key of zero.
    EXPECT_NE(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    DDCOLORKEY set{48, 48};
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key, set);
    DDSURFACEDESC d;
    s->GetSurfaceDesc(&d);
    EXPECT_NE(d.dwFlags & DDSD_CKSRCBLT, 0u);
    EXPECT_EQ(d.ddckCKSrcBlt.dwColorSpaceLowValue, 48u);
    // A null key removes the one that was set, so reading it fails again.
    EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_NE(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
}

TEST_F(Blit, ObserverSeesEveryCallWithItsResult) {
    Open();
    IDirectDrawSurface* a = Make(2, 2);
    std::vector<BltCall> calls;
    // The lambda holds a reference to the local vector, so the observer has to be removed before
    // this test returns; TearDown would be too late.
    SetBltObserver([&](const BltCall& c) { calls.push_back(c); });
    RECT r{0, 0, 1, 1}, bad{0, 0, 3, 3};
    DDBLTFX fx;
    fx.dwFillColor = 5;
    a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    // Refused for its rectangle, yet still reported, with the error as its result.
    a->Blt(&bad, a, nullptr, DDBLT_WAIT, nullptr);
    SetBltObserver(nullptr);
    // Made after the observer is removed, so the count below stays at two.
    a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].dest, a);
    EXPECT_TRUE(calls[0].hasDestRect);
    EXPECT_EQ(calls[0].fx.dwFillColor, 5u);
    EXPECT_EQ(calls[0].result, DD_OK);
    EXPECT_EQ(calls[1].src, a);
    EXPECT_EQ(calls[1].result, DDERR_INVALIDRECT);
}

}  // namespace
