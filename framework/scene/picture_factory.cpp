/*
 * Builds pictures from names and answers null when the result has no usable surface or movie. The
 * single loaders choose between bitmap and clip and may then set a colour key from a pixel. The
 * frame loaders share one loop: each passes a function that makes the name of frame i and loads
 * it, and the loop collects the results in a list with frame 0 selected.
 */
#include "framework/scene/picture_factory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/scene/blank_picture.h"
#include "framework/scene/blit_fx_picture.h"

namespace {

// Both the pointer and the surface's own test must hold, since a picture object can exist without
// a usable surface.
bool HasSurface(SurfacePicture& picture) {
    Surface* surface = picture.GetSurface();
    return surface && *surface;
}

// The surface is checked before Start, so a clip that did not open is dropped without being
// started.
RefPtr<SurfacePicture> OpenClip(int kind, const char* name, int clipParameter) {
    auto clip = MakeRef<ClockedVideoPicture>(name, true, kind == 2, kind, clipParameter);
    if (!HasSurface(*clip)) return nullptr;
    clip->Start();
    return clip;
}

RefPtr<SurfacePicture> OpenBitmap(int kind, const char* name) {
    RefPtr<BitmapPicture> bitmap = LoadBitmapPicture(name, kind == 2, kind, true);
    return bitmap ? RefPtr<SurfacePicture>(bitmap) : RefPtr<SurfacePicture>();
}

// Frames that did not load keep their place as empty pictures; a list
// without any loaded frame is no list.
template <class Load>
RefPtr<FrameList> LoadFrames(int count, Load load) {
    // The list starts empty and is filled in index order, so entry i is the result of load(i). A
    // count of 0 or less also ends in null, because no frame was loaded.
    RefPtr<FrameList> list = FrameList::FrameListEmpty();
    bool any = false;
    for (int i = 0; i < count; ++i) {
        RefPtr<Picture> frame = load(i);
        if (frame) {
            any = true;
        } else {
            // Add ignores a null picture, which would move the later frames down by one; the blank
            // one holds the number.
            frame = MakeRef<BlankPicture>(SIZE{0, 0}, true);
        }
        list->Add(frame);
    }
    if (!any) return nullptr;
    list->SetIndex(0);
    return list;
}

// Gives the loaders' different pointer types one common type. A lambda that returns from both a
// keyed and an opened load needs it, since its return statements must agree on the type.
template <class T>
RefPtr<Picture> AsPicture(const RefPtr<T>& p) {
    return p ? RefPtr<Picture>(p) : RefPtr<Picture>();
}

}  // namespace

RefPtr<BitmapPicture> LoadBitmapPicture(const char* name, bool systemMemory, int kind, bool loadFlag) {
    if (!name) return nullptr;
    auto picture = MakeRef<BitmapPicture>(name, systemMemory, kind, loadFlag);
    if (!HasSurface(*picture)) return nullptr;
    return picture;
}

RefPtr<BitmapPicture> LoadPicture(const char* name, int kind, bool loadFlag) {
    return LoadBitmapPicture(name, kind == 2, kind, loadFlag);
}

RefPtr<BitmapPicture> LoadKeyedPicture(const char* name, int kind, POINT key) {
    RefPtr<BitmapPicture> picture = LoadPicture(name, kind, true);
    // The key is read from the loaded pixels, so it can only be set after the load succeeded.
    if (picture) SetColorKeyFromPixel(key, *picture);
    return picture;
}

RefPtr<SurfacePicture> OpenPicture(int kind, const char* name, int clipParameter) {
    if (!name) return nullptr;
    const char* dot = std::strrchr(name, '.');
    if (dot) {
        // Only the first letter after the last dot decides: "cursor02.av" opens as a clip,
        // "men.bmp" as a bitmap. A name with an extension is tried as that one sort only.
        if (dot[1] == 'a' || dot[1] == 'A') return OpenClip(kind, name, clipParameter);
        return OpenBitmap(kind, name);
    }
    if (RefPtr<SurfacePicture> bitmap = OpenBitmap(kind, name)) return bitmap;
    return OpenClip(kind, name, clipParameter);
}

RefPtr<SurfacePicture> OpenKeyedPicture(int kind, const char* name, POINT key, int clipParameter) {
    RefPtr<SurfacePicture> picture = OpenPicture(kind, name, clipParameter);
    if (picture) SetColorKeyFromPixel(key, *picture);
    return picture;
}

RefPtr<ClockedVideoPicture> OpenNamedClip(const char* name, bool loop, int kind, POINT key,
                                          int clipParameter) {
    if (!name) return nullptr;
    auto clip = MakeRef<ClockedVideoPicture>(name, loop, kind == 2, kind, clipParameter);
    // Tests the movie rather than the surface, and does so before the decoder is used below.
    if (!clip->Movie()) return nullptr;
    clip->SetName(name);
    // The key pixel is the first frame's: a surface nothing was decoded
    // into yet holds no colour of the clip.
    clip->Decoder().Rewind();
    SetColorKeyFromPixel(key, *clip);
    return clip;
}

// ("men", 3, 2) gives "men03", and (“men”, 123, 2) gives "men123", as the width is a minimum. The
// clamp to 16 keeps the padded number within the buffer.
String NumberedName(const char* name, int number, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", std::clamp(digits, 0, 16), number);
    return ConcatStrings(name, buffer);
}

RefPtr<FrameList> LoadNumberedFrames(const char* name, int first, int count, int digits) {
    return LoadFrames(count, [&](int i) {
        // The temporary name lives until the whole return expression is done, so the pointer stays
        // valid during the load.
        return AsPicture(LoadKeyedPicture(NumberedName(name, first + i, digits).c_str(), 2, POINT{0, 0}));
    });
}

RefPtr<FrameList> LoadNumberedFramesUnkeyed(const char* name, int first, int count, int digits) {
    return LoadFrames(count, [&](int i) {
        return AsPicture(LoadPicture(NumberedName(name, first + i, digits).c_str(), 0));
    });
}

RefPtr<FrameList> LoadSwitchFrames(const char* name, bool keyed) {
    return LoadFrames(2, [&](int i) {
        const String frame = NumberedName(name, i, 2);
        if (keyed) return AsPicture(LoadKeyedPicture(frame.c_str(), 2, POINT{0, 0}));
        return AsPicture(OpenPicture(0, frame.c_str(), kClipReadAheadMs));
    });
}

RefPtr<FrameList> LoadButtonFrames(const char* name, bool keyed, int kind) {
    // Resolved before the lambda captures kind, so the three frames load with the same value.
    if (kind == -1) kind = keyed ? 2 : 0;
    return LoadFrames(3, [&](int i) {
        const String frame = NumberedName(name, i, 2);
        if (keyed) return AsPicture(LoadKeyedPicture(frame.c_str(), kind, POINT{0, 0}));
        return AsPicture(OpenPicture(kind, frame.c_str(), kClipReadAheadMs));
    });
}

RefPtr<FrameList> LoadButtonFramesKeyed(const char* name, POINT key) {
    return LoadFrames(3, [&](int i) {
        return AsPicture(LoadKeyedPicture(NumberedName(name, i, 2).c_str(), 2, key));
    });
}
