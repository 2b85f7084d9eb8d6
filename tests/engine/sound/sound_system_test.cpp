/*
 * Checks the sound system from its volume arithmetic up to the sound objects a program plays. The
 * first tests need no device: they cover the conversion tables, the silent system and the fade
 * list under a clock that stands still. The rest run on the fixture's virtual device, where a test
 * writes a constant tone, starts it, advances time and reads the average level, so that a wrong
 * volume, a missing sound or a stray one shows as a wrong number. Handles tie the steps together:
 * what a handle still names after a stop, a reuse or a flush is checked as closely as what is
 * heard.
 */
#include <gtest/gtest.h>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/sound/fade_list.h"
#include "engine/sound/sound.h"
#include "engine/sound/volume_conversion.h"
#include "platform/dsound/sound_mixer.h"
#include "platform/kernel/clock.h"
#include "platform/user/scripted_input.h"
#include "platform/user/user.h"
#include "tests/engine/sound/sound_system_fixture.h"

namespace {

TEST(VolumeConversionTest, Tables) {
    struct Case {
        int amp, volume;
        LONG level;
    };
    // The rows fit volume * amp - 10000, in hundredths of a decibel: 50 * 80 - 10000 = -6000. An
    // amp of 150 takes full volume above 0, to 5000, so the result is not cut off there.
    for (const Case& c :
         {Case{100, 0, -10000}, Case{100, 100, 0}, Case{100, 50, -5000}, Case{100, 1, -9900},
          Case{150, 100, 5000}, Case{0, 100, -10000}, Case{80, 50, -6000}}) {
        EXPECT_EQ(VolumeToDirectSound(VolumeConversion{c.amp, 100}, c.volume), c.level)
            << c.amp << " " << c.volume;
    }
    // The way back divides by amp: (-6000 + 10000) / 80 = 50. A level below -10000 still gives 0,
    // and an amp of 0 gives 0 instead of a division by zero.
    for (const Case& c : {Case{100, 0, -10000}, Case{100, 0, -10001}, Case{100, 100, 0},
                          Case{100, 50, -5000}, Case{0, 0, 0}, Case{80, 50, -6000}}) {
        EXPECT_EQ(VolumeFromDirectSound(VolumeConversion{c.amp, 100}, c.level), c.volume)
            << c.amp << " " << c.level;
    }
    const VolumeConversion c;
    struct Pan {
        int pan;
        LONG level;
    };
    for (const Pan& p : {Pan{100, 10000}, Pan{-100, -10000}, Pan{-37, -3700}, Pan{0, 0}}) {
        EXPECT_EQ(PanToDirectSound(c, p.pan), p.level);
        EXPECT_EQ(PanFromDirectSound(c, p.level), p.pan);
    }
    // One step beyond either end of the range is held at the end.
    EXPECT_EQ(PanFromDirectSound(c, 10001), 100);
    EXPECT_EQ(PanFromDirectSound(c, -10001), -100);
}

TEST(NullSoundSystemTest, AnswersEveryCallSilently) {
    NullSoundSystem s;
    WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    // The calls get a mix of real data and null readers, and the answer is the same handle 0.
    int16_t data[4] = {};
    EXPECT_EQ(s.LoadSample("x"), 0);
    EXPECT_EQ(s.LoadSampleFromMemory(&f, data, 8), 0);
    EXPECT_EQ(s.LoadSampleFromReader(&f, nullptr, 8, "x"), 0);
    EXPECT_EQ(s.PlaySample("x", 100, 0, 0), 0);
    EXPECT_EQ(s.PlaySampleLooped("x", 100, 0, 0), 0);
    EXPECT_EQ(s.PlaySampleFromMemory(&f, data, 8, 100, 0, 0), 0);
    EXPECT_EQ(s.OpenStream(&f, nullptr, false), 0);
    EXPECT_EQ(s.OpenPcmStream(&f, nullptr, false), 0);
    EXPECT_EQ(s.OpenFileStream("x", 1000), 0);
    EXPECT_EQ(s.PlayFileStream("x", 100, 0, 0, 1000), 0);
    EXPECT_EQ(s.PlayFileStreamLooped("x", 100, 0, 0, 1000), 0);
    s.Stop(1, 0);
    s.Pause(1, 0);
    s.Resume(1, 0);
    s.SetLoop(1, 0, -1);
    s.ClearLoop(1);
    s.SetVolume(1, 50, 0);
    s.SetPan(1, 50);
    // A handle from the range that streams use, while the calls above take one from the sample
    // range.
    s.FillStream(0x40000001);
    s.FlushSampleCache();
    s.SuspendStreams();
    s.ResumeStreams();
    EXPECT_EQ(s.GetVolume(1), 0);
    EXPECT_EQ(s.GetPan(1), 0);
    EXPECT_FALSE(s.IsPlaying(1));
    EXPECT_TRUE(s.IsValid(1));
    // Handle 0 counts as ended, so a caller that waits for the end of a sound it could not start
    // does not wait forever.
    EXPECT_TRUE(s.IsAtEnd(0));
    EXPECT_TRUE(s.IsInitialised());
    EXPECT_FALSE(s.IsEnabled());
    // Without a system of the program's own, sounds reach this one.
    SetTheSoundSystem(nullptr);
    EXPECT_FALSE(TheSoundSystem().IsEnabled());
}

// Records what the fade list does to it.
class FakeSound : public SoundBuffer {
  public:
    // The overrides keep the level in a field and touch no buffer, so the list can be tested
    // without a device.
    LONG GetVolume() override { return volume; }
    void SetVolume(LONG v) override { volume = v; }
    void Stop() override { stopped = true; }
    void Finish() override { finished = true; }
    LONG volume = 0;
    bool stopped = false;
    bool finished = false;
};

TEST(FadeListTest, StepFollowsTime) {
    // The clock is not advanced in this test, so the ramps are driven by the times handed to
    // StepAt.
    VirtualClock clock(1000);
    ScopedKernelClock use(&clock);
    FadeList fades;
    FakeSound sound;
    // The ramp starts from the level the sound has when it is added, so this must be set before
    // Add.
    sound.volume = -10000;
    const DWORD start = fades.Now();
    fades.Add(&sound, 0, 1000, kFadeStop);
    struct Step {
        DWORD at;
        LONG volume;
        bool stopped;
    };
    // From -10000 to 0 in 1000 ms is 10 units a millisecond: 250 ms gives -7500 and 999 ms gives
    // -10. The stop action waits for the end of the ramp and has not happened one millisecond
    // before it.
    for (const Step& s : {Step{0, -10000, false}, Step{100, -9000, false}, Step{250, -7500, false},
                          Step{999, -10, false}, Step{1000, 0, true}}) {
        fades.StepAt(start + s.at);
        EXPECT_EQ(sound.volume, s.volume) << s.at;
        EXPECT_EQ(sound.stopped, s.stopped) << s.at;
    }
    EXPECT_EQ(fades.Count(), 0);

    // A new ramp of the same sound replaces the old one; removing it leaves
    // the sound alone.
    FakeSound other;
    fades.Add(&other, -5000, 500, 0);
    fades.Add(&other, -2000, 500, kFadeStop | kFadeFinish);
    EXPECT_EQ(fades.Count(), 1);
    // Halfway from 0 to -2000 is -1000. Had the first ramp survived, its own half would have given
    // -2500.
    fades.StepAt(start + 250);
    EXPECT_EQ(other.volume, -1000);
    fades.Remove(&other);
    // Well past the end of the removed ramp: neither its target nor its end actions may still
    // arrive.
    fades.StepAt(start + 2000);
    EXPECT_EQ(other.volume, -1000);
    EXPECT_FALSE(other.stopped);
    // Already at the target: nothing to ramp, but the end action happens.
    FakeSound quiet;
    quiet.volume = -10000;
    // The actions happen inside Add, since no step follows before the checks.
    fades.Add(&quiet, -10000, 500, kFadeStop | kFadeFinish);
    EXPECT_EQ(fades.Count(), 0);
    EXPECT_TRUE(quiet.stopped);
    EXPECT_TRUE(quiet.finished);
}

using SoundSystemTest = SoundSystemFixture;

TEST_F(SoundSystemTest, StartUpFallsBack) {
    struct Case {
        const char* what;
        std::vector<DWORD> refused_levels;
        std::vector<DWORD> refused_rates;
        int flags;
        bool initialised;
        bool primary;
        DWORD rate;
    };
    // Two fallbacks are traced here. The cooperative level goes from exclusive to priority to
    // normal, and a system at normal level works without a primary buffer. The rate goes from
    // 44100 to 22050 when flag 8 is set; if both are refused there is again no primary, yet the
    // system counts as initialised. Start-up fails when no level at all is granted.
    const Case cases[] = {
        {"exclusive, 22050 Hz", {}, {}, 1, true, true, 22050},
        {"high rate", {}, {}, 9, true, true, 44100},
        {"high rate refused", {}, {44100}, 9, true, true, 22050},
        {"no rate", {}, {44100, 22050}, 9, true, false, 0},
        {"priority", {DSSCL_EXCLUSIVE}, {}, 1, true, true, 22050},
        {"normal: no primary", {DSSCL_EXCLUSIVE, DSSCL_PRIORITY}, {}, 1, true, false, 0},
        {"nothing", {DSSCL_EXCLUSIVE, DSSCL_PRIORITY, DSSCL_NORMAL}, {}, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        // Refusals stay with a device, so each case gets its own. The system is declared last and
        // is therefore destroyed before the device scope ends.
        auto device = std::make_shared<VirtualSoundDevice>();
        for (DWORD l : c.refused_levels) device->RefuseCooperativeLevel(l);
        for (DWORD r : c.refused_rates) device->RefusePrimaryRate(r);
        ScopedSoundDevice use(device);
        auto system = MakeSystem(c.flags);
        EXPECT_EQ(system->IsInitialised(), c.initialised) << c.what;
        EXPECT_EQ(system->Device().primary != nullptr, c.primary) << c.what;
        if (c.primary) {
            WAVEFORMATEX f{};
            system->Device().primary->GetFormat(&f, sizeof f, nullptr);
            EXPECT_EQ(f.nSamplesPerSec, c.rate) << c.what;
            DWORD status = 0;
            system->Device().primary->GetStatus(&status);
            // The primary buffer is already running although no sound has been created.
            EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
        }
    }
    struct Flags {
        int flags;
        DWORD buffer_flags;
    };
    // Bit 1 means no focus flag, bit 2 global focus, and neither of them sticky focus. Bit 4 adds
    // pan control to whichever applies, and bit 8 leaves the buffer flags alone.
    for (const Flags& f :
         {Flags{1, 0}, Flags{9, 0}, Flags{0, DSBCAPS_STICKYFOCUS}, Flags{2, DSBCAPS_GLOBALFOCUS},
          Flags{5, DSBCAPS_CTRLPAN}, Flags{6, DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPAN}}) {
        EXPECT_EQ(MakeSystem(f.flags)->Device().buffer_flags, f.buffer_flags) << f.flags;
    }
    // The factory makes device flags 0 into 1.
    auto made = CreateSoundSystem(files_.get(), nullptr, 0, 100, 100, 0);
    EXPECT_EQ(static_cast<DirectSoundSystem*>(made.get())->Device().buffer_flags, 0u);
    // Set before the next system is made, which picks the property up from the device at start-up.
    device_->SetEmulated(true);
    EXPECT_TRUE(MakeSystem()->Device().emulated);
}

TEST_F(SoundSystemTest, ConfigurationChoosesTheSystem) {
    struct Case {
        int sound_init;
        bool device;
        bool enabled;
    };
    // Switching sound off and having no device end the same way: a system that is not enabled but
    // still reports itself initialised, so a program can run on without sound.
    for (const Case& c : {Case{1, true, true}, Case{0, true, false}, Case{1, false, false}}) {
        Registry registry;
        registry.AddConfigSection("\\TROVIK");
        registry.SetInt("\\TROVIK\\SoundInit", c.sound_init);
        registry.SetInt("\\TROVIK\\SoundHQ", 1);
        ScopedSoundDevice use(c.device ? device_ : nullptr);
        auto system = CreateConfiguredSoundSystem(registry, files_.get(), nullptr);
        EXPECT_EQ(system->IsEnabled(), c.enabled);
        EXPECT_TRUE(system->IsInitialised());
        // The cast below holds for an enabled system; a disabled one is of another kind.
        if (c.enabled) {
            WAVEFORMATEX f{};
            static_cast<DirectSoundSystem*>(system.get())
                ->Device()
                .primary->GetFormat(&f, sizeof f, nullptr);
            EXPECT_EQ(f.nSamplesPerSec, 44100u);
        }
    }
}

TEST_F(SoundSystemTest, HandlesOfReusedSamples) {
    WriteTone("wav/common/ok.wav", 1000, 2205);  // 100 ms
    auto s = MakeSystem();
    const char* ok = "wav\\common\\ok.wav";
    const int first = s->PlaySample(ok, 100, 0, 0);
    const int second = s->PlaySample(ok, 100, 0, 0);
    // Sample handles count up from 1 in each new system. The second play gets a buffer of its own
    // because the first is still busy.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(s->IsPlaying(first));
    SoundBuffer* older = s->FindSound(first);
    SoundBuffer* newer = s->FindSound(second);
    EXPECT_NE(older, newer);
    // Twice the length of the tone, so both samples are idle and free for reuse.
    device_->AdvanceMs(200);
    EXPECT_FALSE(s->IsPlaying(first));
    EXPECT_TRUE(s->IsAtEnd(second));
    // The newest idle sample of the name comes back, from its start, under a
    // new handle; case does not matter.
    const int third = s->PlaySample("WAV\\COMMON\\OK.WAV", 100, 0, 0);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(s->FindSound(third), newer);
    EXPECT_EQ(s->FindSound(first), older);
    // Reuse moves the buffer to the new handle, so the old handle names nothing. It then counts as
    // ended, which keeps code that still holds it from waiting on somebody else's sound.
    EXPECT_FALSE(s->IsValid(second));
    EXPECT_TRUE(s->IsAtEnd(second));
    EXPECT_TRUE(s->IsPlaying(third));
    EXPECT_FALSE(s->IsAtEnd(third));
    EXPECT_EQ(Level(50), 1000);
    // Missing files and empty names give 0, and 0 does nothing.
    EXPECT_EQ(s->PlaySample("wav\\common\\missing.wav", 100, 0, 0), 0);
    s->Stop(0, 0);
    EXPECT_TRUE(s->IsAtEnd(0));
}

// The program's window on the headless queue, shown (so the program is
// active) until the scope ends.
class ShownWindow {
  public:
    ShownWindow() {
        // Comes before the window is made, so that window and focus events run on the scripted
        // queue from the start.
        UseScriptedInput();
        WNDCLASSEXA wc{};
        wc.cbSize = kWndClassExASize;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "SoundFocusWindow";
        RegisterClassExA(&wc);  // already there after the first test of the process
        window_ = CreateWindowExA(0, "SoundFocusWindow", "sound", 0, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
        ShowWindow(window_, SW_SHOW);
    }
    ~ShownWindow() {
        DestroyWindow(window_);
        // Handles what destroying the window left in the queue, so the next window does not
        // receive it. The input is switched back after that.
        Drain();
        UseSdlInput();
    }
    HWND Handle() const { return window_; }
    // The focus moves as the user would move it, and the messages are handled.
    void Focus(bool gained) {
        // The event only enters the queue here; the focus change takes effect while Drain
        // dispatches it.
        AppendScript({ScriptedEvent::Of(gained ? ScriptedEvent::kFocusGained
                                               : ScriptedEvent::kFocusLost)});
        Drain();
    }

  private:
    // PeekMessage does not block, so the loop ends as soon as the queue is empty. The null window
    // takes messages for all windows of this thread.
    static void Drain() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    HWND window_ = nullptr;
};

TEST_F(SoundSystemFixture, BuffersWithoutFocusFlagsAreSilentWhileTheProgramIsInactive) {
    // Four seconds long, far more than the 150 ms each case plays, so the stream cannot run out
    // and look like lost focus.
    WriteTone("wav/common/hum.wav", 1000, 22050 * 4);
    struct Case {
        int flags;
        bool heard_inactive;
    };
    // 1: no focus flags (what the program asks for); 2: global focus; 8: sticky.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{8, true}}) {
        ShownWindow window;
        auto s = MakeSystem(c.flags, 0, 100, window.Handle());
        const int sample = s->PlaySampleLooped("wav\\common\\hum.wav", 100, 0, 0);
        const int stream = s->PlayFileStream("wav\\common\\hum.wav", 100, 0, 0, 1000);
        ASSERT_NE(sample, 0);
        ASSERT_NE(stream, 0);
        // A sample and a stream of 1000 each add up to 2000, so losing either one would show as
        // 1000.
        EXPECT_EQ(Level(50), 2000) << c.flags;
        window.Focus(false);
        EXPECT_EQ(Level(50), c.heard_inactive ? 2000 : 0) << c.flags;
        // Sounds go on meanwhile, and are heard again with the focus.
        EXPECT_TRUE(s->IsPlaying(sample));
        EXPECT_TRUE(s->IsPlaying(stream));
        window.Focus(true);
        EXPECT_EQ(Level(50), 2000) << c.flags;
        // The system goes before the window whose handle it was given.
        s.reset();
    }
}

TEST_F(SoundSystemTest, CacheLimits) {
    for (int i = 0; i < 4; ++i)
        WriteTone("wav/common/s" + std::to_string(i) + ".wav", 100, 2000);  // 4000 bytes
    auto name = [](int i) { return "wav\\common\\s" + std::to_string(i) + ".wav"; };
    struct Case {
        int limit;
        std::vector<bool> kept;  // after loading all four idle samples
    };
    // Each sample takes 2000 * 2 = 4000 bytes. With a limit of 10000 the third load makes 12000
    // and drops the oldest, and the fourth does so again, leaving the last two at 8000. With a
    // limit of 0 the sample just loaded still stays, since dropping it would make its new handle
    // useless.
    for (const Case& c :
         {Case{0, {false, false, false, true}}, Case{1000000, {true, true, true, true}},
          Case{10000, {false, false, true, true}}}) {
        auto s = MakeSystem(1, c.limit);
        std::vector<int> handles;
        for (int i = 0; i < 4; ++i) handles.push_back(s->LoadSample(name(i).c_str()));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s->IsValid(handles[i]), c.kept[i]) << c.limit << " " << i;
    }
    // A playing sample is never dropped for room.
    auto s = MakeSystem(1, 0);
    const int playing = s->PlaySample(name(0).c_str(), 100, 0, 0);
    const int idle = s->LoadSample(name(1).c_str());
    s->LoadSample(name(2).c_str());
    EXPECT_TRUE(s->IsValid(playing));
    EXPECT_FALSE(s->IsValid(idle));
    // The limit is 0, yet 8000 bytes remain: the playing sample and the one loaded last. The idle
    // one between them made way.
    EXPECT_EQ(s->Cache().BytesInUse(), 8000);
    // Unlike making room, a flush drops playing samples too.
    s->FlushSampleCache();
    EXPECT_FALSE(s->IsValid(playing));
    EXPECT_EQ(s->Cache().BytesInUse(), 0);
}

TEST_F(SoundSystemTest, StopFinishAndVolumeOfStoppedSounds) {
    WriteTone("wav/common/long.wav", 8000, 22050);
    auto s = MakeSystem();
    const int h = s->PlaySample("wav\\common\\long.wav", 100, 0, 0);
    EXPECT_EQ(Level(20), 8000);
    s->Stop(h, 0);
    EXPECT_TRUE(s->IsAtEnd(h));
    EXPECT_FALSE(s->IsPlaying(h));
    // Playing a finished sample gives nothing audible.
    s->Resume(h, 0);
    // Resume continues from where a sample stands, and a stopped one stands at its end. This is
    // what separates Stop from Pause.
    EXPECT_EQ(Level(20), 0);
    // Reloading it rewinds it.
    const int again = s->PlaySample("wav\\common\\long.wav", 100, 0, 0);
    EXPECT_EQ(Level(20), 8000);
    // A volume given while stopped only matters for the next Resume.
    s->Pause(again, 0);
    s->SetVolume(again, 40, 0);
    // The getter reports the volume in force, not the one waiting for Resume.
    EXPECT_EQ(s->GetVolume(again), 100);
    EXPECT_EQ(Level(20), 0);
    s->Resume(again, 0);
    EXPECT_EQ(s->GetVolume(again), 40);
    // Volume 40 is level 40 * 100 - 10000 = -6000, or -60 dB, a factor of 0.001: 8000 becomes 8.
    EXPECT_NEAR(Level(20), 8000 / 1000, 2);  // -60 dB
    s->SetVolume(again, 80, 0);
    EXPECT_EQ(s->GetVolume(again), 80);
    // While the sound plays the change applies at once: level -2000 is -20 dB, a factor of 0.1.
    EXPECT_NEAR(Level(20), 800, 2);  // -20 dB
}

TEST_F(SoundSystemTest, LostSamplesReloadFromTheirFile) {
    WriteTone("wav/common/lost.wav", 2500, 22050);
    auto s = MakeSystem();
    const int h = s->PlaySample("wav\\common\\lost.wav", 100, 0, 0);
    EXPECT_EQ(Level(10), 2500);
    // Buffer contents are gone from here on; Resume has to notice, restore the buffer and read the
    // file again.
    device_->LoseBuffers();
    s->Resume(h, 0);
    EXPECT_EQ(Level(10), 2500);
    // A memory sample cannot reload: it comes back silent.
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    std::vector<int16_t> data(22050, 700);
    const int m = s->PlaySampleFromMemory(&f, data.data(), 44100, 100, 0, 0);
    // The first tone is stopped so that the mix holds nothing but the memory sample.
    s->Stop(h, 0);
    EXPECT_EQ(Level(10), 700);
    device_->LoseBuffers();
    s->Resume(m, 0);
    // The buffer itself is restored and runs; it is the contents that stay zero.
    EXPECT_TRUE(s->IsPlaying(m));
    EXPECT_EQ(Level(10), 0);
}

TEST_F(SoundSystemTest, SampleOfADamagedFileLastsAsLongAsItsData) {
    // 100 ms of sound in a file whose data chunk claims 64 MB (over 25 minutes).
    WriteFile("wav/common/damaged.wav", WavWriter()
                                            .Format(PcmFormat(1, 22050, 16))
                                            .Data(std::vector<int16_t>(2205, 900), 64 << 20)
                                            .File());
    auto s = MakeSystem();
    const int h = s->PlaySample("wav\\common\\damaged.wav", 100, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Level(50), 900);
    // The tone lasts 100 ms and 50 are used up, so this stretch is half 900 and half silence: 450.
    // A higher value would mean that something followed the real data.
    EXPECT_EQ(Level(100), 450);
    EXPECT_FALSE(s->IsPlaying(h));
    EXPECT_EQ(Level(50), 0);
    std::filesystem::remove("wav/common/damaged.wav");
}

TEST_F(SoundSystemTest, ReaderStreams) {
    auto s = MakeSystem();
    std::vector<int16_t> data(44100, 321);
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    // The final true hands the reader over to the stream, so the test never deletes it. The 44100
    // samples are 88200 bytes, two seconds of sound.
    const int a = s->OpenPcmStream(&f, new MemoryReader(data.data(), 88200), true);
    // Stream handles start at 0x40000001 and sample handles at 1, so the number alone tells the
    // two kinds apart.
    EXPECT_EQ(a, 0x40000001);
    EXPECT_TRUE(s->IsValid(a));
    s->Resume(a, 0);
    EXPECT_EQ(Level(100), 321);
    s->FillStream(a);
    EXPECT_TRUE(s->IsPlaying(a));
    // A stream stops at once, whatever the fade, and its handle names nothing.
    s->Stop(a, 2000);
    EXPECT_FALSE(s->IsValid(a));
    EXPECT_FALSE(s->IsPlaying(a));
    EXPECT_TRUE(s->IsAtEnd(a));
    EXPECT_EQ(Level(100), 0);
    // Filling a stream that is already gone must do nothing, since a filling thread can be one
    // call behind a stop.
    s->FillStream(a);
    const int b = s->OpenPcmStream(&f, new MemoryReader(data.data(), 88200), true);
    // The number of the closed stream is not given out again, so a stale handle cannot reach the
    // new one.
    EXPECT_EQ(b, 0x40000002);
    // A format the mixer cannot play gives no stream (and the owned reader
    // goes with it).
    WAVEFORMATEX odd = f;
    odd.wBitsPerSample = 12;
    EXPECT_EQ(s->OpenPcmStream(&odd, new MemoryReader(data.data(), 100), true), 0);
}

TEST_F(SoundSystemTest, StreamsDropWhenAtTheirEnd) {
    auto s = MakeSystem();
    std::vector<int16_t> data(100, 5);
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    const int a = s->OpenPcmStream(&f, new MemoryReader(data.data(), 200), true);
    s->Resume(a, 0);
    // 100 samples last under 5 ms, but the stream has to be filled and played on before it notices
    // its end. The count stops the loop after five seconds of device time should that never
    // happen.
    for (int i = 0; i < 20 && !s->IsAtEnd(a); ++i) {
        device_->AdvanceMs(250);
        s->FillStream(a);
    }
    EXPECT_TRUE(s->IsAtEnd(a));
    EXPECT_TRUE(s->IsValid(a));
    // An ended stream keeps its handle until another one is opened; that call clears it away.
    s->OpenPcmStream(&f, new MemoryReader(data.data(), 200), true);
    EXPECT_FALSE(s->IsValid(a));
}

}  // namespace

namespace {

TEST_F(SoundSystemTest, SoundObjectsTryTheModuleThenTheLanguage) {
    std::filesystem::create_directories("wav/zaba");
    std::filesystem::create_directories("polish/wav/zaba");
    // The same name at different levels in the two folders: the level heard tells which file was
    // opened.
    WriteTone("wav/zaba/both.wav", 1000, 22050);
    WriteTone("polish/wav/zaba/both.wav", 2000, 22050);
    WriteTone("polish/wav/zaba/speech.wav", 3000, 22050);
    auto s = MakeSystem();
    // These three settings are global and outlast the test, so they are put back at its end.
    SetTheSoundSystem(s.get());
    SetModuleFolder("zaba");
    TheAssetPaths->SetLanguage("polish");
    struct Case {
        const char* name;
        bool stream;
        int level;
    };
    // A name in both folders comes from the module's own folder at 1000. One that exists only
    // under the language comes from there at 3000. A name found in neither leaves the handle at 0.
    for (const Case& c : {Case{"both.wav", false, 1000}, Case{"speech.wav", false, 3000},
                          Case{"both.wav", true, 1000}, Case{"speech.wav", true, 3000},
                          Case{"none.wav", false, 0}}) {
        RefPtr<Sound> sound = c.stream ? RefPtr<Sound>(new StreamSound(c.name, 100))
                                       : RefPtr<Sound>(new SampleSound(c.name, 100));
        sound->Play();
        EXPECT_EQ(sound->Handle() != 0, c.level != 0) << c.name;
        EXPECT_EQ(sound->IsPlaying(), c.level != 0) << c.name;
        EXPECT_EQ(Level(20), c.level) << c.name << (c.stream ? " streamed" : "");
        // Playing again while it plays changes nothing.
        const int handle = sound->Handle();
        sound->Play();
        EXPECT_EQ(sound->Handle(), handle);
        // Letting go of the last reference ends the sound, so the next case starts from a silent
        // mix.
        sound = nullptr;  // stops it
        EXPECT_EQ(Level(20), 0) << c.name;
    }
    // Preloading gives a valid handle without starting anything.
    RefPtr<Sound> preloaded(new SampleSound("speech.wav", 50));
    preloaded->Preload();
    EXPECT_TRUE(s->IsValid(preloaded->Handle()));
    EXPECT_FALSE(preloaded->IsPlaying());
    preloaded = nullptr;
    SetModuleFolder("");
    TheAssetPaths->SetLanguage("");
    // The global pointer is cleared before the system it points to is destroyed.
    SetTheSoundSystem(nullptr);
}

}  // namespace

namespace {

TEST_F(SoundSystemTest, SamplesFromReadersAreCachedByName) {
    auto s = MakeSystem();
    std::vector<int16_t> pcm(4410, 1500);
    std::vector<uint8_t> bytes(pcm.size() * 2);
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    MemoryAudioFile track(bytes);
    // The track holds bare samples without a header: the format and length come from the
    // arguments, and the name serves as the key in the cache.
    const int h = s->LoadSampleFromReader(&f, &track.stream, 8820, "film.av");
    ASSERT_NE(h, 0);
    EXPECT_EQ(s->FindSound(h)->Size(), 8820u);
    s->Resume(h, 0);
    EXPECT_EQ(Level(50), 1500);
    device_->AdvanceMs(200);
    // Throws away what has been mixed so far, so the next level measures the second play alone.
    device_->TakeOutput();
    // Idle now: the same name takes the cached sample, without reading.
    const int again = s->LoadSampleFromReader(&f, nullptr, 8820, "FILM.AV");
    EXPECT_EQ(again, h + 1);
    EXPECT_FALSE(s->IsValid(h));
    s->Resume(again, 0);
    EXPECT_EQ(Level(50), 1500);
    // Memory samples are never reused.
    const int m1 = s->LoadSampleFromMemory(&f, bytes.data(), 100);
    const int m2 = s->LoadSampleFromMemory(&f, bytes.data(), 100);
    EXPECT_NE(s->FindSound(m1), s->FindSound(m2));
    EXPECT_EQ(s->LoadSampleFromMemory(&f, nullptr, 100), 0);
}

}  // namespace
