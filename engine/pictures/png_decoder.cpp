/*
 * Decodes a non-interlaced PNG from a stream into 24-bit rows through libpng. Open comes first,
 * then SetTransforms, ReadRows and Finish, because the library state they share only moves forward
 * through the file. Library errors arrive by longjmp, so the three later steps set their own jump
 * target and turn an error into false.
 */
#include "engine/pictures/png_decoder.h"

#include <algorithm>
#include <csetjmp>

#include "engine/files/stream.h"
#include "engine/pictures/picture_limits.h"

namespace {

constexpr uint32_t kSignatureBytes = 4;

// libpng forbids its error handler to return, so this jumps to the setjmp of the step now running.
[[noreturn]] void ErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnoreWarning(png_structp, png_const_charp) {}

// A short read is an error: the library would otherwise decode whatever the
// buffer held.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
    while (length > 0) {
        const uint32_t want = static_cast<uint32_t>(std::min<size_t>(length, 1u << 30));
        const uint32_t got = stream->Read(data, want);
        // A count above the request would make the unsigned length wrap round, so it is a failure
        // just like the end of the stream.
        if (got == 0 || got > want) png_error(png, "read error");
        data += got;
        length -= got;
    }
}

}  // namespace

PngDecoder::PngDecoder(Stream& stream) : stream_(stream) {}

PngDecoder::~PngDecoder() {
    if (png_ != nullptr)
        png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
}

bool PngDecoder::Open() {
    png_byte signature[kSignatureBytes];
    uint32_t have = 0;
    while (have < kSignatureBytes) {
        const uint32_t got = stream_.Read(signature + have, kSignatureBytes - have);
        if (got == 0 || got > kSignatureBytes - have) return false;
        have += got;
    }
    if (png_sig_cmp(signature, 0, kSignatureBytes) != 0) return false;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorExit, IgnoreWarning);
    if (png_ == nullptr) return false;
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) return false;
    png_set_read_fn(png_, &stream_, ReadFromStream);
    png_set_user_limits(png_, kMaxPictureSide, kMaxPictureSide);
    return true;
}

bool PngDecoder::SetTransforms() { return TransformSteps(); }

bool PngDecoder::TransformSteps() {
    if (setjmp(png_jmpbuf(png_))) return false;
    // Open has already consumed four signature bytes, so the library reads and checks just the
    // other four.
    png_set_sig_bytes(png_, kSignatureBytes);
    png_read_info(png_, info_);
    // An interlaced file needs several passes over its rows, while ReadRows reads each one once.
    if (png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE) return false;
    const int colour_type = png_get_color_type(png_, info_);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png_);
    }
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png_);
    if (png_get_bit_depth(png_, info_) == 16) png_set_strip_16(png_);
    // A palette with transparency gains an alpha channel from the expansion.
    if ((colour_type & PNG_COLOR_MASK_ALPHA) != 0 ||
        png_get_valid(png_, info_, PNG_INFO_tRNS) != 0) {
        png_set_strip_alpha(png_);
    }
    // Blue first is the byte order of kLayout888 in memory.
    png_set_bgr(png_);
    // Has to follow the transform calls, so that the channel, depth and row size queries below
    // describe the output rows.
    png_read_update_info(png_, info_);

    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxPictureSide || height_ > kMaxPictureSide) {
        return false;
    }
    // The rows must come out as three bytes per pixel, whatever the file said.
    if (png_get_channels(png_, info_) != 3 || png_get_bit_depth(png_, info_) != 8 ||
        png_get_rowbytes(png_, info_) != static_cast<size_t>(width_) * 3) {
        return false;
    }
    row_.resize(static_cast<size_t>(width_) * 3);
    return true;
}

bool PngDecoder::ReadRows(int rows, RowSink sink, void* context) {
    return RowSteps(std::clamp(rows, 0, height_), sink, context);
}

// One buffer serves every row, so the sink must use or copy the data before it returns.
bool PngDecoder::RowSteps(int rows, RowSink sink, void* context) {
    if (setjmp(png_jmpbuf(png_))) return false;
    for (int y = 0; y < rows; ++y) {
        png_read_row(png_, row_.data(), nullptr);
        sink(context, y, row_.data());
    }
    return true;
}

bool PngDecoder::Finish() { return FinishSteps(); }

bool PngDecoder::FinishSteps() {
    if (setjmp(png_jmpbuf(png_))) return false;
    // Reads the chunks after the pixels, so an error there also gives false.
    png_read_end(png_, nullptr);
    return true;
}
