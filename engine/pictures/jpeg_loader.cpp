#include <algorithm>

#include "engine/files/stream.h"
#include "engine/pictures/image_loader.h"
#include "engine/pictures/jpeg_decoder.h"
#include "engine/pictures/picture_surface.h"
#include "engine/pictures/pixel_converter.h"

namespace {

// Rows in B, G, R order through the 24-bit converter of the surface's format;
// without one nothing is copied and the fill still counts as done.
CopyResult CopyJpegRows(Surface& surface, JpegDecoder& decoder) {
    DDSURFACEDESC desc;
    if (!GetPictureSurfaceDesc(surface, desc)) return CopyResult::kNotWritten;
    // A 5-6-5 surface as wide as the picture takes the library's rows as they
    // come, already in its format.
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (PixelFormatMatches(format, kLayout565) &&
        static_cast<int>(desc.dwWidth) >= decoder.Width() && JpegDecoder::Gives565()) {
        if (!decoder.StartDecompress565()) return CopyResult::kDecodeError;
        SurfaceWriteLock lock(surface);
        if (!lock) return CopyResult::kNotWritten;
        if (!decoder.ReadRowsInto(std::min(decoder.Height(), lock.Height()), lock.Row(0),
                                  lock.Pitch()))
            return CopyResult::kDecodeError;
        return CopyResult::kDone;
    }
    if (!decoder.StartDecompress()) return CopyResult::kDecodeError;
    const PixelConverter* converter =
        FindConverterByMasks(desc.ddpfPixelFormat, 0, 0xFF0000, 0xFF00, 0xFF, 24);
    if (converter == nullptr) return CopyResult::kDone;
    SurfaceWriteLock lock(surface);
    if (!lock) return CopyResult::kNotWritten;
    SurfaceRowWriter writer{converter, &lock, std::min(decoder.Width(), lock.Width())};
    if (!decoder.ReadRows(std::min(decoder.Height(), lock.Height()), SurfaceRowWriter::Write,
                          &writer)) {
        return CopyResult::kDecodeError;
    }
    return CopyResult::kDone;
}

}  // namespace

bool LoadJpegSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                     bool wants_colour_key) {
    std::unique_ptr<Stream> stream = OpenPictureFile(name);
    if (stream == nullptr) return false;
    JpegDecoder decoder(*stream);
    if (!decoder.ReadHeader()) return false;
    Surface surface;
    if (!CreatePictureSurface(surface, direct_draw, decoder.Width(), decoder.Height(), extra_caps,
                              wants_colour_key)) {
        return false;
    }
    // A surface that cannot be written still counts; a decoding error does not.
    if (CopyJpegRows(surface, decoder) == CopyResult::kDecodeError) return false;
    out = surface;
    return true;
}

HRESULT LoadJpegInto(Surface& surface, const char* name) {
    std::unique_ptr<Stream> stream = OpenPictureFile(name);
    if (stream == nullptr) return E_FAIL;
    JpegDecoder decoder(*stream);
    if (!decoder.ReadHeader()) return E_FAIL;
    switch (CopyJpegRows(surface, decoder)) {
        case CopyResult::kDone:
            return DD_OK;
        case CopyResult::kNotWritten:
            return DDERR_SURFACELOST;
        case CopyResult::kDecodeError:
            return E_FAIL;
    }
    return E_FAIL;
}
