/*
 * Turns top-down RGB pictures into the video format fields and frames of an AvMovie. EncodeAvVideo
 * resets the movie's video part and checks the picture sizes, then either rearranges the pixels
 * itself in EncodeUncompressed or feeds them one by one to a libavcodec encoder. Encoded packets
 * are copied into movie.frames as they come out, and the codec's format fields are filled in only
 * after the frame count has proved right. The movie's audio and tagging are left alone. After a
 * failure, movie.frames may hold part of the film.
 */
#include <memory>

#include "tools/movie/av_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

namespace {

void Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool EncodeUncompressed(int width, int height, const std::vector<std::vector<uint8_t>>& rgb,
                        AvMovie& movie) {
    // Rows are padded to a multiple of four bytes, as BI_RGB requires: width 5 needs 15 bytes and
    // takes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    movie.video.bitCount = 24;
    movie.video.compression = 0;
    movie.video.height = height;  // bottom-up
    movie.video.sizeImage = static_cast<uint32_t>(stride * static_cast<std::size_t>(height));
    movie.video.info.handler = 0;
    for (const auto& picture : rgb) {
        AvFrame f;
        // The zero fill also sets the padding at the end of the rows, which the pixel loop does
        // not reach.
        f.bytes.assign(stride * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = picture.data() + static_cast<std::size_t>(y) * width * 3;
            // The top picture row goes to the last stored row: with height 3, y 0 lands in row 2.
            uint8_t* dst = f.bytes.data() + static_cast<std::size_t>(height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                // Red and blue change places because BI_RGB stores blue first.
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
        // The key flag keeps its default of true, since a raw picture depends on no other.
        movie.frames.push_back(std::move(f));
    }
    return true;
}

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

}  // namespace

bool EncodeAvVideo(AvCodec codec, int width, int height,
                   const std::vector<std::vector<uint8_t>>& rgb, uint32_t scale, uint32_t rate,
                   AvMovie& movie, std::string* error) {
    movie.frames.clear();
    movie.video.width = width;
    movie.video.tail.clear();
    movie.video.clrUsed = 0;
    movie.video.info.scale = scale;
    movie.video.info.rate = rate;
    // Must come before both encoding paths, which read width * 3 bytes per row without checking
    // the picture's length.
    for (const auto& picture : rgb)
        if (picture.size() != static_cast<std::size_t>(width) * height * 3) {
            Fail(error, "picture size does not match");
            return false;
        }
    if (codec == AvCodec::Uncompressed) return EncodeUncompressed(width, height, rgb, movie);

    const bool cinepak = codec == AvCodec::Cinepak;
    const AVCodec* enc = avcodec_find_encoder(cinepak ? AV_CODEC_ID_CINEPAK : AV_CODEC_ID_MSVIDEO1);
    if (!enc) {
        Fail(error, "encoder not available");
        return false;
    }
    std::unique_ptr<AVCodecContext, CodecContextDeleter> ctx(avcodec_alloc_context3(enc));
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = cinepak ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGB555LE;
    // One pts step lasts scale / rate seconds, so scale 1 and rate 15 give 1/15 second per
    // picture.
    ctx->time_base = AVRational{static_cast<int>(scale), static_cast<int>(rate)};
    ctx->gop_size = 10;
    if (avcodec_open2(ctx.get(), enc, nullptr) < 0) {
        Fail(error, "encoder refused the format");
        return false;
    }
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frame->format = ctx->pix_fmt;
    frame->width = width;
    frame->height = height;
    // Allocates from the format, width and height just set, so those must come first.
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());

    // Takes packets until the encoder wants more input (EAGAIN) or has been flushed (EOF). Either
    // ends a successful drain; other negative results are errors.
    auto drain = [&]() -> bool {
        for (;;) {
            const int r = avcodec_receive_packet(ctx.get(), packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            AvFrame f;
            f.bytes.assign(packet->data, packet->data + packet->size);
            f.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            movie.frames.push_back(std::move(f));
            av_packet_unref(packet.get());
        }
    };

    int64_t pts = 0;
    for (const auto& picture : rgb) {
        // The encoder may still hold a reference to the buffer from the previous send; this gives
        // the frame its own copy in that case, so that writing new pixels cannot alter the earlier
        // picture.
        if (av_frame_make_writable(frame.get()) < 0) return false;
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = picture.data() + static_cast<std::size_t>(y) * width * 3;
            // linesize can exceed the row's pixel bytes because of alignment, so rows are placed
            // by it and not by width.
            uint8_t* dst = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
            if (cinepak) {
                std::copy(src, src + width * 3, dst);
            } else {
                for (int x = 0; x < width; ++x) {
                    // Keeps the top five bits of each colour, red highest: 255, 128, 0 becomes 31,
                    // 16, 0, packed as 0x7E00 and stored as bytes 00 7E.
                    const uint16_t p = static_cast<uint16_t>(((src[3 * x] >> 3) << 10) |
                                                             ((src[3 * x + 1] >> 3) << 5) |
                                                             (src[3 * x + 2] >> 3));
                    dst[2 * x] = static_cast<uint8_t>(p);
                    dst[2 * x + 1] = static_cast<uint8_t>(p >> 8);
                }
            }
        }
        frame->pts = pts++;
        if (avcodec_send_frame(ctx.get(), frame.get()) < 0 || !drain()) {
            Fail(error, "encoding failed");
            return false;
        }
    }
    // A null frame starts the flush, which brings out packets the encoder has held back.
    if (avcodec_send_frame(ctx.get(), nullptr) < 0 || !drain()) return false;
    // Sample counts are matched to frames by index, so there must be one packet per picture.
    if (movie.frames.size() != rgb.size()) {
        Fail(error, "encoder dropped frames");
        return false;
    }

    const uint32_t fourcc = cinepak ? MakeFourCC('c', 'v', 'i', 'd') : MakeFourCC('C', 'R', 'A', 'M');
    movie.video.compression = fourcc;
    movie.video.info.handler = fourcc;
    movie.video.bitCount = cinepak ? 24 : 16;
    movie.video.height = height;
    movie.video.sizeImage = 0;
    uint32_t largest = 0;
    for (const AvFrame& f : movie.frames) largest = std::max<uint32_t>(largest, static_cast<uint32_t>(f.bytes.size()));
    movie.video.info.suggestedBufferSize = largest;
    return true;
}
