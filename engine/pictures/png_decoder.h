#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

class Stream;

// libpng reading from one of our streams, transformed to rows of 24-bit
// pixels in B, G, R order (grey and palettes expanded, 16-bit depth and alpha
// stripped). Errors of the library come back here by its long jump and make
// the call that met them return false; nothing is printed.
class PngDecoder {
  public:
    using RowSink = void (*)(void* context, int y, const uint8_t* row);

    explicit PngDecoder(Stream& stream);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Checks the signature and creates the library's structures.
    bool Open();
    // Reads the header and sets the transforms. Refuses interlaced images,
    // images larger than kMaxPictureSide and damaged headers.
    bool SetTransforms();
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Decodes the first `rows` rows into the sink.
    bool ReadRows(int rows, RowSink sink, void* context);
    // Reads what follows the image data.
    bool Finish();

  private:
    bool TransformSteps();
    bool RowSteps(int rows, RowSink sink, void* context);
    bool FinishSteps();

    Stream& stream_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<uint8_t> row_;
    int width_ = 0;
    int height_ = 0;
};
