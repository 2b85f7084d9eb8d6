/*
 * Gives each test a display, a draw engine and a disk file system, and writes the pictures, films
 * and texts it reads. The constructor installs the three as globals and moves into a folder named
 * after the test; the destructor undoes both. The writers build the bytes in memory and pass them
 * to WriteFile, so relative paths land in that folder. Failures throw, which ends the test at
 * once.
 */
#include "tests/framework/scene/asset_fixtures.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/files/directory_file_system.h"
#include "engine/pictures/picture_context.h"
#include "tests/support/film_frames.h"
#include "tools/movie/av_writer.h"

namespace {

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p(path);
    // A bare file name has no parent, and there is nothing to create for it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is caught here too, since writing to a failed stream leaves
    // it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

AssetTest::AssetTest() {
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("no display");
    void* second = nullptr;
    const HRESULT result = first->QueryInterface(IID_IDirectDraw2, &second);
    // The second interface holds a reference of its own, so the first can go whether or not the
    // query succeeded.
    first->Release();
    if (FAILED(result)) throw std::runtime_error("no IDirectDraw2");
    directDraw_ = static_cast<IDirectDraw2*>(second);
    SetTheDirectDraw(directDraw_);
    engine_.SetSurfaces(nullptr, nullptr, 640, 480);
    engine_.BeginFrame();
    SetTheDrawEngine(&engine_);
    // Tests of one binary may run side by side: each works in a folder of its own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Kept for the destructor, and read before the move, since the new folder is built on it. The
    // test info exists only while a test runs, so the fixture cannot be made outside one.
    home_ = std::filesystem::current_path();
    const std::filesystem::path own = home_ / (std::string(test->test_suite_name()) + "." + test->name());
    // Files left by an earlier run would otherwise turn up in tests that expect them to be
    // missing.
    std::filesystem::remove_all(own);
    std::filesystem::create_directories(own);
    std::filesystem::current_path(own);
    files_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<DirectoryFileSystem>(nullptr), nullptr,
                                                          nullptr);
    SetTheFileSystem(files_.get());
}

AssetTest::~AssetTest() {
    // The globals are cleared before the objects they point to are released.
    SetTheFileSystem(nullptr);
    SetTheDrawEngine(nullptr);
    SetTheDirectDraw(nullptr);
    files_.reset();
    directDraw_->Release();
    std::filesystem::current_path(home_);
}

void AssetTest::WriteBmp(const std::string& path, int width, int height, const RgbFunction& rgb) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3 =
    // 16.
    const uint32_t rowBytes = static_cast<uint32_t>((width * 3 + 3) & ~3);
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> b = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte picture header, so a 4 x 4 picture takes 54 +
    // 48 = 102 bytes.
    Put32(b, 54 + pixelBytes);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    // A positive height means that the bottom row is stored first, so y runs down to 0 and rgb
    // still sees the top row as y = 0.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            // The low byte of 0xRRGGBB is blue, and the format wants blue, green, red.
            b.push_back(static_cast<uint8_t>(c));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) b.push_back(0);
    }
    WriteFile(path, b);
}

void AssetTest::WriteFilm(const std::string& path, int width, int height, int frames) {
    const std::vector<std::vector<uint8_t>> rgb = StepColourFrames(width, height, frames);
    AvMovie movie;
    std::string error;
    if (!EncodeAvVideo(AvCodec::Uncompressed, width, height, rgb, 1, 15, movie, &error)) {
        throw std::runtime_error("encoder: " + error);
    }
    WriteFile(path, WriteAvMovie(movie));
}

void AssetTest::WriteFilm(const std::string& path, int width, int height, int frames,
                          const RgbFunction& rgb, AvCodec codec) {
    std::vector<uint8_t> frame;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            // The encoder's frames are red first, the reverse of the order in WriteBmp.
            frame.push_back(static_cast<uint8_t>(c >> 16));
            frame.push_back(static_cast<uint8_t>(c >> 8));
            frame.push_back(static_cast<uint8_t>(c));
        }
    }
    AvMovie movie;
    std::string error;
    // The same picture is repeated for every frame. The count must not be negative, as the cast
    // would make it huge.
    const std::vector<std::vector<uint8_t>> rgbFrames(static_cast<std::size_t>(frames), frame);
    if (!EncodeAvVideo(codec, width, height, rgbFrames, 1, 15, movie, &error)) {
        throw std::runtime_error("encoder: " + error);
    }
    WriteFile(path, WriteAvMovie(movie));
}

void AssetTest::WriteText(const std::string& path, const std::string& text) {
    // The bytes go out in binary mode, so a "\n" stays a single byte.
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
