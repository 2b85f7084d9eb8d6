// The WAV reader and the conversion path on any bytes: parse, convert and
// read with and without a loop range.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/audio_source.h"
#include "tests/engine/sound/sound_fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryAudioFile file(std::vector<uint8_t>(data, data + size));
    std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
    if (!source) return 0;
    const WAVEFORMATEX* format = source->GetFormat();
    if (!format) return 0;
    source->GetLength();
    std::vector<uint8_t> buffer(4096);
    size_t total = 0;
    for (int i = 0; i < 64 && total < (1u << 20); ++i) {
        const uint32_t n =
            source->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), i % 2 == 0);
        if (n == 0) break;
        total += n;
        if (i == 8) source->SetRange(0, static_cast<int64_t>(total / 2));
        source->Tell();
    }
    source->ClearRange();
    source->Drain();
    source->Read(buffer.data(), 100, true);
    return 0;
}
