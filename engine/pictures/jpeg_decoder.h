#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t
// clang-format on

#include "platform/crt/win_types.h"

class Stream;

// libjpeg decompression from one of our streams, to rows of 24-bit pixels in
// B, G, R order. Errors of the library come back here by a long jump and make
// the call that met them return false; nothing is printed.
class JpegDecoder {
  public:
    // Called for each decoded row y with width * 3 bytes.
    using RowSink = void (*)(void* context, int y, const uint8_t* row);

    explicit JpegDecoder(Stream& stream);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header and works out the output size. Fails on a damaged or
    // empty file, on colour spaces that cannot become RGB and on images larger
    // than kMaxPictureSide either way.
    bool ReadHeader();
    int Width() const { return static_cast<int>(cinfo_.output_width); }
    int Height() const { return static_cast<int>(cinfo_.output_height); }

    // Starts decompression to 24-bit B, G, R rows.
    bool StartDecompress();
    // Whether this library gives 5-6-5 rows.
    static bool Gives565();
    // Starts decompression to 5-6-5 rows, each channel's top bits of what
    // StartDecompress would give.
    bool StartDecompress565();

    // Decodes the first `rows` rows into the sink; when that is every row the
    // decompression is finished, otherwise abandoned.
    bool ReadRows(int rows, RowSink sink, void* context);
    // After StartDecompress565: decodes the first `rows` rows straight into
    // rows `pitch` bytes apart from `first`, each Width() pixels wide.
    bool ReadRowsInto(int rows, uint8_t* first, int pitch);

    // Error manager with the jump back into the decoder.
    struct ErrorManager {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    };

  private:
    bool HeaderSteps();
    bool StartSteps();
    bool Start565Steps();
    bool ReadSteps(int rows, RowSink sink, void* context);
    bool ReadIntoSteps(int rows, uint8_t* first, int pitch);
    void Finish(int rows);

    Stream& stream_;
    jpeg_decompress_struct cinfo_{};
    ErrorManager errors_{};
    jpeg_progress_mgr progress_{};
    bool created_ = false;
};
