// Opens arbitrary bytes as a film and reads every frame and all audio, in
// sequential and in random order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/video/movie_file.h"
#include "tests/support/memory_stream.h"

// Runs the input through two MovieFile passes and gives up as soon as one is not valid. The first
// pass steps forward by 1, 1, 2 and repeats. The second passes step counts that fall from the
// frame count to -1, so zero and negative steps are tried too. Each pass ends with a play range
// and a seek to the middle frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    for (int mode = 0; mode < 2; ++mode) {
        MovieFile movie(std::make_unique<MemoryStream>(bytes), mode == 0, mode == 0 ? 50 : 100000);
        if (!movie.IsValid()) return 0;
        movie.PrepareReadAhead();
        MovieAudioStream* audio = movie.AudioStreamCount() ? movie.OpenAudioStream(0) : nullptr;
        std::vector<uint8_t> sink(4096);
        const int n = movie.FrameCount();
        // The bound gives two reads more than there are frames, and two even for a film of none.
        for (int i = 0; i <= n + 1; ++i) {
            int advanced = 0, count = 0, flags = 0;
            const uint8_t* f = movie.ReadFrame(mode == 0 ? 1 + (i % 3 == 2) : n - i, &advanced, &count, &flags);
            // Touching the last byte of the frame shows whether the whole reported count can be
            // read.
            if (f && count > 0) sink[0] ^= f[count - 1];
            if (audio) audio->Read(sink.data(), static_cast<uint32_t>(sink.size()));
        }
        if (n > 0) {
            movie.SetPlayRange(n / 2, -1);
            movie.SeekFrame(n / 2);
            int advanced = 0, count = 0, flags = 0;
            movie.ReadFrame(1, &advanced, &count, &flags);
            movie.AudioDrift();
        }
    }
    return 0;
}
