#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/display/surface.h"
#include "engine/pictures/dib_header.h"
#include "engine/pictures/pixel_converter.h"

// A new off-screen surface of the picture's size in the display's format,
// with the caller's extra caps; when that fails, once more in system memory.
bool CreatePictureSurface(Surface& out, IDirectDraw2* direct_draw, int width, int height,
                          DWORD extra_caps, bool wants_colour_key);

// The description of a surface (false for an empty one or when it fails).
bool GetPictureSurfaceDesc(const Surface& surface, DDSURFACEDESC& desc);

// The whole surface locked for writing. A lost surface is restored and the
// lock tried again while the restore succeeds (a bounded number of times).
// Unlocks with a new content stamp when it goes.
class SurfaceWriteLock {
  public:
    explicit SurfaceWriteLock(Surface& surface);
    ~SurfaceWriteLock();
    SurfaceWriteLock(const SurfaceWriteLock&) = delete;
    SurfaceWriteLock& operator=(const SurfaceWriteLock&) = delete;

    explicit operator bool() const { return locked_; }
    uint8_t* Row(int y) const {
        return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<std::ptrdiff_t>(y) * Pitch();
    }
    int Pitch() const { return desc_.lPitch; }
    int Width() const { return static_cast<int>(desc_.dwWidth); }
    int Height() const { return static_cast<int>(desc_.dwHeight); }

  private:
    Surface& surface_;
    DDSURFACEDESC desc_{};
    bool locked_ = false;
};

// The 108-byte header with masks that describes a surface of the given
// image size to the converters: top-down, the surface's bit count.
DibHeader SurfaceDibHeader(const DDPIXELFORMAT& format, int width, int height);

// How filling a surface from a decoder ended.
enum class CopyResult { kDone, kNotWritten, kDecodeError };

// Puts decoded 24-bit rows into a locked surface through a mask converter,
// clipped to `pixels` per row; Write is a decoder's row sink.
struct SurfaceRowWriter {
    const PixelConverter* converter;
    SurfaceWriteLock* lock;
    int pixels;

    static void Write(void* writer, int y, const uint8_t* row);
};
