// Mixing speed: 16 voices of 22050 Hz 16-bit mono PCM into a 44100 Hz stereo
// device, looping, each at its own volume and pan.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/dsound/sound_mixer.h"

static void BM_Mix16Voices(benchmark::State& state) {
    auto mixer = std::make_shared<SoundMixer>(44100);
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    std::vector<MixerBuffer*> voices;
    // A fixed seed gives the same noise in every run, so timings can be compared.
    std::mt19937 random(7);
    std::vector<int16_t> noise(22050);
    for (int16_t& s : noise) s = static_cast<int16_t>(random() % 8000) - 4000;
    for (int i = 0; i < 16; ++i) {
        auto* b = new MixerBuffer(mixer, f, 44100, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 1024);
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // Locking from offset 0 cannot wrap, so the first part takes all 44100 bytes: one second,
        // 22050 samples of two bytes.
        b->Lock(0, 44100, &p1, &n1, &p2, &n2, 0);
        std::memcpy(p1, noise.data(), n1);
        b->Unlock(p1, n1, p2, n2);
        // Hundredths of a decibel: from 0 for the first voice down to -1500, or -15 dB, for the
        // last.
        b->SetVolume(-100 * i);
        b->SetPan(500 * (i - 8));
        // Byte offsets 0 to 30000, all even, so each voice starts on a whole sample.
        b->SetCurrentPosition(static_cast<DWORD>(i) * 2000);
        b->Play(0, 0, DSBPLAY_LOOPING);
        voices.push_back(b);
    }
    const int frames = 1024;
    std::vector<int16_t> out(frames * 2);
    for (auto _ : state) {
        mixer->Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound mixed per second of measured time; one pass of 1024 frames is about 23 ms
    // of sound.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * frames / 44100.0, benchmark::Counter::kIsRate);
    for (MixerBuffer* b : voices) b->Release();
}
BENCHMARK(BM_Mix16Voices);
BENCHMARK_MAIN();
