/*
 * Tests mixing with real threads and in real time. In the first test four threads share one
 * looping buffer: one advances the virtual device, one writes through locks, one changes volume
 * and pan, and one waits for the position event. The event and two atomics coordinate them. The
 * second test lets SDL's disk driver record for 300 ms, then reads the file back and counts
 * samples at the expected level.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/virtual_sound_device.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_object.h"

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

IDirectSoundBuffer* MakeBuffer(IDirectSound* ds, WAVEFORMATEX f, DWORD bytes, DWORD flags) {
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    return b;
}

// Several threads write, steer and query buffers while the device mixes.
TEST(MixerThreadsTest, BuffersAreSafeFromEveryThread) {
    auto device = std::make_shared<VirtualSoundDevice>();
    ScopedSoundDevice scope(device);
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    IDirectSoundBuffer* b =
        MakeBuffer(ds, Pcm(2, 22050, 16), 8820,
                   DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLPOSITIONNOTIFY);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    DSBPOSITIONNOTIFY at{4, event};
    notify->SetNotificationPositions(1, &at);
    notify->Release();
    b->Play(0, 0, DSBPLAY_LOOPING);

    std::atomic<bool> done{false};
    std::atomic<int> wakes{0};
    // Each ring passes the notification once; the mixer waits for the waiter
    // to see it before it goes on.
    std::thread mixer([&] {
        for (int ring = 0; ring < 6; ++ring) {
            // The ring of 8820 bytes is 2205 frames at 22050 Hz, or 4410 device frames at 44100
            // Hz, so each pass meets the position at least once.
            for (int i = 0; i < 18; ++i) device->Advance(256);  // 4608 frames: just over a ring
            // Waits at most 400 times 5 ms, two seconds, so a wake that never comes cannot hang
            // the test.
            for (int w = 0; w < 400 && wakes.load() <= ring; ++w)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        done = true;
        // done is stored before the event is set, so a waiter released by it finds the flag and
        // leaves its loop.
        SetEvent(event);
    });
    std::thread writer([&] {
        while (!done) {
            DWORD play = 0, write = 0;
            b->GetCurrentPosition(&play, &write);
            void* p1 = nullptr;
            void* p2 = nullptr;
            DWORD n1 = 0, n2 = 0;
            // 1000 bytes from the write cursor may run past the ring's end, so the second part is
            // filled when there is one.
            if (b->Lock(write, 1000, &p1, &n1, &p2, &n2, 0) == DS_OK) {
                std::memset(p1, 1, n1);
                if (p2) std::memset(p2, 1, n2);
                b->Unlock(p1, n1, p2, n2);
            }
        }
    });
    std::thread steer([&] {
        // v steps from 0 to -9900; the next remainder, -10000 % 10000, is 0 again. Volume and the
        // pan of -v thus stay within their ranges.
        for (LONG v = 0; !done; v = (v - 100) % 10000) {
            b->SetVolume(v);
            b->SetPan(-v);
            DWORD status = 0;
            b->GetStatus(&status);
        }
    });
    std::thread waiter([&] {
        while (!done) {
            if (WaitForSingleObject(event, 1000) == WAIT_OBJECT_0) ++wakes;
        }
    });
    // The writer and steer threads use b until they see done, so all are joined before it is
    // released.
    mixer.join();
    writer.join();
    steer.join();
    waiter.join();
    EXPECT_GE(wakes.load(), 6);
    b->Release();
    ds->Release();
    CloseHandle(event);
}

// The SDL disk driver records the real mix in real time.
TEST(SdlAudioTest, DiskDriverRecordsTheMix) {
    const std::string path = "dsound_disk.raw";
    // Removes an old recording, which could otherwise satisfy the check below.
    std::remove(path.c_str());
    // SDL reads these variables when it opens audio, so they must be set before the sound object
    // is created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    IDirectSoundBuffer* b = MakeBuffer(ds, Pcm(1, 22050, 16), 2000, DSBCAPS_CTRLVOLUME);
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(0, 2000, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::vector<int16_t> v(1000, 4000);
    std::memcpy(p1, v.data(), n1);
    b->Unlock(p1, n1, p2, n2);
    b->SetVolume(-600);  // half
    b->Play(0, 0, DSBPLAY_LOOPING);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    b->Release();
    ds->Release();
    // The environment belongs to the whole process, so this selects the dummy driver for audio
    // opened later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> mix(bytes.size() / 2);
    std::memcpy(mix.data(), bytes.data(), mix.size() * 2);
    int loud = 0;
    // 4000 at -6 dB is about 2005, the middle of the accepted range.
    for (int16_t s : mix) loud += s >= 1990 && s <= 2020;
    // Most of the recorded stereo samples carry the buffer at half volume.
    EXPECT_GT(loud, 44100 / 10);
}

}  // namespace
