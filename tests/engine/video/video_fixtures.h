#pragma once
// Films written by the ".av" writer into the test's folder, a software
// display and the program's file system over that folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/draw_engine.h"
#include "engine/display/surface.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/picture_context.h"
#include "tools/movie/av_writer.h"

struct FilmSpec {
    AvCodec codec = AvCodec::Uncompressed;
    int width = 32;
    int height = 24;
    int frames = 6;
    int streams = 0;
    uint32_t samplesPerFrame = 0;  // 16-bit mono at 22050 Hz
    uint32_t rate = 15;
};

// Top-down RGB (red first) of frame i: smooth ramps, a colour per frame
// (distinct for up to 32 frames).
std::vector<uint8_t> FilmFrameRgb(const FilmSpec& spec, int frame);
// The bytes of sample k of frame i of a stream, little-endian 16 bits.
int16_t FilmSample(int stream, int frame, uint32_t k);
// All samples of a stream, as bytes.
std::vector<uint8_t> FilmAudioBytes(const FilmSpec& spec, int stream);
AvMovie MakeFilm(const FilmSpec& spec);

// 8-8-8 to 5-6-5 by truncation, as the converters do.
inline uint16_t To565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

struct Pixels565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Pixels565 ReadPixels(const Surface& surface);
// The expected 565 picture of frame i, cut from a larger picture at (0, 0).
Pixels565 ExpectedPixels(const FilmSpec& spec, int frame);
// Mean absolute difference per channel in 8-bit units over the film's area.
double MeanError(const Pixels565& got, const Pixels565& expected);
// The film frame whose picture is nearest to what the surface shows.
int NearestFrame(const FilmSpec& spec, const Pixels565& got);

class VideoTest : public ::testing::Test {
protected:
    VideoTest();
    ~VideoTest() override;

    // Writes the film under "films\" and gives its name without extension.
    std::string WriteFilm(const std::string& name, const FilmSpec& spec);
    std::string WriteFilm(const std::string& name, const AvMovie& movie);
    Surface MakeSurface(int width, int height);
    // A test screen: the draw engine draws into back_.
    void SetUpScreen(int width, int height);

public:
    // One frame of the plain loop: IsReady, Draw at (0, 0), flush.
    void DrawFrame(class Picture& picture);

protected:
    IDirectDraw2* directDraw_ = nullptr;
    std::unique_ptr<VirtualFileSystem> files_;
    Surface primary_;
    Surface back_;
    DrawEngine engine_;
};
