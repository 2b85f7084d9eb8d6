// Converter 27 against SDL's pixel conversion, and the JPEG and PNG loaders
// (a 640 x 480 picture read into a 5-6-5 surface) against each library
// decoding the same file to rows alone.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t
// clang-format on
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/display/surface.h"
#include "engine/files/file_system.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/image_loader.h"
#include "engine/pictures/pixel_converter.h"
#include "tests/support/bytes_stream.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A photo-like picture: smooth gradients with some noise, B, G, R bytes.
const std::vector<uint8_t>& Picture() {
    // Built once, on first use, from a fixed seed, so each benchmark and each run works on the
    // same picture.
    static const std::vector<uint8_t> picture = [] {
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 3);
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* q = &p[(static_cast<size_t>(y) * kWidth + x) * 3];
                // One noise value of 0 to 23 serves all three channels. At x = 639 the blue
                // gradient is 254, and noise of 23 would make 277, hence the clamp to 255.
                const int noise = static_cast<int>(random() % 24);
                q[0] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + noise, 0, 255));
                q[1] = static_cast<uint8_t>(std::clamp(y * 255 / kHeight + noise, 0, 255));
                // Here the noise is subtracted, so the low end needs the clamp: 0 - 23 at the top
                // left corner becomes 0.
                q[2] = static_cast<uint8_t>(
                    std::clamp((x + y) * 255 / (kWidth + kHeight) - noise, 0, 255));
            }
        }
        return p;
    }();
    return picture;
}

// Swaps blue and red, since both encoders below are told their rows are R, G, B while Picture()
// holds B, G, R.
std::vector<uint8_t> RgbRow(int y) {
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 3);
    const uint8_t* bgr = &Picture()[static_cast<size_t>(y) * kWidth * 3];
    for (int x = 0; x < kWidth; ++x) {
        row[3 * x] = bgr[3 * x + 2];
        row[3 * x + 1] = bgr[3 * x + 1];
        row[3 * x + 2] = bgr[3 * x];
    }
    return row;
}

const std::vector<uint8_t>& JpegFile() {
    static const std::vector<uint8_t> file = [] {
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        // Set before jpeg_create_compress, which already reports its errors through it. The
        // standard handler ends the program on a fatal error, so the calls below are not checked
        // one by one.
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer the library allocates one and enlarges it as needed, updating buffer
        // and size; freeing it is left to the caller.
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Depends on in_color_space, so that has to be set before it, and resets the quality, so
        // jpeg_set_quality comes after.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 85, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            std::vector<uint8_t> row = RgbRow(static_cast<int>(cinfo.next_scanline));
            JSAMPROW p = row.data();
            jpeg_write_scanlines(&cinfo, &p, 1);
        }
        // Writes out what is still held back; only then are buffer and size final and ready to
        // copy.
        jpeg_finish_compress(&cinfo);
        std::vector<uint8_t> out(buffer, buffer + size);
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return out;
    }();
    return file;
}

void AppendPng(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed because a null flush function makes libpng use its own, which would treat the vector as a
// FILE.
void NoFlush(png_structp) {}

const std::vector<uint8_t>& PngFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here with a nonzero result. Without a file there
        // is nothing to measure, so the program stops.
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_write_fn(png, &out, AppendPng, NoFlush);
        // Not interlaced, so writing and reading each take a single pass over the rows.
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kHeight; ++y) {
            std::vector<uint8_t> row = RgbRow(y);
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}


// "BENCH.JPG" and "BENCH.PNG" in memory.
class BenchFiles : public FileSystem {
  public:
    std::unique_ptr<Stream> Open(const char* path, int) override {
        // The length tests keep path + n - 3 from pointing before the string. Matching is
        // case-sensitive, so names must arrive in upper case although the benchmarks ask for
        // bench.jpg and bench.png.
        const size_t n = std::strlen(path);
        if (n >= 3 && std::strcmp(path + n - 3, "JPG") == 0)
            return std::make_unique<BytesStream>(JpegFile());
        if (n >= 3 && std::strcmp(path + n - 3, "PNG") == 0)
            return std::make_unique<BytesStream>(PngFile());
        return nullptr;
    }
    std::string CurrentDirectory() override { return "C:\\BENCH\\"; }
    bool IsDirectory(const char*) override { return true; }
};

class LoaderSetup {
  public:
    LoaderSetup() {
        vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<BenchFiles>(), nullptr,
                                                            nullptr);
        SetTheFileSystem(vfs_.get());
        IDirectDraw* first = nullptr;
        if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("display");
        void* second = nullptr;
        first->QueryInterface(IID_IDirectDraw2, &second);
        // The queried interface holds a reference of its own, so the first can be released.
        first->Release();
        direct_draw_ = static_cast<IDirectDraw2*>(second);
    }
    ~LoaderSetup() {
        // Clears the global pointer first: vfs_ is destroyed after this body, and the pointer must
        // not outlive it.
        SetTheFileSystem(nullptr);
        direct_draw_->Release();
    }
    // The 5-6-5 surface a picture is read into; the loaders' own work is
    // measured, not the display's allocation of a new surface.
    Surface MakeSurface() const {
        DDSURFACEDESC desc;
        InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = kWidth;
        desc.dwHeight = kHeight;
        Surface surface;
        if (FAILED(Surface::Create(&desc, &surface, direct_draw_, false)))
            throw std::runtime_error("surface");
        return surface;
    }

  private:
    std::unique_ptr<VirtualFileSystem> vfs_;
    IDirectDraw2* direct_draw_ = nullptr;
};

void BM_Convert888To565(benchmark::State& state) {
    const std::vector<uint8_t>& source = Picture();
    std::vector<uint16_t> destination(static_cast<size_t>(kWidth) * kHeight);
    // Counted from zero, so index 26 is converter 27.
    const RowConverterChoice choice{ThePixelConverterTable().At(26), false};
    const DibHeader header;
    for (auto _ : state) {
        // Pitches are in bytes: 1280 for two-byte and 1920 for three-byte pixels. 1920 divides by
        // 4, so bitmap rows of this width need no padding.
        CopyRows(kHeight, destination.data(), kWidth * 2, source.data(), kWidth * 3, kWidth, header,
                 choice);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert888To565);

void BM_Convert888To565_SDL(benchmark::State& state) {
    const std::vector<uint8_t>& source = Picture();
    std::vector<uint16_t> destination(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        // SDL names this format by byte order in memory, so BGR24 matches the B, G, R bytes of
        // Picture().
        SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_BGR24, source.data(), kWidth * 3,
                          SDL_PIXELFORMAT_RGB565, destination.data(), kWidth * 2);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert888To565_SDL);

void BM_LoadJpeg(benchmark::State& state) {
    LoaderSetup setup;
    // Declared after setup and so destroyed before it, while the DirectDraw interface is still
    // held. Every round overwrites this one surface.
    Surface surface = setup.MakeSurface();
    for (auto _ : state) {
        if (LoadPictureInto(surface, "bench.jpg") != DD_OK) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(surface.Get());
    }
}
BENCHMARK(BM_LoadJpeg);

void BM_LoadJpeg_Libjpeg(benchmark::State& state) {
    const std::vector<uint8_t>& file = JpegFile();
    // One row buffer is reused for the whole picture: rows are decoded and dropped, with no
    // conversion to 5-6-5 and no surface.
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 3);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        // Reads straight from file, which has to stay alive until decoding ends.
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW p = row.data();
            jpeg_read_scanlines(&cinfo, &p, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_LoadJpeg_Libjpeg);

void BM_LoadPng(benchmark::State& state) {
    LoaderSetup setup;
    Surface surface = setup.MakeSurface();
    for (auto _ : state) {
        if (LoadPictureInto(surface, "bench.png") != DD_OK) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(surface.Get());
    }
}
BENCHMARK(BM_LoadPng);

struct PngMemory {
    const std::vector<uint8_t>* data;
    // Bytes already handed out; never more than data->size(), so the subtraction in ReadPngMemory
    // cannot wrap.
    size_t position;
};

void ReadPngMemory(png_structp png, png_bytep out, size_t length) {
    auto* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
    // png_error does not return; it jumps to the setjmp point, so a request past the end never
    // reaches the copy.
    if (memory->data->size() - memory->position < length) png_error(png, "short");
    std::memcpy(out, memory->data->data() + memory->position, length);
    memory->position += length;
}

void BM_LoadPng_Libpng(benchmark::State& state) {
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 3);
    for (auto _ : state) {
        // A fresh position makes each round decode the file from its first byte.
        PngMemory memory{&PngFile(), 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_read_fn(png, &memory, ReadPngMemory);
        png_read_info(png, info);
        for (int y = 0; y < kHeight; ++y) png_read_row(png, row.data(), nullptr);
        // Reads the chunks that follow the pixel data, up to the end marker of the file.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_LoadPng_Libpng);

}  // namespace

BENCHMARK_MAIN();
