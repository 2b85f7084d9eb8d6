/*
 * Sends a picture name to the JPEG, PNG or BMP loader that its extension calls for, either to make
 * a new surface or to fill an existing one. Both entry points work alike: a name with a '.' is
 * settled by one loader, and a name without one is completed with each known extension in turn and
 * passed to the same function again. The loaders get their bytes through OpenPictureFile, so files
 * come from the one global file system.
 */
#include "engine/pictures/image_loader.h"

#include <cstring>
#include <string>

#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"

namespace {

enum class PictureKind { kUnknown, kJpeg, kPng, kBmp };

// Folds only `a`, so `b` must already be lower case: "JPG" matches "jpg". The last comparison
// demands that both texts end together, so "jp" does not match "jpg".
bool SameTextIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = *a;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (ca != *b) return false;
    }
    return *a == *b;
}

// b is lower case.
PictureKind KindOfExtension(const char* extension) {
    if (SameTextIgnoringCase(extension, "jpg") || SameTextIgnoringCase(extension, "jpeg")) {
        return PictureKind::kJpeg;
    }
    if (SameTextIgnoringCase(extension, "png")) return PictureKind::kPng;
    if (SameTextIgnoringCase(extension, "bmp") || SameTextIgnoringCase(extension, "dib")) {
        return PictureKind::kBmp;
    }
    return PictureKind::kUnknown;
}

constexpr const char* kExtensions[] = {".jpg", ".jpeg", ".png", ".bmp", ".dib"};

// The names were built in a buffer of this many characters.
constexpr size_t kNameBufferSize = 200;

// The sum stays below 200 to leave room for the closing zero: a name of 195 characters fits with
// ".png" (199) but not with ".jpeg" (200).
bool FitsWithExtension(const char* name, const char* extension) {
    return std::strlen(name) + std::strlen(extension) < kNameBufferSize;
}

}  // namespace

std::unique_ptr<Stream> OpenPictureFile(const char* name) {
    VirtualFileSystem* file_system = TheFileSystem();
    if (file_system == nullptr || name == nullptr) return nullptr;
    return file_system->OpenRead(name, kOpenRead);
}

bool LoadPictureSurface(Surface& out, IDirectDraw2* direct_draw, const char* name, DWORD extra_caps,
                        bool wants_colour_key) {
    if (name == nullptr) return false;
    if (const char* dot = std::strrchr(name, '.')) {
        switch (KindOfExtension(dot + 1)) {
            case PictureKind::kJpeg:
                return LoadJpegSurface(out, direct_draw, name, extra_caps, wants_colour_key);
            case PictureKind::kPng:
                return LoadPngSurface(out, direct_draw, name, extra_caps, wants_colour_key);
            case PictureKind::kBmp:
                return LoadBmpSurface(out, direct_draw, name, extra_caps, wants_colour_key);
            case PictureKind::kUnknown:
                return false;
        }
        return false;
    }
    for (const char* extension : kExtensions) {
        if (!FitsWithExtension(name, extension)) continue;
        const std::string full = std::string(name) + extension;
        // The completed name has a '.', so this call goes to a loader and never comes back to this
        // loop.
        if (LoadPictureSurface(out, direct_draw, full.c_str(), extra_caps, wants_colour_key)) {
            return true;
        }
    }
    return false;
}

HRESULT LoadPictureInto(Surface& surface, const char* name) {
    if (name == nullptr) return E_FAIL;
    if (const char* dot = std::strrchr(name, '.')) {
        switch (KindOfExtension(dot + 1)) {
            case PictureKind::kJpeg:
                return LoadJpegInto(surface, name);
            case PictureKind::kPng:
                return LoadPngInto(surface, name);
            case PictureKind::kBmp:
                return LoadBmpInto(surface, name);
            case PictureKind::kUnknown:
                return E_FAIL;
        }
        return E_FAIL;
    }
    HRESULT result = E_FAIL;
    for (const char* extension : kExtensions) {
        if (!FitsWithExtension(name, extension)) {
            result = E_FAIL;
            continue;
        }
        const std::string full = std::string(name) + extension;
        result = LoadPictureInto(surface, full.c_str());
        // E_FAIL stands for a missing file as well as an undecodable one, so a damaged .jpg still
        // lets the .png be tried. A lost surface ends the search, as another file would not help.
        if (result != E_FAIL) break;
    }
    return result;
}
