#pragma once
// The Surface record (a DirectDraw surface plus a content stamp), surface
// creation with the memory rule, and raw pixel reads.

#include <atomic>
#include <cstdint>

#include "platform/ddraw/ddraw.h"

// Content stamps come from one counter shared by the main thread and the
// video threads; it wraps. The first stamp after start is 0x80000001.
using SurfaceStamp = std::uint32_t;
SurfaceStamp NewSurfaceStamp();
// Makes the next stamp last + 1 (tests start from a known value).
void ResetSurfaceStamps(SurfaceStamp last = 0x80000000u);

// The two capability flags of the display set-up; Surface::Create reads them.
struct DisplayFlags {
    bool hardwareBlit_ = false;
    bool hardwareColourKey_ = false;
};
DisplayFlags& TheDisplayFlags();

// Zeroes a description and sets dwSize; InitSurfaceDesc adds DDSD_CAPS and caps.
void ClearSurfaceDesc(DDSURFACEDESC* desc);
void InitSurfaceDesc(DDSURFACEDESC* desc, DWORD caps);

// IDirectDraw2::CreateSurface, then the IDirectDrawSurface2 interface into
// out (null on failure); the first failing call's result, else 0.
HRESULT CreateSurface(IDirectDrawSurface2** out, IDirectDraw2* directDraw, DDSURFACEDESC* desc);

// Holds one reference on its interface: copies count it again.
class Surface {
  public:
    Surface() = default;
    // Takes over one reference.
    explicit Surface(IDirectDrawSurface2* adopt) : surface_(adopt) {}
    Surface(const Surface& o);
    Surface& operator=(const Surface& o);
    ~Surface();

    // Decides the memory (see TheDisplayFlags), then CreateSurface. The stamp
    // is left alone.
    static HRESULT Create(DDSURFACEDESC* desc, Surface* out, IDirectDraw2* directDraw,
                          bool wantsColourKey);

    IDirectDrawSurface2* Get() const { return surface_; }
    IDirectDrawSurface2* operator->() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }
    // Releases the held interface and takes over adopt's reference.
    void Reset(IDirectDrawSurface2* adopt = nullptr);

    SurfaceStamp Stamp() const { return stamp_.load(std::memory_order_acquire); }
    // A new stamp: the pixels changed.
    void Touch() { stamp_.store(NewSurfaceStamp(), std::memory_order_release); }

    // Colour fill (raw value) of the rectangle or the whole surface.
    HRESULT Fill(DWORD colour, RECT* rect);
    HRESULT Blt(RECT* destRect, IDirectDrawSurface2* src, RECT* srcRect, DWORD flags, DDBLTFX* fx);
    HRESULT Unlock(void* pointer, bool newStamp);
    HRESULT ReleaseDC(HDC dc, bool newStamp);
    // Source colour key, low = high = the raw value.
    HRESULT SetColorKey(DWORD value);
    bool IsLost() const;

  private:
    IDirectDrawSurface2* surface_ = nullptr;
    std::atomic<SurfaceStamp> stamp_{0};
};

// The raw value of the pixel at the point, read with exactly the pixel's
// size; 0 when the point lies outside, the surface cannot be locked or
// yields no memory. No stamp is taken.
DWORD ReadRawSurfacePixel(const Surface& surface, POINT point);
