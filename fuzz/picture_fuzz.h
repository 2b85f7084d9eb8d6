#pragma once
// What the picture fuzzers share: one file in memory behind the program's
// file system, the software display, and a small surface to read into.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/display/surface.h"
#include "engine/files/file_system.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/image_loader.h"
#include "tests/support/bytes_stream.h"


// Every name opens the current input.
class FuzzFileSystem : public FileSystem {
  public:
    std::unique_ptr<Stream> Open(const char*, int) override {
        return std::make_unique<BytesStream>(input);
    }
    std::string CurrentDirectory() override { return "C:\\FUZZ\\"; }
    bool IsDirectory(const char*) override { return true; }
    std::vector<uint8_t> input;
};

class PictureFuzzSetup {
  public:
    PictureFuzzSetup() {
        auto files = std::make_unique<FuzzFileSystem>();
        files_ = files.get();
        vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::move(files), nullptr, nullptr);
        SetTheFileSystem(vfs_.get());
        IDirectDraw* first = nullptr;
        DirectDrawCreate(nullptr, &first, nullptr);
        void* second = nullptr;
        first->QueryInterface(IID_IDirectDraw2, &second);
        first->Release();
        direct_draw_ = static_cast<IDirectDraw2*>(second);
        DDSURFACEDESC desc;
        InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 64;
        desc.dwHeight = 48;
        Surface::Create(&desc, &surface_, direct_draw_, false);
    }

    // Reads the input into the small surface, and into a new surface when the
    // picture says it is small (a big one only costs time, not coverage).
    void Run(const uint8_t* data, size_t size, const char* name, bool small_picture) {
        files_->input.assign(data, data + size);
        LoadPictureInto(surface_, name);
        if (small_picture) {
            Surface made;
            LoadPictureSurface(made, direct_draw_, name, 0, true);
        }
    }

  private:
    FuzzFileSystem* files_;
    std::unique_ptr<VirtualFileSystem> vfs_;
    IDirectDraw2* direct_draw_ = nullptr;
    Surface surface_;
};

inline uint32_t FuzzLittle32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t FuzzBig32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
