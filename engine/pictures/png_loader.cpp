/*
 * Decodes a PNG picture into a DirectDraw surface, either a new one sized from the image or one
 * the caller already has. Both entry points run the decoder's Open and then SetTransforms before
 * anything else, because the image size is known only after them. CopyPngRows then locks the
 * surface, lets the decoder push its rows through a pixel converter, and reports whether nothing
 * was written, decoding broke off or the copy is complete.
 */
#include <algorithm>

#include "engine/files/stream.h"
#include "engine/pictures/image_loader.h"
#include "engine/pictures/picture_surface.h"
#include "engine/pictures/pixel_converter.h"
#include "engine/pictures/png_decoder.h"

namespace {

CopyResult CopyPngRows(Surface& surface, PngDecoder& decoder) {
    DDSURFACEDESC desc;
    if (!GetPictureSurfaceDesc(surface, desc)) return CopyResult::kNotWritten;
    // The source masks describe the decoder's rows: 24 bits a pixel with blue in the lowest byte.
    const PixelConverter* converter =
        FindConverterByMasks(desc.ddpfPixelFormat, 0, 0xFF0000, 0xFF00, 0xFF, 24);
    if (converter == nullptr) return CopyResult::kNotWritten;
    int rows = 0;
    {
        SurfaceWriteLock lock(surface);
        if (!lock) return CopyResult::kNotWritten;
        // The smaller extent wins: a 100 by 80 image on a 64 by 64 surface gives 64 rows of 64
        // pixels, and Finish is then skipped.
        rows = std::min(decoder.Height(), lock.Height());
        SurfaceRowWriter writer{converter, &lock, std::min(decoder.Width(), lock.Width())};
        if (!decoder.ReadRows(rows, SurfaceRowWriter::Write, &writer)) {
            return CopyResult::kDecodeError;
        }
    }
    // What follows the image is read only when the whole image was.
    if (rows == decoder.Height() && !decoder.Finish()) return CopyResult::kDecodeError;
    return CopyResult::kDone;
}

}  // namespace

bool LoadPngSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                    bool wants_colour_key) {
    std::unique_ptr<Stream> stream = OpenPictureFile(name);
    if (stream == nullptr) return false;
    PngDecoder decoder(*stream);
    if (!decoder.Open() || !decoder.SetTransforms()) return false;
    Surface surface;
    if (!CreatePictureSurface(surface, direct_draw, decoder.Width(), decoder.Height(), extra_caps,
                              wants_colour_key)) {
        return false;
    }
    // A failed fill drops the surface it made.
    if (CopyPngRows(surface, decoder) != CopyResult::kDone) return false;
    // The caller's surface is replaced only here, so a failed load leaves it as it was.
    out = surface;
    return true;
}

HRESULT LoadPngInto(Surface& surface, const char* name) {
    std::unique_ptr<Stream> stream = OpenPictureFile(name);
    if (stream == nullptr) return E_FAIL;
    PngDecoder decoder(*stream);
    if (!decoder.Open() || !decoder.SetTransforms()) return E_FAIL;
    switch (CopyPngRows(surface, decoder)) {
        case CopyResult::kDone:
            return DD_OK;
        case CopyResult::kNotWritten:
            return DDERR_SURFACELOST;
        case CopyResult::kDecodeError:
            return E_FAIL;
    }
    return E_FAIL;
}
