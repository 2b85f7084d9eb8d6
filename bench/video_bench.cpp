// A 300-frame 320 x 240 Cinepak film read, decoded and converted into a
// 5-6-5 surface through the film path, against libavcodec decoding the same
// frames alone.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/video/movie_file.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_output.h"
#include "tools/movie/av_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 300;

// Gradients moving across the picture, with a square sweeping over them.
std::vector<uint8_t> FrameRgb(int frame) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            // 59 pixels on a side, centred on row 120 and on the column of the frame number. At
            // frame 0 only columns 0 to 29 show; with 300 frames on 320 columns the centre never
            // wraps.
            const bool square = std::abs(x - frame % kWidth) < 30 && std::abs(y - 120) < 30;
            // The gradients wrap at 256 and shift by one step per frame, so the whole picture
            // changes, not just the square.
            p[0] = static_cast<uint8_t>(square ? 250 : (x + frame) & 255);
            p[1] = static_cast<uint8_t>(square ? 30 : (y * 2 + frame) & 255);
            p[2] = static_cast<uint8_t>(square ? 60 : (x + y) & 255);
        }
    return rgb;
}

// What both benchmarks share: the film path opens the file by name, while libavcodec gets the
// packets from memory. packets and keys run in parallel, one entry per frame.
struct Film {
    std::string name;
    // The frames' bytes as the film holds them, for the anchor.
    std::vector<std::vector<uint8_t>> packets;
    std::vector<bool> keys;
};

// Encoding takes minutes: the film is kept in the temporary folder for the
// next run.
const Film& TheFilm() {
    // The lambda runs once, at the first call. If it throws, the static stays uninitialised and
    // the next call tries again.
    static const Film film = [] {
        Film f;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trovik_video_bench";
        std::filesystem::create_directories(dir);
        // The film name is relative, so this folder must stay the current one for the whole
        // process: BM_CinepakFilm opens the film by the same name later.
        std::filesystem::current_path(dir);
        f.name = "film.av";
        auto files = VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<DirectoryFileSystem>(nullptr),
                                                                  nullptr, nullptr);
        std::unique_ptr<MovieFile> movie = OpenMovie(files.get(), f.name.c_str(), false, 100000);
        // A film left by an earlier run is used again if it opens and has 300 frames; the frame
        // count is the only thing compared.
        if (!movie || movie->FrameCount() != kFrames) {
            AvMovie encoded;
            std::vector<std::vector<uint8_t>> frames;
            // All raw pictures are in memory at once: 300 of 320 * 240 * 3 = 230400 bytes, about
            // 69 MB.
            for (int i = 0; i < kFrames; ++i) frames.push_back(FrameRgb(i));
            std::string error;
            if (!EncodeAvVideo(AvCodec::Cinepak, kWidth, kHeight, frames, 1, 15, encoded, &error))
                throw std::runtime_error("cinepak: " + error);
            if (!WriteAvMovieFile(f.name, encoded)) throw std::runtime_error("cannot write the film");
            movie = OpenMovie(files.get(), f.name.c_str(), false, 100000);
            if (!movie) throw std::runtime_error("cannot read the film");
        }
        movie->PrepareReadAhead();
        for (int i = 0; i < kFrames; ++i) {
            // flags starts at -1 so that a value left untouched is not taken for 0, which marks a
            // key frame below.
            int advanced = 0, bytes = 0, flags = -1;
            const uint8_t* data = movie->ReadFrame(i, &advanced, &bytes, &flags);
            if (!data) throw std::runtime_error("cannot read a frame");
            // Copied, because the movie is destroyed when the lambda returns and the packets
            // outlive it.
            f.packets.emplace_back(data, data + bytes);
            f.keys.push_back(flags == 0);
        }
        return f;
    }();
    return film;
}

// Owns one IDirectDraw2 reference for the length of a benchmark. A constructor that throws never
// reaches the destructor, so the pointer released there is not null.
struct Display {
    Display() {
        IDirectDraw* first = nullptr;
        if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("no display");
        void* second = nullptr;
        first->QueryInterface(IID_IDirectDraw2, &second);
        // The second interface holds its own reference, so the first can go at once, whether or
        // not the query succeeded.
        first->Release();
        directDraw = static_cast<IDirectDraw2*>(second);
        if (!directDraw) throw std::runtime_error("no IDirectDraw2");
    }
    ~Display() { directDraw->Release(); }
    IDirectDraw2* directDraw = nullptr;
};

void BM_CinepakFilm(benchmark::State& state) {
    const Film& film = TheFilm();
    Display display;
    auto files = VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<DirectoryFileSystem>(nullptr), nullptr,
                                                              nullptr);
    for (auto _ : state) {
        // Each pass opens the film anew and plays it from the first frame to the last, so opening
        // and setting up the decoder are part of the time.
        std::shared_ptr<MovieFile> movie = OpenMovie(files.get(), film.name.c_str(), true, 10000);
        if (!movie) {
            state.SkipWithError("cannot open the film");
            return;
        }
        movie->PrepareReadAhead();
        VideoDecoder decoder;
        decoder.LocateCodec(movie);
        if (!decoder.AttachOutput(std::make_shared<VideoOutput>(display.directDraw, true))) {
            state.SkipWithError("no output");
            return;
        }
        // The loop ends at the first call that decodes nothing; the count must then be exactly
        // 300, or a short run would pass for a fast one.
        int shown = 0;
        while (decoder.DecodeFrames(1)) ++shown;
        if (shown != kFrames) state.SkipWithError("frames missing");
        benchmark::DoNotOptimize(shown);
    }
    // One item is one frame, so the report reads as frames per second, in the same unit as the
    // libavcodec benchmark.
    state.SetItemsProcessed(state.iterations() * kFrames);
}
// Wall time rather than this thread's CPU time, so that waiting and work on other threads count
// too.
BENCHMARK(BM_CinepakFilm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CinepakFilm_Avcodec(benchmark::State& state) {
    const Film& film = TheFilm();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CINEPAK);
    for (auto _ : state) {
        // A new context for each pass, so no picture state carries over from the end of the
        // previous one.
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        // The packets come without their container, so the picture size has to be set by hand
        // before the codec is opened.
        ctx->width = kWidth;
        ctx->height = kHeight;
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        int decoded = 0;
        for (std::size_t i = 0; i < film.packets.size(); ++i) {
            const std::vector<uint8_t>& bytes = film.packets[i];
            // Allocates the zeroed padding that libavcodec requires behind the data; passing the
            // vector's own memory would lack it.
            av_new_packet(packet, static_cast<int>(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), packet->data);
            if (film.keys[i]) packet->flags |= AV_PKT_FLAG_KEY;
            // Each packet is expected to give its frame at once. There is no draining at the end,
            // so a frame held back would show up as missing in the count.
            if (avcodec_send_packet(ctx, packet) >= 0 && avcodec_receive_frame(ctx, frame) >= 0) {
                ++decoded;
                av_frame_unref(frame);
            }
            // Frees this packet's data; the next av_new_packet would otherwise overwrite the
            // pointer and leak it.
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&ctx);
        if (decoded != kFrames) state.SkipWithError("frames missing");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CinepakFilm_Avcodec)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
