#pragma once
// Pictures drawn from a DirectDraw surface, and bitmaps loaded from picture
// files.

#include "engine/config/strings.h"
#include "engine/display/surface.h"
#include "engine/pictures/picture.h"

class SurfacePicture : public Picture {
public:
    enum Transparency { kOpaque = 0, kTransparent = 1, kKeyed = 2 };

    // The whole surface, keyed when a colour key is set.
    void Draw(POINT at) override;
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    bool IsReady() override;

    virtual Surface* GetSurface() = 0;

    // The raw value that is transparent, or -1 for none.
    long ColourKey() const { return colourKey_; }
    void SetColourKey(long key) { colourKey_ = key; }
    int TransparencyMode() const { return transparency_; }
    void SetTransparencyMode(int mode) { transparency_ = mode; }

protected:
    long colourKey_ = -1;
    int transparency_ = kOpaque;
};

class BitmapPicture : public SurfacePicture {
public:
    // Loads the picture from its module path, else from its language path;
    // when neither loads, the picture has no surface and a size of (0, 0).
    BitmapPicture(const char* name, bool systemMemory, int transparency, bool wantsColourKey);

    void GetSize(int* width, int* height) override;
    Surface* GetSurface() override { return &surface_; }
    // A lost surface is restored; one in video memory is loaded again.
    bool IsReady() override;

    const String& Path() const { return path_; }

private:
    String path_;
    Surface surface_;
    int width_ = 0;
    int height_ = 0;
};

// The colour of a picture's pixel through a device context on its surface;
// 0 outside the picture or without a device context.
COLORREF ReadSurfacePixel(POINT at, SurfacePicture& picture);
