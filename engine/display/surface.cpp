/*
 * Keeps reference-counted DirectDraw surfaces together with a stamp that tells users such as the
 * draw engine when pixels may have changed. Surface::Create picks the memory from the shared
 * display flags, so these must be settled before surfaces are made. The drawing methods renew the
 * stamp, while Unlock and ReleaseDC leave that choice to the caller. Writing through the interface
 * from Get bypasses the stamp, and Touch must then be called.
 */
#include "engine/display/surface.h"

namespace {

std::atomic<SurfaceStamp> stampCounter{0x80000000u};

}  // namespace

// fetch_add returns the old value, so adding 1 gives the stamp just stored. Relaxed order is
// enough, as the atomic step alone keeps concurrent callers from drawing the same number.
SurfaceStamp NewSurfaceStamp() { return stampCounter.fetch_add(1, std::memory_order_relaxed) + 1; }

void ResetSurfaceStamps(SurfaceStamp last) { stampCounter.store(last, std::memory_order_relaxed); }

DisplayFlags& TheDisplayFlags() {
    static DisplayFlags flags;
    return flags;
}

void ClearSurfaceDesc(DDSURFACEDESC* desc) { *desc = DDSURFACEDESC{}; }

void InitSurfaceDesc(DDSURFACEDESC* desc, DWORD caps) {
    ClearSurfaceDesc(desc);
    desc->dwFlags = DDSD_CAPS;
    desc->ddsCaps.dwCaps = caps;
}

HRESULT CreateSurface(IDirectDrawSurface2** out, IDirectDraw2* directDraw, DDSURFACEDESC* desc) {
    *out = nullptr;
    if (!directDraw) return DDERR_INVALIDPARAMS;
    IDirectDrawSurface* first = nullptr;
    HRESULT hr = directDraw->CreateSurface(desc, &first, nullptr);
    if (FAILED(hr)) {
        if (first) first->Release();
        return hr;
    }
    void* second = nullptr;
    hr = first->QueryInterface(IID_IDirectDrawSurface2, &second);
    // The second interface holds its own reference, so the first is released whether or not the
    // query succeeded.
    first->Release();
    if (FAILED(hr)) return hr;
    *out = static_cast<IDirectDrawSurface2*>(second);
    return DD_OK;
}

// Both records share one surface and start with equal stamps, but a later Touch on one does not
// reach the other.
Surface::Surface(const Surface& o) : surface_(o.surface_), stamp_(o.Stamp()) {
    if (surface_) surface_->AddRef();
}

Surface& Surface::operator=(const Surface& o) {
    // Counting the new reference before Reset drops the old one keeps self-assignment from
    // destroying the surface.
    if (o.surface_) o.surface_->AddRef();
    Reset(o.surface_);
    stamp_.store(o.Stamp(), std::memory_order_release);
    return *this;
}

Surface::~Surface() { Reset(); }

// Adopts without AddRef, and leaves the stamp unchanged.
void Surface::Reset(IDirectDrawSurface2* adopt) {
    IDirectDrawSurface2* old = surface_;
    surface_ = adopt;
    if (old) old->Release();
}

HRESULT Surface::Create(DDSURFACEDESC* desc, Surface* out, IDirectDraw2* directDraw,
                        bool wantsColourKey) {
    const DisplayFlags& flags = TheDisplayFlags();
    DDSURFACEDESC d = *desc;
    // With blitting set but colour keying clear, a plain surface keeps the requested memory and a
    // keyed one goes to system memory. Overlays are exempt from the move.
    const bool asAsked = flags.hardwareBlit_ && (!wantsColourKey || flags.hardwareColourKey_);
    // Hardware that cannot blit (or key) from video memory gets the surface in
    // system memory, where the emulation blits it.
    if (!asAsked && !(d.ddsCaps.dwCaps & DDSCAPS_OVERLAY)) {
        d.ddsCaps.dwCaps = (d.ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
        d.dwFlags |= DDSD_CAPS;
    }
    IDirectDrawSurface2* made = nullptr;
    const HRESULT hr = CreateSurface(&made, directDraw, &d);
    // On failure made is null, so out loses its former surface as well.
    out->Reset(made);
    return hr;
}

HRESULT Surface::Fill(DWORD colour, RECT* rect) {
    // The stamp changes even if the fill then fails; that costs a needless repaint at most.
    Touch();
    if (!surface_) return DDERR_GENERIC;
    DDBLTFX fx;
    fx.dwFillColor = colour;
    return surface_->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface2* src, RECT* srcRect, DWORD flags,
                     DDBLTFX* fx) {
    Touch();
    if (!surface_) return DDERR_GENERIC;
    return surface_->Blt(destRect, src, srcRect, flags, fx);
}

HRESULT Surface::Unlock(void* pointer, bool newStamp) {
    // A caller that only read the pixels passes false, so the picture still matches last frame's
    // request.
    if (newStamp) Touch();
    if (!surface_) return DDERR_GENERIC;
    return surface_->Unlock(pointer);
}

HRESULT Surface::ReleaseDC(HDC dc, bool newStamp) {
    if (newStamp) Touch();
    if (!surface_) return DDERR_GENERIC;
    return surface_->ReleaseDC(dc);
}

HRESULT Surface::SetColorKey(DWORD value) {
    Touch();
    if (!surface_) return DDERR_GENERIC;
    DDCOLORKEY key{value, value};
    return surface_->SetColorKey(DDCKEY_SRCBLT, &key);
}

bool Surface::IsLost() const { return surface_ && surface_->IsLost() == DDERR_SURFACELOST; }

DWORD ReadRawSurfacePixel(const Surface& surface, POINT point) {
    IDirectDrawSurface2* s = surface.Get();
    if (!s) return 0;
    DDSURFACEDESC desc;
    if (FAILED(s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return 0;
    DWORD value = 0;
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    if (desc.lpSurface && point.x >= 0 && point.y >= 0 &&
        static_cast<DWORD>(point.x) < desc.dwWidth && static_cast<DWORD>(point.y) < desc.dwHeight &&
        bits >= 1 && bits <= 32) {
        // A 15-bit pixel takes 2 bytes and is masked with 0x7FFF below.
        const DWORD bytes = (bits + 7) / 8;
        const auto* p = static_cast<const std::uint8_t*>(desc.lpSurface) +
                        static_cast<std::ptrdiff_t>(point.y) * desc.lPitch +
                        static_cast<std::ptrdiff_t>(point.x) * bytes;
        // Bytes are joined lowest first: 0x11, 0x22, 0x33 give 0x332211. Reading singly avoids
        // touching memory past a 3-byte pixel.
        for (DWORD i = 0; i < bytes; ++i) value |= DWORD{p[i]} << (8 * i);
        // Shifting a 32-bit value by 32 is undefined, so full-width pixels skip the mask.
        if (bits < 32) value &= (DWORD{1} << bits) - 1;
    }
    s->Unlock(nullptr);
    return value;
}
