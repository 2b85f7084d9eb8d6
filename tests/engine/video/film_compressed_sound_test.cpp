// Films whose soundtrack is compressed (MP3, GSM 6.10): read whole through
// the sound readers, the track gives exactly what libavcodec gives when it
// decodes the same stream alone.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/audio_source.h"
#include "engine/video/movie_file.h"
#include "engine/video/video_decoder.h"
#include "tests/engine/video/video_fixtures.h"

namespace {

// The cast cuts towards zero, so half is added away from zero first: 0.5 scales to 16383.5 and
// gives 16384, and -0.5 gives -16384. Input beyond -1..1 is clamped before scaling, so it cannot
// overflow the 16 bits. The test compares samples exactly, so a change of rounding here shows.
int16_t ToS16(float v) {
    const float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
}

// A tone that glides, so that every block differs.
std::vector<int16_t> Tone(int rate, int samples) {
    // The phase is 2π(300 + 400i/N)i/rate, so the pitch heard, its derivative, climbs from 300 Hz
    // to 1100 Hz over the tone, not to 700. The peak of 9000 stays well inside 16 bits.
    std::vector<int16_t> out(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(
            9000 * std::sin(2 * M_PI * (300.0 + i * 400.0 / samples) * i / rate));
    return out;
}

// Only the first plane is read, one value a sample, so this serves mono frames; there packed and
// planar layouts look the same. A frame in a format not listed adds nothing, which would show
// later as a shorter result.
void AppendFrame(const AVFrame* f, std::vector<int16_t>& out) {
    for (int i = 0; i < f->nb_samples; ++i) {
        if (f->format == AV_SAMPLE_FMT_S16)
            out.push_back(reinterpret_cast<const int16_t*>(f->data[0])[i]);
        else if (f->format == AV_SAMPLE_FMT_FLTP || f->format == AV_SAMPLE_FMT_FLT)
            out.push_back(ToS16(reinterpret_cast<const float*>(f->data[0])[i]));
        else if (f->format == AV_SAMPLE_FMT_S16P)
            out.push_back(reinterpret_cast<const int16_t*>(f->data[0])[i]);
    }
}

// The encoder's packets, one after another; empty when it is not there.
std::vector<uint8_t> Encode(const char* encoder, int rate, int bitRate,
                            const std::vector<int16_t>& pcm) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec) return {};
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_rate = rate;
    c->bit_rate = bitRate;
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    std::vector<uint8_t> out;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // The frame size is known only after avcodec_open2. Zero means the encoder sets no fixed size,
    // and 1152 is then as good as any.
    const int step = c->frame_size > 0 ? c->frame_size : 1152;
    // A frame sent may yield no packet or several, so packets are taken until the encoder has none
    // left. Each one is released before the next is received.
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    // Only whole steps are sent. With a step of 1152, the 88200 samples of two seconds at 44100 Hz
    // make 76 frames, 87552 samples, and the last 648 are dropped.
    for (size_t at = 0; at + static_cast<size_t>(step) <= pcm.size(); at += static_cast<size_t>(step)) {
        // The sample count, format and layout must be set before av_frame_get_buffer, which sizes
        // the planes by them. They are set again on each pass because av_frame_unref clears them.
        frame->nb_samples = step;
        frame->format = c->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        frame->sample_rate = rate;
        av_frame_get_buffer(frame, 0);
        for (int i = 0; i < step; ++i) {
            const int16_t s = pcm[at + static_cast<size_t>(i)];
            if (c->sample_fmt == AV_SAMPLE_FMT_S16)
                reinterpret_cast<int16_t*>(frame->data[0])[i] = s;
            else
                reinterpret_cast<float*>(frame->data[0])[i] = s / 32768.0f;
        }
        avcodec_send_frame(c, frame);
        drain();
        av_frame_unref(frame);
    }
    // A null frame tells the encoder that the input has ended. Without it and the last drain,
    // packets still held back for delayed samples would be lost.
    avcodec_send_frame(c, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return out;
}

// libavcodec alone over the whole stream: a parser for MP3, fixed blocks otherwise.
std::vector<int16_t> DecodeAlone(AVCodecID id, int rate, int block, const std::vector<uint8_t>& bytes) {
    const AVCodec* codec = avcodec_find_decoder(id);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_rate = rate;
    av_channel_layout_default(&c->ch_layout, 1);
    // The block size has to be in the context before the decoder opens; a raw GSM stream carries
    // no header that could supply it.
    if (id == AV_CODEC_ID_GSM_MS) c->block_align = block;
    avcodec_open2(c, codec, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<int16_t> out;
    std::vector<uint8_t> scratch;
    auto decode = [&](const uint8_t* data, int size) {
        // libavcodec may read a little past the end of a packet, so the data is copied into a
        // buffer with zeroed padding behind it. The buffer is reused: the next call overwrites it.
        scratch.assign(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        std::memcpy(scratch.data(), data, static_cast<size_t>(size));
        packet->data = scratch.data();
        packet->size = size;
        if (avcodec_send_packet(c, packet) < 0) return;
        while (avcodec_receive_frame(c, frame) == 0) {
            AppendFrame(frame, out);
            av_frame_unref(frame);
        }
    };
    if (id == AV_CODEC_ID_MP3) {
        AVCodecParserContext* parser = av_parser_init(id);
        const uint8_t* p = bytes.data();
        int left = static_cast<int>(bytes.size());
        // The parser may take bytes without giving a frame, since an MP3 frame can straddle two
        // calls. Input therefore moves on by what was taken, and decoding waits for a non-zero
        // size.
        while (left > 0) {
            uint8_t* data = nullptr;
            int size = 0;
            const int taken = av_parser_parse2(parser, c, &data, &size, p, left, AV_NOPTS_VALUE,
                                               AV_NOPTS_VALUE, 0);
            if (taken < 0) break;
            p += taken;
            left -= taken;
            if (size > 0) decode(data, size);
            // Neither input taken nor a frame given would repeat for ever, so the loop ends.
            if (taken == 0 && size == 0) break;
        }
        uint8_t* data = nullptr;
        int size = 0;
        // The parser holds the last frame back until it sees what follows; a call with no input
        // makes it hand that frame over.
        av_parser_parse2(parser, c, &data, &size, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (size > 0) decode(data, size);
        av_parser_close(parser);
    } else {
        for (size_t at = 0; at + static_cast<size_t>(block) <= bytes.size(); at += static_cast<size_t>(block))
            decode(bytes.data() + at, block);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return out;
}

class FilmCompressedSoundTest : public VideoTest {};

TEST_F(FilmCompressedSoundTest, TheTrackDecodesAsTheStreamAlone) {
    struct Case {
        const char* what;
        const char* encoder;
        AVCodecID decoder;
        uint16_t tag;
        int rate;
        int bitRate;
        uint16_t block;  // bytes of a sample of the film's track
        std::vector<uint8_t> extra;
    };
    const Case cases[] = {
        // MPEGLAYER3WAVEFORMAT: id 1, flags 2, block 418, 1 frame a block, delay 1393.
        {"MP3", "libmp3lame", AV_CODEC_ID_MP3, 0x55, 44100, 128000, 1,
         {1, 0, 2, 0, 0, 0, 0xA2, 0x01, 1, 0, 0x71, 0x05}},
        {"GSM 6.10", "libgsm_ms", AV_CODEC_ID_GSM_MS, 0x31, 8000, 13000, 65, {0x40, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> stream = Encode(c.encoder, c.rate, c.bitRate, Tone(c.rate, 2 * c.rate));
        // A libavcodec built without the encoder gives an empty stream, and the test then fails
        // here instead of being skipped.
        ASSERT_FALSE(stream.empty()) << "no " << c.encoder << " encoder in libavcodec";
        const std::vector<int16_t> alone = DecodeAlone(c.decoder, c.rate, c.block, stream);
        // The tone lasts two seconds. Asking for more than one keeps two nearly empty results from
        // passing as equal.
        ASSERT_GT(alone.size(), static_cast<size_t>(c.rate));

        FilmSpec spec;
        spec.frames = 30;
        AvMovie m = MakeFilm(spec);
        AvAudio a;
        a.formatTag = c.tag;
        a.samplesPerSec = static_cast<uint32_t>(c.rate);
        a.blockAlign = c.block;
        a.info.sampleSize = c.block;
        a.extra = c.extra;
        // These are samples in the film's sense, units of block bytes: single bytes for MP3,
        // blocks of 65 bytes for GSM. Bytes after the last whole unit stay out of the film.
        const uint32_t samples = static_cast<uint32_t>(stream.size() / c.block);
        // The units are shared out evenly and the last frame takes the remainder: 100 units over
        // 30 frames would be 3 each and 13 in the last, so the counts add up to the data.
        for (int i = 0; i < spec.frames; ++i)
            a.samplesPerFrame.push_back(samples / spec.frames + (i == spec.frames - 1 ? samples % spec.frames : 0));
        a.data.assign(stream.begin(), stream.begin() + samples * c.block);
        // The track is copied, not moved, because the size of its data is needed again when the
        // source is opened.
        m.audio.push_back(a);

        std::shared_ptr<MovieFile> movie = OpenMovieByName(WriteFilm(c.what[0] == 'M' ? "mp3" : "gsm", m).c_str(), true, 10000);
        ASSERT_NE(movie, nullptr);
        movie->PrepareReadAhead();
        auto output = std::make_shared<VideoOutput>(directDraw_, false);
        VideoDecoder decoder;
        decoder.LocateCodec(movie);
        decoder.AttachOutput(output);
        MovieAudioStream* reader = movie->OpenAudioStream(0);
        ASSERT_NE(reader, nullptr);
        const std::vector<uint8_t>& format = movie->AudioFormat(0);
        const WaveFormat wave = WaveFormat::FromChunk(format.data(), format.size());
        std::unique_ptr<AudioSource> source =
            OpenAudioSource(wave.Get(), reader, static_cast<int64_t>(a.data.size()), 3000);
        ASSERT_NE(source, nullptr);

        std::vector<uint8_t> got;
        std::vector<uint8_t> chunk(4096);
        // Sound and picture are read in turn, up to 4096 bytes and then one frame, as both come
        // from the same movie. One empty pass does not count as the end: only four in a row stop
        // the loop, and any bytes or frame set the count back to zero.
        for (int idle = 0; idle < 4;) {
            const uint32_t n = source->Read(chunk.data(), static_cast<uint32_t>(chunk.size()), false);
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
            const bool more = decoder.DecodeFrames(1);
            idle = n == 0 && !more ? idle + 1 : 0;
        }
        std::vector<int16_t> track(got.size() / 2);
        std::memcpy(track.data(), got.data(), track.size() * 2);
        EXPECT_EQ(track.size(), alone.size());
        // Comparing inside EXPECT_TRUE keeps the samples themselves out of a failure message.
        EXPECT_TRUE(track == alone) << "the track differs from the stream decoded alone";
    }
}

}  // namespace
