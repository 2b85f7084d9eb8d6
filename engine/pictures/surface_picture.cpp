/*
 * Draws and probes pictures that live on a DirectDraw surface, and loads such surfaces from
 * picture files. Drawing only queues a blit of the whole surface on the draw engine, while pixel
 * reads go to the surface at once. A bitmap keeps the path that loaded, because IsReady may have
 * to fill the same surface from that file again after a loss.
 */
#include "engine/pictures/surface_picture.h"

#include "engine/config/asset_paths.h"
#include "engine/pictures/image_loader.h"
#include "engine/pictures/picture_context.h"

void SurfacePicture::Draw(POINT at) {
    DrawEngine* engine = TheDrawEngine();
    Surface* surface = GetSurface();
    // GetSurface may return the address of an empty surface, as BitmapPicture does after a failed
    // load, so both the pointer and what it holds are tested.
    if (!engine || !surface || !*surface) return;
    int width = 0, height = 0;
    GetSize(&width, &height);
    const RECT dest{at.x, at.y, at.x + width, at.y + height};
    const RECT src{0, 0, width, height};
    engine->QueueBlt(dest, colourKey_ != -1 ? DDBLT_KEYSRC : 0, surface, src);
}

COLORREF SurfacePicture::GetPixel(POINT at) { return ReadSurfacePixel(at, *this); }

// The two fixed modes answer without touching the surface. Otherwise the raw pixel is compared
// with the key, with no conversion to a COLORREF; without a surface the raw value counts as 0.
bool SurfacePicture::IsTransparentAt(POINT at) {
    switch (transparency_) {
        case kOpaque: return false;
        case kTransparent: return true;
        default: break;
    }
    if (colourKey_ == -1) return false;
    Surface* surface = GetSurface();
    const DWORD raw = surface ? ReadRawSurfacePixel(*surface, at) : 0;
    return raw == static_cast<DWORD>(colourKey_);
}

void SurfacePicture::Touch() {
    if (Surface* surface = GetSurface()) surface->Touch();
}

bool SurfacePicture::IsReady() {
    Surface* surface = GetSurface();
    return surface && *surface && SUCCEEDED((*surface)->Restore());
}

COLORREF ReadSurfacePixel(POINT at, SurfacePicture& picture) {
    int width = 0, height = 0;
    picture.GetSize(&width, &height);
    if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) return 0;
    Surface* surface = picture.GetSurface();
    if (!surface || !*surface) return 0;
    HDC dc = nullptr;
    if (FAILED((*surface)->GetDC(&dc)) || !dc) return 0;
    const COLORREF colour = ::GetPixel(dc, at.x, at.y);
    // A surface stays locked while its device context is out, so each read that got one must give
    // it back before returning.
    surface->ReleaseDC(dc, false);
    return colour == CLR_INVALID ? 0 : colour;
}

BitmapPicture::BitmapPicture(const char* name, bool systemMemory, int transparency, bool wantsColourKey) {
    SetName(name);
    transparency_ = transparency;
    const DWORD caps = systemMemory ? DDSCAPS_SYSTEMMEMORY : 0;
    path_ = GfxPath(String(name));
    bool loaded = LoadPictureSurface(surface_, TheDirectDraw(), path_.c_str(), caps, wantsColourKey);
    if (!loaded) {
        path_ = GfxLanguagePath(String(name));
        if (!path_.IsEmpty()) {
            loaded = LoadPictureSurface(surface_, TheDirectDraw(), path_.c_str(), caps, wantsColourKey);
        }
    }
    if (!loaded) {
        // A loader may leave a half-made surface behind; a missing picture has none.
        surface_.Reset();
        return;
    }
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    if (SUCCEEDED(surface_->GetSurfaceDesc(&desc))) {
        width_ = static_cast<int>(desc.dwWidth);
        height_ = static_cast<int>(desc.dwHeight);
    }
}

void BitmapPicture::GetSize(int* width, int* height) {
    *width = width_;
    *height = height_;
}

bool BitmapPicture::IsReady() {
    // A picture without a surface has nothing to restore; it draws nothing.
    if (!surface_.IsLost()) return true;
    if (FAILED(surface_->Restore())) return false;
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    surface_->GetSurfaceDesc(&desc);
    // Restoring returns video memory without its old pixels, so the file is decoded again into the
    // same surface.
    if (desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY) return LoadPictureInto(surface_, path_.c_str()) == 0;
    return true;
}
