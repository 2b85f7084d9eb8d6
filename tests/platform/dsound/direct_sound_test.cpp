/*
 * Drives the DirectSound emulation against a virtual device whose time the tests move with
 * Advance, so cursors, notifications and mixed samples can be checked against exact numbers. The
 * fixture installs a 44100 Hz device for the length of a test. A typical test creates a sound
 * object, fills a buffer through Lock and Unlock, plays it, advances the device by some output
 * frames and then reads the cursors or takes the mix. The mix is interleaved 16-bit stereo: frame
 * i is at out[2 * i] and out[2 * i + 1]. TakeOutput hands over what was mixed since the previous
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/virtual_sound_device.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_object.h"

namespace {

// Derives the block size and byte rate so that all fields agree: 2 channels of 16 bits at 22050 Hz
// give 4 bytes a frame and 88200 bytes a second. Tests of bad formats spoil a field afterwards.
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

// Lets unique_ptr give up a counted reference through Release instead of delete. The tests declare
// the sound object before its buffers, so the buffers are released first.
struct Released {
    void operator()(IUnknownLike* p) const {
        if (p) p->Release();
    }
};
using SoundPtr = std::unique_ptr<IDirectSound, Released>;
using BufferPtr = std::unique_ptr<IDirectSoundBuffer, Released>;

class DirectSoundTest : public ::testing::Test {
  protected:
    // The 441 returns in the cursor test as the lead of the write cursor over the play cursor, in
    // device frames: 10 ms.
    DirectSoundTest()
        : device_(std::make_shared<VirtualSoundDevice>(44100, 441)), scope_(device_) {}

    // Takes the priority level at once, so a test that needs another level calls DirectSoundCreate
    // itself.
    SoundPtr Create() {
        IDirectSound* ds = nullptr;
        EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        if (ds) {
            EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        }
        return SoundPtr(ds);
    }

    BufferPtr MakeBuffer(IDirectSound* ds, WAVEFORMATEX format, DWORD bytes,
                         DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2) {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &format};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        return BufferPtr(b);
    }

    // Fills a 16-bit buffer with one value.
    static void Fill16(IDirectSoundBuffer* b, DWORD bytes, int16_t value) {
        // Locking from offset 0 cannot wrap while bytes is within the buffer, so the first part
        // covers everything and the second is left alone. The ASSERT macros return from this
        // helper only, which is why it must be void.
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::vector<int16_t> v(n1 / 2, value);
        std::memcpy(p1, v.data(), n1);
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }

    // Must stay ahead of scope_: members are built in this order and scope_ is made from device_.
    std::shared_ptr<VirtualSoundDevice> device_;
    ScopedSoundDevice scope_;
};

TEST(DirectSoundCreateTest, FailsWithoutDevice) {
    ScopedSoundDevice none(nullptr);
    // The non-null start value shows that a failed creation clears the output pointer.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}

TEST_F(DirectSoundTest, CapsTellTheEmulatedDriver) {
    for (bool emulated : {false, true}) {
        device_->SetEmulated(emulated);
        SoundPtr ds = Create();
        DSCAPS caps{};
        caps.dwSize = sizeof caps;
        ASSERT_EQ(ds->GetCaps(&caps), DS_OK);
        EXPECT_EQ((caps.dwFlags & DSCAPS_EMULDRIVER) != 0, emulated);
        EXPECT_NE(caps.dwFlags & DSCAPS_PRIMARY16BIT, 0u);
    }
}

TEST_F(DirectSoundTest, CooperativeLevelsAndPrimaryFormat) {
    device_->RefuseCooperativeLevel(DSSCL_EXCLUSIVE);
    // The device refuses 44100 Hz for the primary buffer but not 22050, so once the level allows
    // SetFormat, cd fails with DSERR_BADFORMAT and half succeeds.
    device_->RefusePrimaryRate(44100);
    IDirectSound* raw = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &raw, nullptr), DS_OK);
    SoundPtr ds(raw);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DSERR_ALLOCATED);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 7), DSERR_INVALIDPARAM);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);

    // A primary buffer is described with zero bytes and no format; the format comes later through
    // SetFormat.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    BufferPtr hold(primary);
    WAVEFORMATEX cd = Pcm(2, 44100, 16);
    WAVEFORMATEX half = Pcm(2, 22050, 16);
    // The normal level may not set the output format.
    EXPECT_EQ(primary->SetFormat(&half), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&cd), DSERR_BADFORMAT);
    EXPECT_EQ(primary->SetFormat(&half), DS_OK);
    WAVEFORMATEX got{};
    ASSERT_EQ(primary->GetFormat(&got, sizeof got, nullptr), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 22050u);
    EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD status = 0;
    primary->GetStatus(&status);
    EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
}

TEST_F(DirectSoundTest, RefusesFormatsAndSizes) {
    SoundPtr ds = Create();
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    };
    WAVEFORMATEX adpcm = Pcm(1, 22050, 16);
    adpcm.wFormatTag = WAVE_FORMAT_ADPCM;
    WAVEFORMATEX bits24 = Pcm(1, 22050, 24);
    WAVEFORMATEX three = Pcm(3, 22050, 16);
    WAVEFORMATEX align = Pcm(2, 22050, 16);
    // Two 16-bit channels take 4 bytes a frame, so a block of 2 contradicts the other fields.
    align.nBlockAlign = 2;
    WAVEFORMATEX slow = Pcm(1, 50, 16);
    // The format rows use whole frames (999 bytes are 333 frames of 3, 1200 are 200 of 6), so the
    // size cannot be what is refused there. 1002 bytes are 250.5 frames of 4 and fail on size
    // alone. The last two rows show the lower limit: 2 bytes are too few, 4 are enough.
    const Case cases[] = {
        {adpcm, 1000, DSERR_BADFORMAT},
        {bits24, 999, DSERR_BADFORMAT},
        {three, 1200, DSERR_BADFORMAT},
        {align, 1000, DSERR_BADFORMAT},
        {slow, 1000, DSERR_BADFORMAT},
        {Pcm(2, 22050, 16), 1002, DSERR_INVALIDPARAM},
        {Pcm(1, 8000, 8), 2, DSERR_INVALIDPARAM},
        {Pcm(1, 8000, 8), 4, DS_OK},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX f = c.format;
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, c.bytes, 0, &f};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), c.result)
            << f.nChannels << " channels, " << f.wBitsPerSample << " bits, " << c.bytes << " bytes";
        if (b) b->Release();
    }
}

TEST_F(DirectSoundTest, CreationFailsAsOftenAsTold) {
    SoundPtr ds = Create();
    // The first two flag sets use up both failures, so the third, the software one, succeeds. The
    // device records the refused requests as well, in order.
    device_->FailBufferCreations(2);
    WAVEFORMATEX f = Pcm(1, 22050, 16);
    for (DWORD flags :
         {DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLVOLUME, DSBCAPS_LOCSOFTWARE}) {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, 100, 0, &f};
        IDirectSoundBuffer* b = nullptr;
        const HRESULT hr = ds->CreateSoundBuffer(&desc, &b, nullptr);
        EXPECT_EQ(hr >= 0, flags == DSBCAPS_LOCSOFTWARE);
        if (b) b->Release();
    }
    const std::vector<DWORD> want = {DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLVOLUME,
                                     DSBCAPS_LOCSOFTWARE};
    EXPECT_EQ(device_->RequestedBufferFlags(), want);
}

TEST_F(DirectSoundTest, LockSplitsAtTheWrap) {
    SoundPtr ds = Create();
    // One byte is one frame in 8-bit mono, so any offset or length in the table is frame-aligned.
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 8000, 8), 100);
    struct Case {
        DWORD offset, bytes, flags;
        DWORD n1, n2;
        HRESULT result;
    };
    // Offset 80 plus 40 bytes passes the end at 100, giving 20 bytes up to the end and 20 from the
    // start. With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored, and offset 30 gives 70 and
    // then 30. Offset 100 is refused because the last valid one is 99.
    const Case cases[] = {
        {80, 40, 0, 20, 20, DS_OK},
        {0, 100, 0, 100, 0, DS_OK},
        {99, 1, 0, 1, 0, DS_OK},
        {30, 0, DSBLOCK_ENTIREBUFFER, 70, 30, DS_OK},
        {100, 1, 0, 0, 0, DSERR_INVALIDPARAM},
        {0, 101, 0, 0, 0, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), c.result) << c.offset;
        if (c.result != DS_OK) continue;
        EXPECT_EQ(n1, c.n1);
        EXPECT_EQ(n2, c.n2);
        // A lock that does not wrap returns a null second pointer, so callers must test it before
        // writing.
        EXPECT_EQ(p2 == nullptr, c.n2 == 0);
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }
    // What was written around the wrap lands at both ends.
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Bytes 90 to 99 get 0xAA and bytes 0 to 9 get 0xBB; byte 50 is never written and so still
    // shows the initial fill.
    ASSERT_EQ(b->Lock(90, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memset(p1, 0xAA, n1);
    std::memset(p2, 0xBB, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Lock(0, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    const uint8_t* bytes = static_cast<const uint8_t*>(p1);
    EXPECT_EQ(bytes[95], 0xAA);
    EXPECT_EQ(bytes[5], 0xBB);
    EXPECT_EQ(bytes[50], 0x80);  // 8-bit silence
    // Nothing was written under this lock, so both lengths are given back as zero.
    b->Unlock(p1, 0, p2, 0);
}

TEST_F(DirectSoundTest, CursorsMoveWithVirtualTime) {
    SoundPtr ds = Create();
    // At 44100 bytes a second, 88200 bytes make a ring of two seconds.
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 22050, 16), 88200);
    DWORD play = 1, write = 1;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);  // stopped: the write cursor stands at the play cursor
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The buffer runs at half the device rate, so 4410 device frames are 2205 buffer frames of 2
    // bytes: byte 4410. The write cursor's lead, rounded up to 221 frames, is 442 bytes.
    device_->Advance(4410);  // 100 ms
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4410u);
    // 441 device frames are 220.5 buffer frames, rounded up.
    EXPECT_EQ(write, 4410u + 442u);
    device_->Advance(44100 * 2 - 4410);  // a whole ring: back at the start
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 442u);
    b->Stop();
    device_->Advance(1000);
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    // An odd byte inside the last frame is accepted and reads back as given, not rounded to a
    // frame.
    ASSERT_EQ(b->SetCurrentPosition(88199), DS_OK);
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 88199u);
    EXPECT_EQ(b->SetCurrentPosition(88201), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, StaticBufferStopsAtItsEnd) {
    SoundPtr ds = Create();
    // 200 bytes are 100 mono frames at the device's own rate, so each buffer frame gives one
    // output frame: frame 99 is the last with sound and frame 100 is silent.
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 44100, 16), 200);
    Fill16(b.get(), 200, 1000);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    device_->Advance(150);
    std::vector<int16_t> out = device_->TakeOutput();
    ASSERT_EQ(out.size(), 300u);
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 0);
    DWORD status = 1, play = 0;
    b->GetStatus(&status);
    b->GetCurrentPosition(&play, nullptr);
    // The buffer has stopped by itself, and its cursor rests at 200, one past the last byte,
    // instead of wrapping to 0.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play, 200u);
    // Playing again from the end gives nothing; from a position inside the last
    // frame neither.
    b->Play(0, 0, 0);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    b->SetCurrentPosition(199);
    b->Play(0, 0, 0);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    // Looping goes round.
    b->SetCurrentPosition(0);
    b->Play(0, 0, DSBPLAY_LOOPING);
    // 250 frames are 500 bytes: two rounds of 200 and 100 more.
    device_->Advance(250);
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 100u);
}

// Energy of the left channel outside the bin of hz, against the bin's, in
// decibels, over frames frames (a whole number of the tone's periods).
double AliasDecibels(const std::vector<int16_t>& mix, size_t first, size_t frames, double hz) {
    // Over 4410 frames a bin is 10 Hz wide, so 1000 Hz is bin 100. A tone between two bins would
    // leak into its neighbours and be counted as aliasing.
    const size_t tone = static_cast<size_t>(std::lround(hz * static_cast<double>(frames) / 44100));
    std::vector<double> cosine(frames), sine(frames);
    // Tables one period of each wave. Bin k walks them k entries at a time, modulo frames, so the
    // nested loops below need no trigonometry.
    for (size_t i = 0; i < frames; ++i) {
        cosine[i] = std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(frames));
        sine[i] = std::sin(2 * M_PI * static_cast<double>(i) / static_cast<double>(frames));
    }
    double in_tone = 0, rest = 0;
    // Starting at 1 leaves out bin 0, so a constant offset in the mix is not counted.
    for (size_t k = 1; k < frames / 2; ++k) {
        double re = 0, im = 0;
        for (size_t i = 0, at = 0; i < frames; ++i, at = (at + k) % frames) {
            re += mix[2 * (first + i)] * cosine[at];
            im += mix[2 * (first + i)] * sine[at];
        }
        (k == tone ? in_tone : rest) += re * re + im * im;
    }
    // These are energies, not amplitudes, hence the factor 10: at -60 dB everything outside the
    // tone holds a millionth of its energy.
    return 10 * std::log10(rest / in_tone);
}

TEST_F(DirectSoundTest, ResamplesWithoutAliasesAndInTimeWithTheCursor) {
    SoundPtr ds = Create();
    struct Case {
        WORD channels;
        DWORD rate;
        double hz;
    };
    // The rates cover upsampling by 4, 2 and the uneven 5.5125, and downsampling from 48000. Each
    // tone is a multiple of 10 Hz and so falls exactly on a bin of AliasDecibels.
    const Case cases[] = {{1, 11025, 1000}, {1, 22050, 5000}, {2, 22050, 1000}, {1, 8000, 1000},
                          {2, 48000, 3000}};
    for (const Case& c : cases) {
        // One second of the tone, looping: a whole number of periods.
        const WAVEFORMATEX f = Pcm(c.channels, c.rate, 16);
        BufferPtr b = MakeBuffer(ds.get(), f, f.nAvgBytesPerSec);
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(0, f.nAvgBytesPerSec, &p1, &n1, &p2, &n2, 0), DS_OK);
        auto* samples = static_cast<int16_t*>(p1);
        for (DWORD i = 0; i < c.rate; ++i) {
            for (WORD ch = 0; ch < c.channels; ++ch) {
                samples[i * c.channels + ch] =
                    static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * c.hz * i / c.rate)));
            }
        }
        b->Unlock(p1, n1, p2, n2);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        device_->Advance(44100 / 5);
        std::vector<int16_t> mix = device_->TakeOutput();
        // Of the 8820 mixed frames, the 4410 from frame 2205 on are measured, which keeps the
        // abrupt onset out of the spectrum.
        EXPECT_LT(AliasDecibels(mix, 2205, 4410, c.hz), -60.0) << c.rate << " Hz, " << c.hz;
        // The tone keeps the time of the play cursor, which started it at
        // frame 0: no delay (past the onset, which starts on the first value).
        // Silenced for an odd number of frames, it comes back in time too.
        auto worst = [&](size_t start, size_t from) {
            // start is the output frame, counted from Play, at which mix begins; from skips the
            // frames where the sound sets in. Comparing with the ideal sine at that time exposes
            // any delay: at 1000 Hz a lag of one frame would already be off by about 2280, far
            // above the limit of 320.
            double w = 0;
            for (size_t i = from; i < mix.size() / 2; ++i) {
                const double t = static_cast<double>(start + i) / 44100;
                w = std::max(w, std::abs(mix[2 * i] - 16000 * std::sin(2 * M_PI * c.hz * t)));
                EXPECT_EQ(mix[2 * i], mix[2 * i + 1]) << i;
            }
            return w;
        };
        EXPECT_LT(worst(0, 64), 16000 * 0.02) << c.rate << " Hz, " << c.hz;
        // 441 leaves a remainder against the rate ratios 2 and 4, so playback resumes between two
        // buffer frames. The silent frames are taken and dropped, so the next mix begins at frame
        // 8820 + 441 = 9261, the start passed to worst.
        b->SetVolume(DSBVOLUME_MIN);
        device_->Advance(441);
        b->SetVolume(0);
        device_->TakeOutput();
        device_->Advance(4410);
        mix = device_->TakeOutput();
        EXPECT_LT(worst(44100 / 5 + 441, 64), 16000 * 0.02) << c.rate << " Hz, " << c.hz;
        b->Stop();
    }
}

TEST_F(DirectSoundTest, ConvertsEightBits) {
    SoundPtr ds = Create();
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    std::vector<int16_t> out;
    // 8-bit stereo: unsigned with 0x80 as silence.
    BufferPtr eight = MakeBuffer(ds.get(), Pcm(2, 44100, 8), 4);
    ASSERT_EQ(eight->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
    // Each byte has 0x80 subtracted and is then scaled by 256: 0xFF becomes 127 * 256 = 32512,
    // 0x00 becomes -32768 and 0x90 becomes 4096.
    const uint8_t bytes[] = {0xFF, 0x00, 0x80, 0x90};
    std::memcpy(p1, bytes, 4);
    eight->Unlock(p1, n1, p2, n2);
    eight->Play(0, 0, 0);
    device_->Advance(2);
    out = device_->TakeOutput();
    EXPECT_EQ(out[0], 127 << 8);
    EXPECT_EQ(out[1], -128 << 8);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 16 << 8);
}

TEST_F(DirectSoundTest, VolumeAndPanInHundredthsOfDecibels) {
    SoundPtr ds = Create();
    struct Case {
        LONG volume, pan;
        int left, right;
    };
    // -2000 is -20 dB, a factor of 0.1; -600 is -6 dB, about 0.5012, so 10000 becomes 5012. Pan
    // only turns one side down: a positive value the left, a negative one the right. Volume and
    // pan add up, so in the last row the right side is at -40 dB, which leaves 100.
    const Case cases[] = {
        {0, 0, 10000, 10000},  {-2000, 0, 1000, 1000}, {-600, 0, 5012, 5012},     {-10000, 0, 0, 0},
        {0, -10000, 10000, 0}, {0, 2000, 1000, 10000}, {-2000, -2000, 1000, 100},
    };
    for (const Case& c : cases) {
        BufferPtr b =
            MakeBuffer(ds.get(), Pcm(1, 44100, 16), 400, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
        Fill16(b.get(), 400, 10000);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        b->Play(0, 0, 0);
        device_->Advance(10);
        std::vector<int16_t> out = device_->TakeOutput();
        // Samples 10 and 11 are the left and right of frame 5; the tolerance of 2 allows for
        // rounding of the gain.
        EXPECT_NEAR(out[10], c.left, 2) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[11], c.right, 2) << c.volume << " " << c.pan;
    }
    // Out of range values are refused and the old value stays; pan needs its flag.
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 44100, 16), 400, DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(b->SetVolume(-500), DS_OK);
    EXPECT_EQ(b->SetVolume(10), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    LONG v = 0;
    b->GetVolume(&v);
    EXPECT_EQ(v, -500);
    EXPECT_EQ(b->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->GetPan(&v), DSERR_CONTROLUNAVAIL);
    BufferPtr plain = MakeBuffer(ds.get(), Pcm(1, 44100, 16), 400, 0);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, NotificationsFireWhenThePlayCursorPasses) {
    SoundPtr ds = Create();
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 22050, 16), 88200,
                             DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    HANDLE events[4];
    DSBPOSITIONNOTIFY positions[4];
    for (int i = 0; i < 4; ++i) {
        // Auto-reset events: the zero-timeout wait in signalled also clears them, so each check
        // sees just what fired since the one before.
        events[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        // The positions are bytes 2, 22052, 44102 and 66152, a quarter of the ring apart.
        positions[i] = {2 + static_cast<DWORD>(i) * 22050, events[i]};
    }
    ASSERT_EQ(notify->SetNotificationPositions(4, positions), DS_OK);
    // The positions belong to the buffer and keep firing after this interface is released.
    notify->Release();
    auto signalled = [&] {
        std::vector<bool> s;
        for (HANDLE e : events) s.push_back(WaitForSingleObject(e, 0) == WAIT_OBJECT_0);
        return s;
    };
    b->Play(0, 0, DSBPLAY_LOOPING);
    device_->Advance(1);  // cursor at byte 0 still (half a frame)
    EXPECT_EQ(signalled(), (std::vector<bool>{false, false, false, false}));
    device_->Advance(2);  // byte 2 passed
    EXPECT_EQ(signalled(), (std::vector<bool>{true, false, false, false}));
    // 22053 device frames in all are 11026.5 buffer frames, so the cursor stands exactly on byte
    // 22052. Reaching a position therefore counts as passing it.
    device_->Advance(22050);  // to byte 22052
    EXPECT_EQ(signalled(), (std::vector<bool>{false, true, false, false}));
    // The cursor ends where it began, on the second position, which fires on the return and not a
    // second time for the start.
    device_->Advance(44100 * 2);  // a whole ring: every one once
    EXPECT_EQ(signalled(), (std::vector<bool>{true, true, true, true}));
    for (HANDLE e : events) CloseHandle(e);

    // Without the flag there is no notify interface.
    BufferPtr plain = MakeBuffer(ds.get(), Pcm(1, 22050, 16), 100);
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)),
              DSERR_NOINTERFACE);
}

TEST_F(DirectSoundTest, LostBuffersRefuseUntilRestored) {
    SoundPtr ds = Create();
    BufferPtr b = MakeBuffer(ds.get(), Pcm(1, 44100, 16), 100);
    Fill16(b.get(), 100, 500);
    b->Play(0, 0, DSBPLAY_LOOPING);
    device_->LoseBuffers();
    DWORD status = 0;
    b->GetStatus(&status);
    // Losing the memory also ends playback, so the playing and looping flags are gone.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    EXPECT_EQ(b->Lock(0, 10, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    ASSERT_EQ(b->Restore(), DS_OK);
    // Restore brings back neither the samples nor the playing state; a caller has to refill the
    // buffer and start it again.
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device_->Advance(4);
    std::vector<int16_t> out = device_->TakeOutput();
    EXPECT_EQ(out[0], 0);  // the memory came back empty
}

}  // namespace
