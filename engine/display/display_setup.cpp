/*
 * Opens the first display device, makes a primary surface and an off-screen back surface, and
 * records what the hardware can do with them. The results go to out and, once everything has
 * succeeded, to the global display flags and screen packing. ColourKeySelfTest runs after this and
 * can withdraw the colour key flag.
 */
#include "engine/display/display_setup.h"

bool SetUpDisplay(Display& display, HWND window, bool windowed, int width, int height,
                  DrawEngine& drawEngine, ScreenSurfaces& out) {
    if (!display.Open(0)) return false;
    IDirectDraw2* dd = display.Interface();
    if (windowed) {
        dd->SetCooperativeLevel(window, DDSCL_NORMAL);
    } else {
        dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        const int mode = display.ChooseMode(display.OpenDevice(), width, height, 16, 0);
        // When 60 Hz is refused, the rate listed with the mode is tried instead.
        if (FAILED(display.SetMode(mode, 60))) display.SetMode(mode, -1);
        out.screenRect_ = RECT{0, 0, width, height};
    }

    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_PRIMARYSURFACE);
    IDirectDrawSurface2* made = nullptr;
    if (FAILED(CreateSurface(&made, dd, &desc))) return false;
    out.primary_.Reset(made);

    ClearSurfaceDesc(&desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    if (FAILED(CreateSurface(&made, dd, &desc))) return false;
    out.back_.Reset(made);
    out.pageFlipping_ = false;

    const DDCAPS& caps = display.Devices()[static_cast<std::size_t>(display.OpenDevice())].caps_;
    DDSURFACEDESC back;
    out.back_->GetSurfaceDesc(&back);
    // The blitter counts only if the back surface really landed in video memory, so its
    // description is read back after creation.
    out.hardwareBlit_ = (caps.dwCaps & DDCAPS_BLT) && (back.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
    out.hardwareColourKey_ =
        (caps.dwCaps & DDCAPS_COLORKEY) && (caps.dwCKeyCaps & DDCKEYCAPS_SRCBLT);

    drawEngine.SetSurfaces(&out.primary_, &out.back_, width, height);
    drawEngine.InitFrameLists(1);

    DDSURFACEDESC primary;
    out.primary_->GetSurfaceDesc(&primary);
    // The channel layout comes from the primary surface itself, so it also fits a window on a
    // desktop whose depth was not chosen here.
    out.packing_ = PixelPacking::FromMasks(primary.ddpfPixelFormat);

    TheDisplayFlags() = DisplayFlags{out.hardwareBlit_, out.hardwareColourKey_};
    TheScreenPacking() = out.packing_;
    return true;
}

// Draws a keyed 10 by 10 block into the back surface's corner and reads back the top-left pixel;
// the value 48 there turns hardware colour keying off. The flag is held in both screen and the
// global flags, so both are cleared together.
void ColourKeySelfTest(ScreenSurfaces& screen, const Surface& keyed) {
    if (!screen.hardwareColourKey_ || !screen.back_ || !keyed) return;
    RECT corner{0, 0, 10, 10};
    RECT source = corner;
    screen.back_->Blt(&corner, keyed.Get(), &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    if (ReadRawSurfacePixel(screen.back_, POINT{0, 0}) == 48) {
        screen.hardwareColourKey_ = false;
        TheDisplayFlags().hardwareColourKey_ = false;
    }
}
