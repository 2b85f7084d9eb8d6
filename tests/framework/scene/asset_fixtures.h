#pragma once
// Picture and film files written into the test's folder, read through the
// program's file system over that folder, with the software display set up
// for the pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/draw_engine.h"
#include "engine/files/virtual_file_system.h"
#include "platform/ddraw/ddraw.h"
#include "tools/movie/av_writer.h"

// 0xRRGGBB of a pixel.
using RgbFunction = std::function<uint32_t(int x, int y)>;

class AssetTest : public ::testing::Test {
protected:
    AssetTest();
    ~AssetTest() override;

    // A 24-bit BMP at path (a relative path with "/").
    void WriteBmp(const std::string& path, int width, int height, const RgbFunction& rgb);
    // An uncompressed film of `frames` frames, each a plain colour, at path.
    void WriteFilm(const std::string& path, int width, int height, int frames);
    // A film whose frames all show the picture, in the codec.
    void WriteFilm(const std::string& path, int width, int height, int frames,
                   const RgbFunction& rgb, AvCodec codec);
    void WriteText(const std::string& path, const std::string& text);

    IDirectDraw2* directDraw_ = nullptr;
    std::unique_ptr<VirtualFileSystem> files_;
    DrawEngine engine_;
    std::filesystem::path home_;
};
