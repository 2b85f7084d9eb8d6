/*
 * Tests the movie writer from two sides. The layout tests build small AvMovie values by hand, pass
 * them to WriteAvMovie and walk the resulting bytes word by word with At32. The codec tests feed
 * the synthetic pictures of Gradients to EncodeAvVideo and check the stored frames, directly for
 * uncompressed video and through libavcodec for the compressed codecs.
 */
#include "tools/movie/av_writer.h"

#include <gtest/gtest.h>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Reads a little-endian word. The top byte is widened to unsigned before the shift, since a value
// of 128 or more shifted by 24 does not fit an int. The caller must keep p + 3 inside the vector.
uint32_t At32(const std::vector<uint8_t>& b, std::size_t p) {
    return b[p] | (b[p + 1] << 8) | (b[p + 2] << 16) | (static_cast<uint32_t>(b[p + 3]) << 24);
}

AvAudio MonoPcm(std::vector<uint32_t> counts, uint8_t fill) {
    AvAudio a;
    a.samplesPerFrame = std::move(counts);
    uint64_t total = 0;
    for (uint32_t c : a.samplesPerFrame) total += c;
    // Two bytes for each sample, so the data length matches the counts: 441 + 441 samples give
    // 1764 bytes.
    a.data.assign(total * 2, fill);
    return a;
}

TEST(AvWriter, TaggedLayoutAlignsEveryPartTo32) {
    AvMovie m;
    m.video.width = 4;
    m.video.height = 4;
    m.frames = {{std::vector<uint8_t>(100, 1), true}, {std::vector<uint8_t>(33, 2), false}};
    m.audio.push_back(MonoPcm({441, 441}, 7));
    const std::vector<uint8_t> b = WriteAvMovie(m);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(At32(b, 0), 0x48465641u);  // "AVFH"
    EXPECT_EQ(At32(b, 16), 1u);          // one audio stream
    // From here p steps through the headers: each format block is a length word and its bytes,
    // followed by a fixed 140 bytes, so a wrong length upsets every later check.
    std::size_t p = 20;
    const uint32_t videoLength = At32(b, p);
    EXPECT_EQ(videoLength, 40u);
    p += 4 + videoLength;
    EXPECT_EQ(At32(b, p + 32), 2u);  // frame count
    p += 140;
    const uint32_t audioLength = At32(b, p);
    p += 4 + audioLength;
    EXPECT_EQ(At32(b, p + 48), 2u);  // sample size
    p += 140;
    // The frame table holds a flag word and a length word for each frame, then one sample count
    // for each frame: 2 * 8 + 2 * 4 = 24 bytes for this movie.
    EXPECT_EQ(At32(b, p), 0u);
    EXPECT_EQ(At32(b, p + 4), 100u);
    EXPECT_EQ(At32(b, p + 8), kAvNotKeyFrame);
    EXPECT_EQ(At32(b, p + 12), 33u);
    EXPECT_EQ(At32(b, p + 16), 441u);
    EXPECT_EQ(At32(b, p + 20), 441u);
    p += 24;
    // Chunk data starts at the next multiple of 32. Inside a chunk, 100 video bytes pad to 128 and
    // 441 * 2 = 882 audio bytes pad to 896, which makes 1024.
    const std::size_t data = (p + 31) / 32 * 32;
    // Chunk 0: 128 bytes of video, 896 of audio; chunk 1 follows at +1024.
    EXPECT_EQ(b[data], 1);
    // The first byte after the 100 of video is zero padding.
    EXPECT_EQ(b[data + 100], 0);
    EXPECT_EQ(b[data + 128], 7);
    EXPECT_EQ(b[data + 1024], 2);
    EXPECT_EQ(b.size(), data + 1024 + 64 + 896);
}

TEST(AvWriter, UntaggedFilesCarryCountsInTheFrameTable) {
    AvMovie m;
    m.tagged = false;
    m.video.width = 2;
    m.video.height = 2;
    m.frames = {{std::vector<uint8_t>(12, 9), true}};
    std::vector<uint8_t> silent = WriteAvMovie(m);
    ASSERT_FALSE(silent.empty());
    EXPECT_EQ(At32(silent, 0), 40u);              // no tag: the video format length first
    EXPECT_EQ(At32(silent, 4 + 40 + 140), 0u);    // audio format length 0
    // Past the audio length word, the flag and length of the only frame take 8 bytes; its sample
    // count follows even without audio.
    EXPECT_EQ(At32(silent, 4 + 40 + 140 + 4 + 8), 0u);  // the ignored sample count

    m.audio.push_back(MonoPcm({5}, 1));
    m.audio.push_back(MonoPcm({5}, 2));
    EXPECT_TRUE(WriteAvMovie(m).empty());  // untagged files hold one stream at most
    m.audio.pop_back();
    // Back to one stream, so only the length can be at fault: 5 samples need 10 bytes and 9
    // remain.
    m.audio[0].data.pop_back();
    EXPECT_TRUE(WriteAvMovie(m).empty());  // counts that do not match the data
}

// Red rises from left to right, green from top to bottom and blue by 20 with each frame. Both w
// and h must be at least 2, because the ramps divide by w - 1 and h - 1.
std::vector<std::vector<uint8_t>> Gradients(int w, int h, int n) {
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < n; ++f) {
        std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
                p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
                p[2] = static_cast<uint8_t>(f * 20);
            }
        frames.push_back(std::move(rgb));
    }
    return frames;
}

TEST(AvWriter, UncompressedFramesAreBottomUpBgr) {
    AvMovie m;
    const auto frames = Gradients(5, 3, 2);
    ASSERT_TRUE(EncodeAvVideo(AvCodec::Uncompressed, 5, 3, frames, 1, 15, m));
    ASSERT_EQ(m.frames.size(), 2u);
    EXPECT_EQ(m.frames[0].bytes.size(), 16u * 3);  // rows padded to 4 bytes
    const uint8_t* bottomRow = m.frames[1].bytes.data();
    // In frame 1 this pixel has blue 20 and red 0, so swapped channels would show.
    EXPECT_EQ(bottomRow[0], frames[1][(2 * 5) * 3 + 2]);  // blue of the last picture row
    EXPECT_EQ(bottomRow[2], frames[1][(2 * 5) * 3 + 0]);
}

// Decodes the encoded frames with libavcodec and compares with the source.
double MeanError(AVCodecID id, const AvMovie& m, const std::vector<std::vector<uint8_t>>& src) {
    const AVCodec* dec = avcodec_find_decoder(id);
    AVCodecContext* ctx = avcodec_alloc_context3(dec);
    ctx->width = m.video.width;
    ctx->height = m.video.height;
    // Set before opening, because decoders may choose their output pixel format from the depth.
    ctx->bits_per_coded_sample = m.video.bitCount;
    EXPECT_GE(avcodec_open2(ctx, dec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double error = 0;
    int compared = 0;
    for (std::size_t i = 0; i < m.frames.size(); ++i) {
        // av_new_packet also allocates the padding that libavcodec needs after the input, which
        // the frame's own vector does not have.
        av_new_packet(pkt, static_cast<int>(m.frames[i].bytes.size()));
        std::copy(m.frames[i].bytes.begin(), m.frames[i].bytes.end(), pkt->data);
        EXPECT_GE(avcodec_send_packet(ctx, pkt), 0);
        av_packet_unref(pkt);
        // A packet that yields no picture is left out of the mean. Source frame i is compared with
        // packet i, so the decoder must return pictures without delay.
        if (avcodec_receive_frame(ctx, frame) < 0) continue;
        for (int y = 0; y < m.video.height; ++y)
            for (int x = 0; x < m.video.width; ++x) {
                const uint8_t* s = &src[i][(static_cast<std::size_t>(y) * m.video.width + x) * 3];
                int r, g, b;
                // Rows are linesize bytes apart, which can exceed the picture width.
                const uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
                if (frame->format == AV_PIX_FMT_RGB24) {
                    r = row[3 * x];
                    g = row[3 * x + 1];
                    b = row[3 * x + 2];
                } else {  // RGB555
                    const int p = row[2 * x] | (row[2 * x + 1] << 8);
                    // Five bits scale back to at most 31 << 3 = 248, so full white is already 7
                    // off in each channel.
                    r = ((p >> 10) & 31) << 3;
                    g = ((p >> 5) & 31) << 3;
                    b = (p & 31) << 3;
                }
                error += std::abs(r - s[0]) + std::abs(g - s[1]) + std::abs(b - s[2]);
                compared += 3;
            }
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    // If nothing was decoded, the huge value makes the caller's limit fail instead of passing as a
    // perfect match.
    return compared ? error / compared : 1e9;
}

TEST(AvWriter, CompressedFramesDecodeCloseToTheirSource) {
    const auto frames = Gradients(64, 48, 12);
    struct {
        AvCodec codec;
        AVCodecID id;
        uint32_t fourcc;
    } cases[] = {{AvCodec::Cinepak, AV_CODEC_ID_CINEPAK, MakeFourCC('c', 'v', 'i', 'd')},
                 {AvCodec::MsVideo1, AV_CODEC_ID_MSVIDEO1, MakeFourCC('C', 'R', 'A', 'M')}};
    for (const auto& c : cases) {
        AvMovie m;
        std::string error;
        ASSERT_TRUE(EncodeAvVideo(c.codec, 64, 48, frames, 1, 15, m, &error)) << error;
        EXPECT_EQ(m.video.compression, c.fourcc);
        ASSERT_EQ(m.frames.size(), frames.size());
        EXPECT_TRUE(m.frames[0].key);
        // Both codecs are lossy, so the limit is on the mean difference per colour channel, out of
        // 255.
        EXPECT_LT(MeanError(c.id, m, frames), 12.0);
        EXPECT_FALSE(WriteAvMovie(m).empty());
    }
}

}  // namespace
