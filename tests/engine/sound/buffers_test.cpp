/*
 * Checks the playback buffers against a virtual sound device, so that positions, sizes and mixed
 * samples can be compared with exact numbers. Each test opens a device record through the fixture,
 * builds a buffer on it and, where sound matters, moves time with Advance and collects the mix
 * with TakeOutput. Creation and refilling are tested through the free functions, whole streams and
 * samples through StreamBuffer and SampleBuffer. The mix is interleaved stereo at 44100 Hz, so an
 * index into it is a device frame times two.
 */
#include <gtest/gtest.h>

#include "engine/sound/sound_buffer.h"
#include "engine/sound/stream_buffer.h"
#include "platform/dsound/sound_mixer.h"
#include "platform/dsound/virtual_sound_device.h"
#include "tests/engine/sound/sound_fixtures.h"

namespace {

class SoundBufferTest : public ::testing::Test {
  protected:
    SoundBufferTest()
        : device_(std::make_shared<VirtualSoundDevice>(44100, 441)), scope_(device_) {}

    // Sets emulation on the device and copies it into the record, because the buffer geometry
    // depends on it. The record takes over the raw interface pointer.
    SoundDeviceRecord Open(bool emulated = false) {
        device_->SetEmulated(emulated);
        SoundDeviceRecord r;
        IDirectSound* ds = nullptr;
        EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
        r.device.reset(ds);
        r.emulated = emulated;
        return r;
    }

    // Declared before scope_, which is constructed from it and destroyed first.
    std::shared_ptr<VirtualSoundDevice> device_;
    ScopedSoundDevice scope_;
};

TEST_F(SoundBufferTest, GeometryOfBuffers) {
    struct Case {
        WAVEFORMATEX format;
        int64_t bytes;
        bool emulated;
        DWORD size, half, segment, length_ms;
        bool notify;
    };
    // A count of -1 asks for two seconds: 22050 frames of 2 bytes make 88200. The segment is a
    // seventh of the size, 12600, or a fifth, 17640, on an emulated device. A given count is
    // rounded up to whole frames and the segment down: 1001 becomes 1004, whose seventh, 143, is
    // cut to 140.
    const Case cases[] = {
        {PcmFormat(1, 22050, 16), -1, false, 88200, 44100, 12600, 2000, true},
        {PcmFormat(1, 22050, 16), -1, true, 88200, 44100, 17640, 2000, false},
        {PcmFormat(2, 44100, 16), -1, false, 352800, 176400, 50400, 2000, true},
        {PcmFormat(1, 11025, 8), -1, false, 22050, 11025, 3150, 2000, true},
        {PcmFormat(2, 22050, 16), 1001, false, 1004, 502, 140, 11, false},
        {PcmFormat(1, 8000, 8), 8000, true, 8000, 4000, 1600, 1000, false},
    };
    for (const Case& c : cases) {
        SoundDeviceRecord d = Open(c.emulated);
        SoundBufferRecord r;
        ASSERT_TRUE(CreateSecondaryBuffer(c.bytes, r, d, c.format));
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.half, c.half);
        EXPECT_EQ(r.segment, c.segment);
        EXPECT_EQ(r.length_ms, c.length_ms);
        EXPECT_EQ(r.notify != nullptr, c.notify);
        EXPECT_EQ(r.block_align, c.format.nBlockAlign);
    }
}

TEST_F(SoundBufferTest, CreationFallsBackTwice) {
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    // The second request repeats the first one's flags and the third adds DSBCAPS_LOCSOFTWARE. Two
    // failures still end in a buffer; three use up the attempts.
    for (int failures : {0, 1, 2, 3}) {
        SoundDeviceRecord d = Open();
        d.buffer_flags = DSBCAPS_STICKYFOCUS;
        device_->FailBufferCreations(failures);
        // The device's list grows across rounds, so only entries past this mark belong to the
        // current one.
        const size_t before = device_->RequestedBufferFlags().size();
        SoundBufferRecord r;
        EXPECT_EQ(CreateSecondaryBuffer(-1, r, d, f), failures < 3) << failures;
        std::vector<DWORD> flags = device_->RequestedBufferFlags();
        flags.erase(flags.begin(), flags.begin() + static_cast<long>(before));
        ASSERT_EQ(flags.size(), static_cast<size_t>(std::min(failures + 1, 3)));
        const DWORD base = DSBCAPS_STICKYFOCUS | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME |
                           DSBCAPS_CTRLPOSITIONNOTIFY;
        EXPECT_EQ(flags[0], base);
        if (flags.size() > 1) {
            EXPECT_EQ(flags[1], base);
        }
        if (flags.size() > 2) {
            EXPECT_EQ(flags[2], base | DSBCAPS_LOCSOFTWARE);
        }
    }
    // Static samples carry no notification flag.
    SoundDeviceRecord d = Open();
    SoundBufferRecord r;
    ASSERT_TRUE(CreateSecondaryBuffer(100, r, d, f));
    EXPECT_EQ(device_->RequestedBufferFlags().back(),
              DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME);
    SoundBufferRecord none;
    EXPECT_FALSE(CreateSecondaryBuffer(100, none, SoundDeviceRecord{}, f));
}

// An endless source of one value.
class ConstantReader : public SampleReader {
  public:
    explicit ConstantReader(int16_t value) : value_(value) {}
    // Fills whole 16-bit samples only: a request for 5 bytes writes and returns 4. The source
    // never runs short, so the flag can be ignored.
    uint32_t Read(void* buffer, uint32_t bytes, bool) override {
        for (uint32_t i = 0; i + 1 < bytes; i += 2)
            std::memcpy(static_cast<uint8_t*>(buffer) + i, &value_, 2);
        return bytes / 2 * 2;
    }
    void Drain() override {}

  private:
    int16_t value_;
};

TEST_F(SoundBufferTest, RefillKeepsTheSegmentClearAheadOfThePlayCursor) {
    SoundDeviceRecord d = Open();
    SoundBufferRecord r;
    ASSERT_TRUE(CreateSecondaryBuffer(-1, r, d, PcmFormat(1, 22050, 16)));
    ConstantReader reader(100);
    DWORD write = 0;
    // First fill: the whole ring less the segment (the cursors stand together).
    EXPECT_EQ(FillStreamingBuffer(r, reader, write), 88200u - 12600u);
    EXPECT_EQ(write, 75600u);
    EXPECT_NE(r.last_refill, 0xFFFFFFFFu);
    // Nothing is free until the play cursor moves.
    EXPECT_EQ(FillStreamingBuffer(r, reader, write), 0u);
    r.buffer->Play(0, 0, DSBPLAY_LOOPING);
    device_->Advance(22050);  // 500 ms: play 22050, write cursor 442 bytes ahead
    DWORD play = 0, cursor = 0;
    r.buffer->GetCurrentPosition(&play, &cursor);
    ASSERT_EQ(play, 22050u);
    // free = play - write + size = 34650, less the segment minus the gap.
    EXPECT_EQ(FillStreamingBuffer(r, reader, write), 34650u - (12600u - 442u));
    // 98092 runs past the ring's end and wraps to 9892.
    EXPECT_EQ(write, (75600u + 22492u) % 88200u);
    // Once far enough ahead, a refill fills the gap up to the segment again.
    device_->Advance(44100);
    // Play is now at 66150, so 66150 - 9892 = 56258 bytes are free. Less 12158 that is 44100,
    // exactly what was played meanwhile.
    EXPECT_EQ(FillStreamingBuffer(r, reader, write), 44100u);
}

TEST_F(SoundBufferTest, StreamEndsAfterMoreThanOneRingOfPadding) {
    SoundDeviceRecord d = Open();
    // Must outlive the stream, whose reader is given a pointer to these samples.
    std::vector<int16_t> samples(5000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i);
    samples.back() = 1234;
    auto* memory = new MemoryReader(samples.data(), static_cast<uint32_t>(samples.size() * 2));
    StreamBuffer stream(d, PcmFormat(1, 22050, 16), memory, true);
    ASSERT_TRUE(stream.IsValid());
    EXPECT_EQ(stream.Size(), 88200u);
    // The first fill wrote 10000 bytes of data and no padding.
    EXPECT_EQ(stream.WritePosition(), 10000u);
    EXPECT_FALSE(stream.IsAtEnd());
    ASSERT_TRUE(stream.Play());
    // The first fill already took all the data, so whatever Fill returns from here on is padding.
    uint64_t padded = 0;
    int rounds = 0;
    // Refilled every 100 ms, so the writer stays ahead of the play cursor.
    while (!stream.IsAtEnd() && rounds < 100) {
        device_->Advance(4410);
        padded += stream.Fill();
        ++rounds;
        // Only after more than a full ring of padding has every data byte been overwritten, so
        // exactly 88200 is not yet the end.
        EXPECT_EQ(stream.IsAtEnd(), padded > 88200) << padded;
    }
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_FALSE(stream.IsPlaying());
    // The data play first; then the sound fades from its last value within a
    // few milliseconds and leaves silence.
    std::vector<int16_t> mix = device_->TakeOutput();
    // One 22050 Hz mono frame spans two stereo device frames, four values, so index 400 is source
    // frame 100, whose value is 100.
    EXPECT_EQ(mix[2 * 2 * 100], 100);
    // Data and fade frames are doubled for the device rate, 64 device frames are left as margin,
    // and the outer 2 counts channels.
    const size_t silent = 2 * (2 * (5000 + PaddingReader::kFadeFrames) + 64);
    for (size_t i = silent; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0) << i;
}

TEST_F(SoundBufferTest, SamplesFinishAndRewind) {
    SoundDeviceRecord d = Open();
    const WAVEFORMATEX f = PcmFormat(1, 44100, 16);
    std::vector<int16_t> data(1000, 3000);
    SampleBuffer sample(d, &f, data.data(), 2000);
    ASSERT_TRUE(sample.IsValid());
    EXPECT_EQ(sample.Size(), 2000u);
    ASSERT_TRUE(sample.Play());
    device_->Advance(100);
    EXPECT_TRUE(sample.IsPlaying());
    EXPECT_FALSE(sample.IsAtEnd());
    sample.Stop();
    sample.Finish();
    EXPECT_TRUE(sample.IsAtEnd());
    // Empties the mix, so that the silence check sees only what is played after Finish.
    device_->TakeOutput();
    sample.Play();
    device_->Advance(100);
    for (int16_t s : device_->TakeOutput()) ASSERT_EQ(s, 0);
    sample.Rewind();
    EXPECT_FALSE(sample.IsAtEnd());
    EXPECT_EQ(sample.GetVolume(), 0);
    // Volume is in hundredths of a decibel: -2000 is -20 dB, a tenth of the amplitude, which turns
    // 3000 into 300.
    sample.SetVolume(-2000);
    sample.Play();
    device_->Advance(10);
    std::vector<int16_t> mix = device_->TakeOutput();
    EXPECT_EQ(mix[0], 300);
    // Looping goes on past the end.
    sample.SetLoop(0, -1);
    // The sample has 1000 frames, so 2000 would run it out without the loop.
    device_->Advance(2000);
    EXPECT_TRUE(sample.IsPlaying());
    sample.ClearLoop();
    device_->Advance(2000);
    EXPECT_FALSE(sample.IsPlaying());
    // No data gives no buffer.
    SampleBuffer empty(d, &f, nullptr, 100);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Play());
    EXPECT_TRUE(empty.IsAtEnd());
}

TEST_F(SoundBufferTest, CompressedReaderStreamsThroughAConverter) {
    SoundDeviceRecord d = Open();
    // µ-law: 0xFF is silence, 0x80 the loudest positive value.
    std::vector<uint8_t> law(8000, 0x80);
    MemoryAudioFile file(law);
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_MULAW;
    f.nChannels = 1;
    f.nSamplesPerSec = 8000;
    f.nAvgBytesPerSec = 8000;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    StreamBuffer stream(d, &f, &file.stream, false);
    ASSERT_TRUE(stream.IsValid());
    EXPECT_EQ(stream.Size(), 32000u);  // two seconds of 16-bit PCM
    stream.Play();
    device_->Advance(441);
    std::vector<int16_t> mix = device_->TakeOutput();
    // The input is constant, so the value does not depend on which source frame the rate
    // conversion picks.
    EXPECT_EQ(mix[200], 32124);
}

}  // namespace
