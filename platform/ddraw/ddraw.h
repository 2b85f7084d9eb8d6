#pragma once
// Software DirectDraw: one display device whose surfaces are pixel buffers;
// the primary surface is shown in the program's SDL window
// (platform/ddraw/presentation.h). Only what the program uses is declared.

#include <cstdint>

#include "platform/crt/win_types.h"
#include "platform/gdi/gdi.h"

inline constexpr GUID IID_IDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
inline constexpr GUID IID_IDirectDrawSurface2 = {
    0x57805885, 0x6EEC, 0x11CF, {0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27}};

// Results.
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091u);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
// The program retries on this value while the device is busy; a surface
// locked by the calling thread answers it too.
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_SURFACEBUSY = DDERR_WASSTILLDRAWING;

// Driver capabilities.
constexpr DWORD DDCAPS_BLT = 0x40;
constexpr DWORD DDCAPS_BLTSTRETCH = 0x200;
constexpr DWORD DDCAPS_COLORKEY = 0x400000;
constexpr DWORD DDCAPS_BLTCOLORFILL = 0x04000000;
constexpr DWORD DDCKEYCAPS_SRCBLT = 0x200;
constexpr DWORD DDFXCAPS_BLTMIRRORLEFTRIGHT = 0x40;
constexpr DWORD DDFXCAPS_BLTMIRRORUPDOWN = 0x80;
constexpr DWORD DDFXCAPS_BLTSTRETCHX = 0x200000;
constexpr DWORD DDFXCAPS_BLTSTRETCHY = 0x2000000;

// Surface capabilities.
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_OVERLAY = 0x80;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;

// Fields of DDSURFACEDESC that are valid.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_CKSRCBLT = 0x10000;
constexpr DWORD DDSD_REFRESHRATE = 0x40000;

constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

constexpr DWORD DDEDM_REFRESHRATES = 0x1;

// Blt flags and effects.
constexpr DWORD DDBLT_ASYNC = 0x200;
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_DDFX = 0x800;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x10000;
constexpr DWORD DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x2;
constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x4;
constexpr DWORD DDBLTFX_NOTEARING = 0x8;

constexpr DWORD DDCKEY_SRCBLT = 0x8;

constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;

constexpr BOOL DDENUMRET_CANCEL = 0;
constexpr BOOL DDENUMRET_OK = 1;

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue = 0;
    DWORD dwColorSpaceHighValue = 0;
    friend bool operator==(const DDCOLORKEY&, const DDCOLORKEY&) = default;
};

struct DDSCAPS {
    DWORD dwCaps = 0;
};

struct DDPIXELFORMAT {
    DWORD dwSize = 32;
    DWORD dwFlags = 0;
    DWORD dwFourCC = 0;
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
};

// dwSize stays 108 as the program sets it; the record itself holds a pointer.
constexpr DWORD kSurfaceDescSize = 108;
struct DDSURFACEDESC {
    DWORD dwSize = kSurfaceDescSize;
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    LONG lPitch = 0;
    DWORD dwBackBufferCount = 0;
    DWORD dwRefreshRate = 0;
    DWORD dwAlphaBitDepth = 0;
    DWORD dwReserved = 0;
    void* lpSurface = nullptr;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

constexpr DWORD kCapsSize = 380;
struct DDCAPS {
    DWORD dwSize = kCapsSize;
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    DWORD dwCKeyCaps = 0;
    DWORD dwFXCaps = 0;
    DWORD dwFXAlphaCaps = 0;
    DWORD dwPalCaps = 0;
    DWORD dwVidMemTotal = 0;
    DWORD dwVidMemFree = 0;
    DDSCAPS ddsCaps;
};

constexpr DWORD kBltFxSize = 100;
struct DDBLTFX {
    DWORD dwSize = kBltFxSize;
    DWORD dwDDFX = 0;
    DWORD dwROP = 0;
    DWORD dwDDROP = 0;
    DWORD dwFillColor = 0;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
    friend bool operator==(const DDBLTFX&, const DDBLTFX&) = default;
};

class IDirectDrawSurface {
  public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // Copies src (or fills, with DDBLT_COLORFILL) into this surface; null
    // rectangles mean whole surfaces. Sizes that differ stretch. Rectangles
    // must lie inside their surfaces (no clipper): else DDERR_INVALIDRECT.
    virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags,
                        DDBLTFX* fx) = 0;
    virtual HRESULT GetCaps(DDSCAPS* caps) = 0;
    virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
    // GetDC locks the surface until ReleaseDC.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
    virtual HRESULT IsLost() = 0;
    // Locks the whole surface (a rectangle only moves lpSurface to its
    // corner); any thread may lock; DDLOCK_WAIT waits for another thread's lock.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(void* pointer) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;

  protected:
    ~IDirectDrawSurface() = default;
};

class IDirectDrawSurface2 : public IDirectDrawSurface {
  protected:
    ~IDirectDrawSurface2() = default;
};

using LPDDENUMCALLBACKA = BOOL (*)(GUID* guid, LPSTR description, LPSTR driverName, LPVOID context);
using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* desc, LPVOID context);

class IDirectDraw {
  public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) = 0;
    // Every mode, or those matching the filter's width, height and bit count.
    virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, LPVOID context,
                                     LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC* desc) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // A refresh of 0 takes the mode's own rate; an unlisted mode or rate
    // fails with DDERR_INVALIDMODE. Changing the mode loses every surface.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitCount, DWORD refresh,
                                   DWORD flags) = 0;

  protected:
    ~IDirectDraw() = default;
};

class IDirectDraw2 : public IDirectDraw {
  protected:
    ~IDirectDraw2() = default;
};

// guid null: the primary display driver.
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer);
HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context);
