#pragma once
// A rectangle of a surface picture blitted with DirectDraw flags and
// effects, and the helpers for keyed surface pictures.

#include "engine/pictures/surface_picture.h"
#include "platform/ddraw/ddraw.h"

class BlitFxPicture : public Picture {
public:
    // fx null: an empty effects record.
    BlitFxPicture(RefPtr<SurfacePicture> source, const RECT& rect, DWORD flags, const DDBLTFX* fx);

    void Draw(POINT at) override;
    // The source's at the point plus the rectangle's origin.
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override { source_->Touch(); }
    // The rectangle's size.
    void GetSize(int* width, int* height) override;
    bool IsReady() override { return source_->IsReady(); }

    DWORD Flags() const { return flags_; }
    void SetFlags(DWORD flags) { flags_ = flags; }
    DDBLTFX& Fx() { return fx_; }

private:
    RefPtr<SurfacePicture> source_;
    RECT rect_;
    DWORD flags_;
    DDBLTFX fx_;
};

// With a point other than (-1, -1) the picture's transparent colour becomes
// the raw pixel of its surface there; with (-1, -1) the stored colour is
// used again. Then the surface's source colour key is set to it. A picture
// without a surface, or without a stored colour at (-1, -1), is left alone.
void SetColorKeyFromPixel(POINT at, SurfacePicture& picture);

// Queues the source rectangle of the picture's surface at the point minus
// the picture's hotspot, keyed when the picture has a transparent colour.
void BlitPictureRect(const RECT& rect, SurfacePicture& source, POINT at, DWORD flags,
                     const DDBLTFX* fx);
