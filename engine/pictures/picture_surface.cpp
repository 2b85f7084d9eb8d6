/*
 * Makes the DirectDraw surfaces that pictures are decoded into and gives access to their memory. A
 * surface's format can be turned into a DIB header, by which a converter is chosen, and decoded
 * rows then go through SurfaceRowWriter into memory held by a SurfaceWriteLock. The lock must
 * outlive the writing, as its row pointers are valid only while it is held.
 */
#include "engine/pictures/picture_surface.h"

namespace {

// A device that keeps losing the surface right after a good restore must not
// hold the loader forever.
constexpr int kMaxRestores = 16;

}  // namespace

bool CreatePictureSurface(Surface& out, IDirectDraw2* direct_draw, int width, int height,
                          DWORD extra_caps, bool wants_colour_key) {
    if (direct_draw == nullptr) return false;
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN | extra_caps);
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    if (SUCCEEDED(Surface::Create(&desc, &out, direct_draw, wants_colour_key))) return true;
    // The video and system memory caps exclude each other, so the first goes before the second is
    // set.
    desc.ddsCaps.dwCaps = (desc.ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
    if (SUCCEEDED(Surface::Create(&desc, &out, direct_draw, wants_colour_key))) return true;
    out.Reset();
    return false;
}

bool GetPictureSurfaceDesc(const Surface& surface, DDSURFACEDESC& desc) {
    if (!surface) return false;
    ClearSurfaceDesc(&desc);
    return SUCCEEDED(surface->GetSurfaceDesc(&desc));
}

SurfaceWriteLock::SurfaceWriteLock(Surface& surface) : surface_(surface) {
    if (!surface_) return;
    for (int attempt = 0;; ++attempt) {
        ClearSurfaceDesc(&desc_);
        const HRESULT result = surface_->Lock(nullptr, &desc_, DDLOCK_WAIT, nullptr);
        if (SUCCEEDED(result)) break;
        // With kMaxRestores at 16 there are at most 17 locks and 16 restores; an error other than
        // a lost surface ends the loop at once.
        if (result != DDERR_SURFACELOST || attempt == kMaxRestores || FAILED(surface_->Restore())) {
            return;
        }
    }
    locked_ = true;
    if (desc_.lpSurface == nullptr) {
        surface_.Unlock(nullptr, false);
        locked_ = false;
    }
}

SurfaceWriteLock::~SurfaceWriteLock() {
    if (locked_) surface_.Unlock(desc_.lpSurface, true);
}

DibHeader SurfaceDibHeader(const DDPIXELFORMAT& format, int width, int height) {
    DibHeader header;
    const int bits = static_cast<int>(format.dwRGBBitCount);
    header.info.biSize = kDibSurfaceHeaderSize;
    header.info.biWidth = width;
    // A negative height marks the image as top-down.
    header.info.biHeight = -height;
    header.info.biPlanes = 1;
    header.info.biBitCount = static_cast<WORD>(bits);
    header.info.biCompression = bits == 24 ? BI_RGB : BI_BITFIELDS;
    // Rows round up to four bytes in 64-bit arithmetic: width 3 at 24 bits gives 9 bytes, padded
    // to 12.
    header.info.biSizeImage =
        static_cast<DWORD>(((static_cast<int64_t>(width) * (bits / 8) + 3) & ~int64_t{3}) * height);
    header.colours[0] = format.dwRBitMask;
    header.colours[1] = format.dwGBitMask;
    header.colours[2] = format.dwBBitMask;
    header.colours[3] = format.dwRGBAlphaBitMask;
    return header;
}

// Neither y nor pixels is checked against the surface, so the caller keeps both in range.
void SurfaceRowWriter::Write(void* writer, int y, const uint8_t* row) {
    const SurfaceRowWriter& w = *static_cast<SurfaceRowWriter*>(writer);
    w.converter->ConvertRow(w.lock->Row(y), row, w.pixels);
}
