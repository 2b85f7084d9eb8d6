#pragma once
// Fixtures for the picture tests: files kept in memory behind the program's
// file system, writers of small BMP, PNG and JPEG files, and a software
// display whose surfaces are read back as 5-6-5 pixels.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/surface.h"
#include "engine/files/file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/pixel_converter.h"

using Bytes = std::vector<uint8_t>;

// Files in memory at their whole paths below C:\PICTURES (upper case), so a
// file looked up in the wrong folder is not found. Streams may hand out at
// most max_read bytes per Read, to catch readers that expect whole reads.
class MemoryFileSystem : public FileSystem {
  public:
    void Put(const std::string& name, Bytes data);
    std::unique_ptr<Stream> Open(const char* path, int flags) override;
    std::string CurrentDirectory() override { return "C:\\PICTURES\\"; }
    bool IsDirectory(const char* path) override;

    // Paths passed to Open, as the mount saw them, below C:\PICTURES.
    std::vector<std::string> opened;
    uint32_t max_read = 0xFFFFFFFF;

  private:
    std::map<std::string, Bytes> files_;
};

// A virtual file system over one MemoryFileSystem, installed as
// TheFileSystem for the fixture's lifetime.
class PictureFiles {
  public:
    PictureFiles();
    ~PictureFiles();
    void Put(const std::string& name, Bytes data) { memory_->Put(name, std::move(data)); }
    MemoryFileSystem& Memory() { return *memory_; }

  private:
    MemoryFileSystem* memory_;
    std::unique_ptr<VirtualFileSystem> vfs_;
};

// The software DirectDraw device, opened for the fixture's lifetime.
class SoftwareDisplay {
  public:
    SoftwareDisplay();
    ~SoftwareDisplay();
    IDirectDraw2* Get() const { return direct_draw_; }
    // An off-screen surface of the display's format.
    Surface MakeSurface(int width, int height) const;

  private:
    IDirectDraw2* direct_draw_ = nullptr;
};

struct SurfacePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // raw values, row by row
    bool operator==(const SurfacePixels&) const = default;
};
SurfacePixels ReadSurface(const Surface& surface);

// 0xRRGGBB colours.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
RgbImage MakeImage(int width, int height, const std::function<uint32_t(int x, int y)>& colour);
// A varied true-colour test pattern.
RgbImage PatternImage(int width, int height);
// The 5-6-5 image that the 888 -> 565 rule (each channel's top bits) makes.
SurfacePixels To565(const RgbImage& image);

// The conversion rule worked bit by bit: each destination bit takes the
// source bit as far below the top of the source channel as it lies below the
// top of its own channel (zero below bit 0); alpha comes from the source's
// red when the source has none.
uint32_t ReferenceConvert(uint32_t value, const PixelLayout& source,
                          const PixelLayout& destination);
DDPIXELFORMAT FormatOf(const PixelLayout& layout);

// BMP files. Raw values: palette indexes up to 8 bits, the stored 16- or
// 32-bit value, 0xRRGGBB at 24 bits. RLE compressions encode the indexes
// with runs and literal groups.
struct BmpSpec {
    int width = 0;
    int height = 0;
    int bits = 24;
    uint32_t compression = 0;
    uint32_t clr_used = 0;
    bool top_down = false;
    uint32_t header_size = 40;
    uint32_t masks[4] = {};         // BI_BITFIELDS: red, green, blue, alpha
    std::vector<uint32_t> palette;  // 0xRRGGBB
};
Bytes WriteBmp(const BmpSpec& fixture, const std::function<uint32_t(int x, int y)>& raw);

// PNG files from rows of samples as the file stores them (packed for depths
// below 8, big-endian for 16).
struct PngSpec {
    int width = 0;
    int height = 0;
    int colour_type = 2;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<uint8_t> trns;      // palette alphas
    int trns_grey = -1;             // grey transparent value
};
Bytes WritePng(const PngSpec& fixture, const std::vector<Bytes>& rows);

// JPEG files of 3-component RGB or 1-component grey samples; colour is kept
// at half resolution unless full_colour asks for every sample at quality 100.
Bytes WriteJpeg(int width, int height, int components, bool progressive,
                const std::vector<uint8_t>& samples, bool full_colour = false);
// The library's own decoding to 0xRRGGBB (grey replicated).
RgbImage DecodeJpegReference(const Bytes& file);
