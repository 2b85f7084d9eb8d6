/*
 * Runs the parts of the sound system that work on threads of their own: fades, the refilling of
 * file streams, and the real output through SDL. A test moves virtual time forward and then gives
 * the other thread real time to react, either by polling a condition or by a short sleep between
 * steps. One test fills streams from a second thread while the first opens and stops them. The
 * last plays in real time, lets SDL write the mix to a file and measures each sound there by its
 * frequency.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/dsound/sound_mixer.h"
#include "platform/kernel/clock.h"
#include "tests/engine/sound/sound_system_fixture.h"

namespace {

using namespace std::chrono_literals;

// Polls until the condition holds, for at most two seconds.
template <class F>
bool Eventually(F f) {
    // The condition may be called up to 401 times, so it must bear repeating; one caller uses it
    // to advance the device as well.
    for (int i = 0; i < 400; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return f();
}

class SoundThreadsTest : public SoundSystemFixture {};

TEST_F(SoundThreadsTest, PauseAndResumeFadeAndRestoreTheVolume) {
    VirtualClock clock(5000);
    ScopedKernelClock use(&clock);
    WriteTone("wav/common/music.wav", 8000, 22050 * 4);
    auto s = MakeSystem();
    const int h = s->PlaySample("wav\\common\\music.wav", 90, 0, 0);
    ASSERT_EQ(s->GetVolume(h), 90);
    s->Pause(h, 500);
    // Volume 90 is level -1000. The clock then stands still, so the value halfway stays put and
    // polling cannot miss it.
    clock.AdvanceMs(250);
    // Halfway from -1000 to -10000.
    EXPECT_TRUE(Eventually([&] { return s->FindSound(h)->GetVolume() == -5500; }));
    EXPECT_TRUE(s->IsPlaying(h));
    // 550 ms in all, past the 500 ms ramp, so the pause at its end takes place.
    clock.AdvanceMs(300);
    EXPECT_TRUE(Eventually([&] { return !s->IsPlaying(h); }));
    EXPECT_FALSE(s->IsAtEnd(h));  // paused, not finished
    s->Resume(h, 500);
    EXPECT_TRUE(s->IsPlaying(h));
    // Resume starts from silence and climbs back to 90, the volume in force before the pause
    // rather than the one the fade ended on.
    EXPECT_EQ(s->GetVolume(h), 0);
    clock.AdvanceMs(600);
    EXPECT_TRUE(Eventually([&] { return s->GetVolume(h) == 90; }));
    EXPECT_TRUE(s->IsPlaying(h));
    // A fading stop ends the sample: stopped and at its end.
    s->Stop(h, 300);
    clock.AdvanceMs(400);
    EXPECT_TRUE(Eventually([&] { return s->IsAtEnd(h) && !s->IsPlaying(h); }));
    // A fade in from silence.
    const int g = s->PlaySample("wav\\common\\music.wav", 100, 0, 1000);
    EXPECT_EQ(s->GetVolume(g), 0);
    clock.AdvanceMs(1100);
    EXPECT_TRUE(Eventually([&] { return s->GetVolume(g) == 100; }));
}

TEST_F(SoundThreadsTest, FileStreamsAreRefilledByTheirWorker) {
    // Two seconds at 5000, then one at 2500.
    std::vector<int16_t> data(22050 * 2, 5000);
    data.insert(data.end(), 22050, 2500);
    // The small chunk before the data has to be skipped by the parser; read as sound it would
    // shift the levels below.
    WriteFile("wav/music.wav",
              WavWriter().Format(PcmFormat(1, 22050, 16)).Chunk("LIST", {1, 2}).Data(data).File());
    auto s = MakeSystem();
    const int h = s->PlayFileStream("wav\\music.wav", 100, 0, 0, 1000);
    ASSERT_EQ(h, 0x40000001);
    auto* buffer = dynamic_cast<MixerBuffer*>(s->FindSound(h)->Buffer());
    ASSERT_NE(buffer, nullptr);
    // The offsets lie 22050 bytes apart, half a second at 44100 bytes a second. The worker wakes
    // at each of them to refill.
    EXPECT_EQ(buffer->NotificationOffsets(), (std::vector<DWORD>{2, 22052, 44102, 66152}));
    std::vector<int> levels;
    for (int step = 0; step < 60 && !s->IsAtEnd(h); ++step) {
        levels.push_back(Level(100));
        // Device time runs about ten times faster than real time here; the pause gives the worker
        // its chance to refill before the play position catches up.
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(Eventually([&] {
        Level(100);
        return s->IsAtEnd(h);
    }));
    EXPECT_FALSE(s->IsPlaying(h));
    ASSERT_GE(levels.size(), 30u);
    // Two seconds at 5000 fill steps 0 to 18 with room to spare and the next second ends near step
    // 29. The steps around each change are left out, as they may hold some of both levels.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(levels[i], 5000) << i;
    for (int i = 21; i < 29; ++i) EXPECT_EQ(levels[i], 2500) << i;
    // After the data nothing is left in the mix.
    for (size_t i = 31; i < levels.size(); ++i) EXPECT_EQ(levels[i], 0) << i;
}

TEST_F(SoundThreadsTest, LoopingFileStreamsGoRound) {
    std::vector<int16_t> data(11025, 3000);  // half a second
    WriteFile("wav/loop.wav", WavWriter().Format(PcmFormat(1, 22050, 16)).Data(data).File());
    auto s = MakeSystem();
    const int h = s->PlayFileStreamLooped("wav\\loop.wav", 100, 0, 0, 1000);
    ASSERT_NE(h, 0);
    for (int step = 0; step < 40; ++step) {
        // 40 steps are 4 seconds, or eight rounds of the file. A gap at the seam would pull the
        // average of its step below 3000.
        ASSERT_EQ(Level(100), 3000) << step;
        std::this_thread::sleep_for(5ms);
        // Refilling rests for steps 11 and 12, 200 ms, which the sound already buffered has to
        // bridge.
        if (step == 10) s->SuspendStreams();
        if (step == 12) s->ResumeStreams();
    }
    EXPECT_TRUE(s->IsPlaying(h));
    s->ClearLoop(h);
    s->Stop(h, 0);
    EXPECT_FALSE(s->IsValid(h));
    EXPECT_EQ(s->OpenFileStream("wav\\none.wav", 1000), 0);
}

TEST_F(SoundThreadsTest, FillStreamFromAnotherThreadWhileStreamsComeAndGo) {
    auto s = MakeSystem();
    std::vector<int16_t> data(22050, 100);
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    std::atomic<bool> done{false};
    std::atomic<int> newest{0};
    std::thread video([&] {
        while (!done) {
            const int h = newest.load();
            // The handle may have been stopped since it was loaded, which is the overlap wanted
            // here. There is nothing to compare; the test passes if neither thread crashes or
            // hangs.
            if (h) s->FillStream(h);
        }
    });
    for (int i = 0; i < 100; ++i) {
        const int h = s->OpenPcmStream(&f, new MemoryReader(data.data(), 44100), true);
        s->Resume(h, 0);
        newest = h;
        device_->AdvanceMs(20);
        s->Stop(h, 0);
    }
    // Must come before the join, or the thread would never leave its loop.
    done = true;
    video.join();
}

// Amplitude of one frequency in a stretch of the left channel.
double ToneLevel(const std::vector<int16_t>& mix, size_t first_frame, size_t frames, double hz) {
    // Multiplies the signal by a cosine and a sine of the wanted frequency and sums both, so the
    // phase does not matter; 2 / frames scales the result to the amplitude. Other tones cancel out
    // when the stretch holds whole cycles of them: 441 frames are 10 ms, which is 6, 10 and 15
    // cycles of 600, 1000 and 1500 Hz.
    double re = 0, im = 0;
    for (size_t i = 0; i < frames && first_frame + i < mix.size() / 2; ++i) {
        const double phase = 2 * M_PI * hz * static_cast<double>(first_frame + i) / 44100.0;
        re += mix[2 * (first_frame + i)] * std::cos(phase);
        im += mix[2 * (first_frame + i)] * std::sin(phase);
    }
    return 2 * std::sqrt(re * re + im * im) / static_cast<double>(frames);
}

void WriteSine(const std::string& path, double hz, int amplitude, double seconds) {
    std::vector<int16_t> v(static_cast<size_t>(22050 * seconds));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / 22050.0));
    WriteFile(path, WavWriter().Format(PcmFormat(1, 22050, 16)).Data(v).File());
}

// The real mix through SDL's disk driver: a sample, a looping sample and a
// streamed file with a fade, each at its level and time.
TEST(SoundEndToEndTest, TheRecordedMixHoldsEverySound) {
    std::filesystem::create_directories("wav");
    WriteSine("wav/a.wav", 600, 8000, 0.3);
    WriteSine("wav/b.wav", 1000, 6000, 0.2);  // 200 whole cycles: loops cleanly
    WriteSine("wav/c.wav", 1500, 8000, 3.0);
    const std::string path = "mix.raw";
    std::remove(path.c_str());
    // The driver has to be chosen before the system below opens the audio device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    auto files = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
    {
        // The system lives in a block of its own, so its destructor closes the device and the
        // recording is complete before it is read.
        DirectSoundSystem s(files.get(), nullptr, 9, 100, 100, 0);
        ASSERT_TRUE(s.IsInitialised());
        std::this_thread::sleep_for(200ms);
        ASSERT_NE(s.PlaySample("wav\\a.wav", 100, 0, 0), 0);
        const int b = s.PlaySampleLooped("wav\\b.wav", 90, 0, 0);  // -10 dB
        ASSERT_NE(s.PlayFileStream("wav\\c.wav", 100, 0, 1000, 1000), 0);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1500ms);
        s.Stop(b, 0);
        const double stopped_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::this_thread::sleep_for(400ms);
        RecordProperty("b_stopped_ms", static_cast<int>(stopped_ms));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> mix(bytes.size() / 2);
    std::memcpy(mix.data(), bytes.data(), mix.size() * 2);
    ASSERT_GT(mix.size(), 2u * 44100 * 2);

    const size_t window = 441;  // 10 ms
    auto level = [&](double ms_from, double hz) {
        return ToneLevel(mix, static_cast<size_t>(ms_from * 44.1), window * 4, hz);
    };
    // The sample's onset is time 0.
    size_t onset = 0;
    // Searches in 10 ms steps for the first window where 600 Hz reaches half of its 8000. The
    // start of the recording is not fixed, so later times count from here.
    while (onset * window < mix.size() / 2 && ToneLevel(mix, onset * window, window, 600) < 4000)
        ++onset;
    ASSERT_LT(onset * window, mix.size() / 2);
    const double t0 = onset * 10.0;
    // The others start together with it, within 50 ms.
    EXPECT_GT(ToneLevel(mix, static_cast<size_t>((t0 + 50) * 44.1), window, 1000), 1000);
    EXPECT_LT(ToneLevel(mix, static_cast<size_t>((t0 - 60) * 44.1), window, 1000), 100);
    // The sample: 300 ms at its full level.
    EXPECT_NEAR(level(t0 + 100, 600), 8000, 400);
    EXPECT_LT(level(t0 + 360, 600), 200);
    // The looping sample at -10 dB, still there after many loops.
    EXPECT_NEAR(level(t0 + 100, 1000), 6000 * 0.316, 150);
    EXPECT_NEAR(level(t0 + 1300, 1000), 6000 * 0.316, 150);
    EXPECT_LT(level(t0 + 1700, 1000), 100);
    // The stream fades in over a second (steps of 100 ms in decibels).
    EXPECT_LT(level(t0 + 300, 1500), 40);
    // Around 850 ms the fade stands at the step of -20 dB, about 800, or already at -10 dB, about
    // 2530; 1600 give or take 1300 takes in both.
    EXPECT_NEAR(level(t0 + 850, 1500), 8000 * 0.2, 1300);
    EXPECT_NEAR(level(t0 + 1200, 1500), 8000, 400);
    EXPECT_NEAR(level(t0 + 1700, 1500), 8000, 400);
}

}  // namespace
