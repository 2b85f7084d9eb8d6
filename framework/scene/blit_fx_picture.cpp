/*
 * Queues rectangles of surface pictures with the draw engine and gives a surface the colour key of
 * its picture. The class keeps a source rectangle and maps points into it, while the free
 * functions work on a surface picture directly. Without an engine or a usable surface, drawing
 * does nothing.
 */
#include "framework/scene/blit_fx_picture.h"

#include "engine/pictures/picture_context.h"

BlitFxPicture::BlitFxPicture(RefPtr<SurfacePicture> source, const RECT& rect, DWORD flags,
                             const DDBLTFX* fx)
    : source_(std::move(source)), rect_(rect), flags_(flags) {
    if (fx) fx_ = *fx;
}

void BlitFxPicture::Draw(POINT at) {
    DrawEngine* engine = TheDrawEngine();
    Surface* surface = source_->GetSurface();
    if (!engine || !surface || !*surface) return;
    // The size is that of the source rectangle, so nothing is scaled: (10, 20, 42, 52) drawn at
    // (100, 50) fills (100, 50, 132, 82).
    const RECT dest{at.x, at.y, at.x + rect_.right - rect_.left, at.y + rect_.bottom - rect_.top};
    engine->QueueBltFx(dest, flags_, surface, rect_, fx_);
}

COLORREF BlitFxPicture::GetPixel(POINT at) {
    return source_->GetPixel(POINT{at.x + rect_.left, at.y + rect_.top});
}

bool BlitFxPicture::IsTransparentAt(POINT at) {
    return source_->IsTransparentAt(POINT{at.x + rect_.left, at.y + rect_.top});
}

void BlitFxPicture::GetSize(int* width, int* height) {
    *width = rect_.right - rect_.left;
    *height = rect_.bottom - rect_.top;
}

void SetColorKeyFromPixel(POINT at, SurfacePicture& picture) {
    Surface* surface = picture.GetSurface();
    if (!surface || !*surface) return;
    if (at.x != -1 || at.y != -1) {
        picture.SetColourKey(static_cast<long>(ReadRawSurfacePixel(*surface, at)));
    } else if (picture.ColourKey() == -1) {
        return;
    }
    // The surface needs the key itself, because a DirectDraw blit with DDBLT_KEYSRC takes it from
    // there.
    surface->SetColorKey(static_cast<DWORD>(picture.ColourKey()));
}

void BlitPictureRect(const RECT& rect, SurfacePicture& source, POINT at, DWORD flags,
                     const DDBLTFX* fx) {
    DrawEngine* engine = TheDrawEngine();
    Surface* surface = source.GetSurface();
    if (!engine || !surface || !*surface) return;
    POINT hot{0, 0};
    source.GetHotspot(&hot);
    const LONG x = at.x - hot.x;
    const LONG y = at.y - hot.y;
    const RECT dest{x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
    // -1 stands for no transparent colour. BlitFxPicture::Draw, by contrast, passes its flags on
    // as they are.
    if (source.ColourKey() != -1) flags |= DDBLT_KEYSRC;
    engine->QueueBltFx(dest, flags, surface, rect, fx ? *fx : DDBLTFX{});
}
