/*
 * Owns the off-screen surface that decoded frames are written to. CreateRgbSurface must succeed
 * first; pixels then go in through a GetDC and ReleaseDC pair or a Lock and Unlock pair. Without a
 * surface, those calls return null or do nothing.
 */
#include "engine/video/video_output.h"

#include <cstring>

VideoOutput::VideoOutput(IDirectDraw2* directDraw, bool systemMemory)
    : directDraw_(directDraw), systemMemory_(systemMemory) {
    if (directDraw_) directDraw_->AddRef();
}

VideoOutput::~VideoOutput() {
    // Dropped while the DirectDraw interface that made it is still held.
    surface_.Reset();
    if (directDraw_) directDraw_->Release();
}

// The output parameters are written only on success. A failed creation keeps the earlier surface;
// a failed description leaves none.
bool VideoOutput::CreateRgbSurface(int width, int height, const DibHeader& candidate,
                                   DibHeader* surfaceFormat, int* pitch) {
    if (!directDraw_ || width <= 0 || height <= 0) return false;
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN | (systemMemory_ ? DDSCAPS_SYSTEMMEMORY : 0));
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    IDirectDrawSurface2* made = nullptr;
    if (FAILED(CreateSurface(&made, directDraw_, &desc)) || !made) return false;
    surface_.Reset(made);
    surface_.Fill(0, nullptr);

    DDSURFACEDESC got;
    ClearSurfaceDesc(&got);
    // No pixel format was requested here, so depth, masks and pitch are read back from the real
    // surface.
    if (FAILED(surface_->GetSurfaceDesc(&got))) {
        surface_.Reset();
        return false;
    }
    *surfaceFormat = candidate;
    BITMAPINFOHEADER& h = surfaceFormat->info;
    h.biSize = kDibSurfaceHeaderSize;
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(got.ddpfPixelFormat.dwRGBBitCount);
    // The masks below give the layout: a 5-6-5 surface has F800, 07E0 and 001F in hex.
    h.biCompression = BI_BITFIELDS;
    h.biSizeImage = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    surfaceFormat->colours[0] = got.ddpfPixelFormat.dwRBitMask;
    surfaceFormat->colours[1] = got.ddpfPixelFormat.dwGBitMask;
    surfaceFormat->colours[2] = got.ddpfPixelFormat.dwBBitMask;
    surfaceFormat->colours[3] = 0;
    *pitch = static_cast<int>(got.lPitch);
    return true;
}

HDC VideoOutput::GetDC() {
    HDC dc = nullptr;
    if (!surface_ || FAILED(surface_->GetDC(&dc))) return nullptr;
    return dc;
}

void VideoOutput::ReleaseDC(HDC dc) {
    if (surface_ && dc) surface_.ReleaseDC(dc, true);
}

void* VideoOutput::Lock() {
    if (!surface_) return nullptr;
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    // Waits while the surface is busy instead of failing; write-only memory must not be read back.
    if (FAILED(surface_->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) return nullptr;
    return desc.lpSurface;
}

void VideoOutput::Unlock(void* memory) {
    if (surface_) surface_.Unlock(memory, true);
}
