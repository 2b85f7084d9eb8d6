/*
 * Tests the chain of readers that turns a wave file or raw audio data into PCM: parsing,
 * conversion, block buffering, padding and the AudioSource on top. The inputs are built in memory
 * by WavWriter and the ADPCM encoders, then opened through OpenSampleSource or OpenAudioSource, or
 * a reader is placed directly over a small source. Results are compared byte by byte or sample by
 * sample where the expected output is known. Several cases give headers that disagree with the
 * data, because lengths and block sizes have to follow what is really there.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/sound/acm_converting_reader.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/sample_reader.h"
#include "engine/sound/wave_file_reader.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tests/platform/acm/adpcm_encoders.h"

namespace {

// Neighbouring bytes differ by 7 modulo 256, so a skipped, repeated or shifted byte shows up in a
// comparison. The pattern repeats after 256 bytes.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

TEST(WaveFileReaderTest, PcmFilesDecode) {
    struct Case {
        const char* what;
        WORD channels, bits;
        std::string before;  // bytes before the chunks that matter
        bool list_first;
        bool fact;
        bool short_fmt;
    };
    // Each row changes the layout around the same 3000 data bytes, so the expected length and
    // content stay the same.
    const Case cases[] = {
        {"8-bit mono", 1, 8, "", false, false, false},
        {"16-bit mono", 1, 16, "", false, false, false},
        {"8-bit stereo", 2, 8, "", false, false, true},
        {"16-bit stereo", 2, 16, "", false, false, false},
        {"LIST before fmt", 1, 16, "", true, false, false},
        {"fact chunk", 2, 16, "", false, true, false},
        // A byte that breaks a partial match may begin the tag itself.
        {"ddata and ffmt", 1, 16, "f", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WAVEFORMATEX f = PcmFormat(c.channels, 22050, c.bits);
        const std::vector<uint8_t> data = Ramp(3000);
        WavWriter w;
        // An odd length, so the chunk that follows does not start right after the 41 bytes if the
        // writer pads to even offsets.
        if (c.list_first) w.Chunk("LIST", std::vector<uint8_t>(41, 'x'));
        w.Raw(c.before);
        w.Format(f, {}, c.short_fmt);
        // Read as a little-endian number this is 0x2010 = 8208, which fits no count of the 3000
        // data bytes; the length must come from the data chunk.
        if (c.fact) w.Chunk("fact", {0x10, 0x20, 0, 0});
        // Together with the next tag this puts "ddata" in the file. A scan that drops the second d
        // after the mismatch would miss the chunk.
        if (!c.before.empty()) w.Raw("d");
        w.Chunk("data", data);
        w.Chunk("LIST", std::vector<uint8_t>(20, 'y'));
        MemoryAudioFile file(w.File());
        std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetFormat()->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(source->GetFormat()->nChannels, c.channels);
        EXPECT_EQ(source->GetFormat()->wBitsPerSample, c.bits);
        EXPECT_EQ(source->GetFormat()->cbSize, 0);
        EXPECT_EQ(source->GetLength(), 3000);
        // Pieces of 777 bytes are not whole 16-bit frames, so reads also have to resume in the
        // middle of a frame. The LIST chunk after the data must not leak into the result.
        EXPECT_EQ(ReadAll(*source, 777), data);  // stops at the data's end
    }
}

TEST(WaveFileReaderTest, FilesWithoutThePartsGiveNoSource) {
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    WAVEFORMATEX unknown = f;
    unknown.wFormatTag = 0x50;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A complete fmt and data pair behind a RIFF of type AVI, so the type alone decides that
    // nothing is found.
    std::vector<uint8_t> not_wave =
        WavWriter().Raw("RIFF\4\0\0\0AVI ").Format(f).Data(std::vector<int16_t>(10)).File(false);
    // Each file lacks one thing the parser needs. The cut format claims 0x30 = 48 bytes but holds
    // only 2.
    const Case cases[] = {
        {"no RIFF", WavWriter().Raw("WAVE").Format(f).Data(std::vector<int16_t>(10)).File(false)},
        {"RIFF but no WAVE", not_wave},
        {"no fmt", WavWriter().Data(std::vector<int16_t>(10)).File()},
        {"no data", WavWriter().Format(f).Chunk("LIST", {1, 2, 3, 4}).File()},
        {"format cut short", WavWriter().Raw("fmt \x30\0\0\0\1\0").File()},
        {"unknown compression", WavWriter().Format(unknown).Data(std::vector<int16_t>(10)).File()},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        MemoryAudioFile file(c.bytes);
        EXPECT_EQ(OpenSampleSource(&file.stream, 500), nullptr) << c.what;
    }
    // A RIFF that is not WAVE is skipped for a later one.
    std::vector<uint8_t> two = not_wave;
    // The samples are 5 here and 0 in the rejected RIFF, so taking data from the wrong one would
    // be noticed.
    const std::vector<uint8_t> real =
        WavWriter().Format(f).Data(std::vector<int16_t>(10, 5)).File();
    two.insert(two.end(), real.begin(), real.end());
    MemoryAudioFile file(two);
    std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(AsSamples<int16_t>(ReadAll(*source)), std::vector<int16_t>(10, 5));
}

TEST(WaveFileReaderTest, FormatExtrasAreKeptAndBounded) {
    // cbSize claims more than the chunk holds: only what is there counts.
    const WAVEFORMATEX f = PcmFormat(1, 8000, 16);
    WavWriter w;
    // Sixteen bytes of basic format, then cbSize = 200, then only two extra bytes, 7 and 8: 20 in
    // all.
    std::vector<uint8_t> fmt = {1, 0, 1, 0, 0x40, 0x1F, 0,   0, 0x80, 0x3E,
                                0, 0, 2, 0, 16,   0,    200, 0, 7,    8};
    w.Chunk("fmt ", fmt).Data(std::vector<int16_t>(4, 1));
    MemoryAudioFile file(w.File());
    WaveFileReader reader(&file.stream);
    ASSERT_TRUE(reader.Parse());
    // The 18 bytes of WAVEFORMATEX plus the 2 extras present. cbSize is lowered from 200 to 2, so
    // code that trusts it stays inside the stored format.
    EXPECT_EQ(reader.Format().Bytes(), 20u);
    EXPECT_EQ(reader.GetFormat()->cbSize, 2);
    EXPECT_EQ(reader.GetFormat()->nSamplesPerSec, f.nSamplesPerSec);
    // Extra format bytes follow the structure directly, at offset 18.
    const uint8_t* extra =
        reinterpret_cast<const uint8_t*>(reader.GetFormat()) + sizeof(WAVEFORMATEX);
    EXPECT_EQ(extra[0], 7);
    EXPECT_EQ(extra[1], 8);
}

TEST(WaveFileReaderTest, LengthsClaimingMoreThanTheFileHoldsAreCut) {
    const std::vector<uint8_t> data = Ramp(1000);
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    // Where the data start in the files below: RIFF, size, WAVE, fmt chunk, data header.
    const uint32_t data_start = 12 + 8 + 18 + 8;
    struct Case {
        const char* what;
        int64_t data_size;  // the data chunk's claim
        int64_t riff_size;  // the RIFF chunk's claim (-1: what it holds)
        size_t length;
    };
    // The shortest of the data claim, the RIFF claim and the file wins. A RIFF size counts from
    // offset 8, so data_start - 8 + 400 = 438 ends the RIFF at offset 446, which leaves 400 bytes
    // after the start at 46.
    const Case cases[] = {
        {"data past the file's end", 50000, -1, 1000},
        {"data claiming 4 GB", 0xFFFFFFF0, -1, 1000},
        {"data past the RIFF's end", 1000, data_start - 8 + 400, 400},
        {"both past the file's end", 0xFFFFFFF0, 0xFFFFFFF0, 1000},
        // A RIFF that ends before the data begin cannot hold them: its size is wrong.
        {"RIFF of size 0", 1000, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data chunk is written with the claimed size while the 1000 real bytes follow
        // unchanged, which the size check below confirms.
        std::vector<uint8_t> bytes = WavWriter().Format(f).Data(data, c.data_size).File();
        ASSERT_EQ(bytes.size(), data_start + data.size());
        if (c.riff_size >= 0)
            for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(c.riff_size >> (8 * i));
        MemoryAudioFile file(bytes);
        std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetLength(), static_cast<int64_t>(c.length));
        EXPECT_EQ(ReadAll(*source), std::vector<uint8_t>(data.begin(), data.begin() + c.length));
    }
    // Data of a given length at a stream's position stop at the stream's end too.
    MemoryAudioFile file(data);
    // The claim of 400000000 bytes is cut to the 1000 the stream holds.
    std::unique_ptr<AudioSource> source = OpenAudioSource(&f, &file.stream, 400000000, 500);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLength(), 1000);
    EXPECT_EQ(ReadAll(*source), data);
}

TEST(WaveFileReaderTest, RangesLoopAndDrainEnds) {
    std::vector<uint8_t> data = Ramp(4000);
    MemoryAudioFile file(WavWriter().Format(PcmFormat(1, 22050, 8)).Data(data).File());
    std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
    ASSERT_NE(source, nullptr);
    // The position is still 0, so the first pass plays the lead-in from 0 to 3000 and only later
    // passes start at 1000.
    source->SetRange(1000, 3000);
    EXPECT_TRUE(source->HasRange());
    int64_t start = 0, end = 0;
    source->GetRange(&start, &end);
    EXPECT_EQ(start, 1000);
    EXPECT_EQ(end, 3000);
    std::vector<uint8_t> got(7000);
    // 3000 bytes of the first pass and two loops of 2000 make 7000, so the read ends exactly at
    // the range's end.
    ASSERT_EQ(source->Read(got.data(), 7000, true), 7000u);
    std::vector<uint8_t> want(data.begin(), data.begin() + 3000);
    for (int i = 0; i < 2; ++i) want.insert(want.end(), data.begin() + 1000, data.begin() + 3000);
    EXPECT_EQ(got, want);
    source->ClearRange();
    EXPECT_FALSE(source->HasRange());
    source->Drain();
    // Nothing comes back even with the flag set and most of the data unread in a straight pass;
    // Drain ends the source for good here.
    EXPECT_EQ(source->Read(got.data(), 100, true), 0u);
}

// The ADPCM fixtures come from the test encoders, which know the exact
// samples a decoder gives.
TEST(AcmConvertingReaderTest, AdpcmFilesConvertToTheEncodedSamples) {
    struct Case {
        WORD tag;
        WORD channels;
        WORD block_align;
        int tail;  // bytes of a last block cut short (0: none)
    };
    // Tails are written as header plus body. IMA blocks start with 4 bytes per channel and go on
    // in groups of 4 per channel; MS blocks start with 7 bytes per channel.
    const Case cases[] = {
        {WAVE_FORMAT_IMA_ADPCM, 1, 256, 0},         {WAVE_FORMAT_IMA_ADPCM, 1, 256, 4 + 4 * 5},
        {WAVE_FORMAT_IMA_ADPCM, 2, 512, 8 + 8 * 3}, {WAVE_FORMAT_ADPCM, 1, 256, 0},
        {WAVE_FORMAT_ADPCM, 2, 512, 14 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tag << "/" << c.channels << "/" << c.tail);
        const std::vector<int16_t> tone = TestTone(30000, c.channels, 0.011, 15000);
        const bool ima = c.tag == WAVE_FORMAT_IMA_ADPCM;
        const EncodedAdpcm e = ima ? EncodeImaAdpcm(tone, c.channels, c.block_align)
                                   : EncodeMsAdpcm(tone, c.channels, c.block_align);
        const size_t blocks = e.bytes.size() / c.block_align;
        // Keeps all blocks but the last whole, and of the last one either everything or just the
        // tail.
        const size_t keep = (blocks - 1) * c.block_align + (c.tail ? c.tail : c.block_align);
        std::vector<uint8_t> data(e.bytes.begin(), e.bytes.begin() + keep);
        const int spb = e.samples_per_block;
        // Samples the last block gives.
        int last = spb;
        // IMA headers hold one sample per channel and each 4-byte group eight more: a mono tail of
        // 24 gives 1 + 20 / 4 * 8 = 41. MS headers hold two and each byte two more, shared by the
        // channels: a stereo tail of 44 gives 2 + 30 * 2 / 2 = 32.
        if (c.tail)
            last = ima ? 1 + (c.tail - 4 * c.channels) / (4 * c.channels) * 8
                       : 2 + (c.tail - 7 * c.channels) * 2 / c.channels;
        const size_t samples = ((blocks - 1) * spb + last) * c.channels;

        WAVEFORMATEX f{};
        f.wFormatTag = c.tag;
        f.nChannels = c.channels;
        f.nSamplesPerSec = 22050;
        f.nBlockAlign = c.block_align;
        f.wBitsPerSample = 4;
        f.nAvgBytesPerSec = 22050 * c.block_align / spb;
        // Both ADPCM formats begin their extra bytes with the samples per block, low byte first. A
        // mono IMA block of 256 bytes holds 1 + 252 * 2 = 505.
        const std::vector<uint8_t> extra = {static_cast<uint8_t>(spb),
                                            static_cast<uint8_t>(spb >> 8)};
        // The fact chunk's number is deliberately unrelated to the data, so a length taken from it
        // would fail the GetLength check.
        MemoryAudioFile file(
            WavWriter().Format(f, extra).Chunk("fact", {1, 2, 3, 4}).Chunk("data", data).File());
        std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 3000);
        ASSERT_NE(source, nullptr);
        const WAVEFORMATEX* pcm = source->GetFormat();
        EXPECT_EQ(pcm->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(pcm->wBitsPerSample, 16);
        EXPECT_EQ(pcm->nChannels, c.channels);
        EXPECT_EQ(source->GetLength(), static_cast<int64_t>(samples * 2));
        // Confirms that the compressed file is served by the converter, whose block sizes are
        // checked next.
        auto* converter = dynamic_cast<AcmConvertingReader*>(source.get());
        ASSERT_NE(converter, nullptr);
        // 500 ms output blocks, in whole source blocks.
        EXPECT_EQ(converter->SourceBlock() % c.block_align, 0u);
        // Half a second of mono is 22050 bytes, and a decoded 505-sample block is 1010. The most
        // whole blocks that fit are 21, or 21210 bytes; the two bounds allow no block more and
        // none fewer.
        EXPECT_LE(converter->OutputBlock(), 22050u * 2 * c.channels / 2);
        EXPECT_GT(converter->OutputBlock(), 22050u * 2 * c.channels / 2 - spb * 2 * c.channels);

        // An odd piece size splits samples and blocks across reads, which must leave no trace in
        // the result.
        const std::vector<int16_t> got = AsSamples<int16_t>(ReadAll(*source, 4321));
        ASSERT_EQ(got.size(), samples);
        // The encoder's decoded samples may run longer than the kept data when the last block is
        // cut, so only the first ones are compared.
        for (size_t i = 0; i < samples; ++i) ASSERT_EQ(got[i], e.decoded[i]) << "sample " << i;
        EXPECT_EQ(source->Tell(), static_cast<int64_t>(samples * 2));
    }
}

// Rates and block sizes come from the header; whatever they claim, the
// blocks a converter reads and makes stay in proportion to the data.
TEST(AcmConvertingReaderTest, HeadersClaimingHugeRatesGiveBoundedBlocks) {
    struct Case {
        const char* what;
        WORD tag, channels, block_align;
        DWORD rate, bytes_per_second;
    };
    // Rates and byte counts range from 1 to the largest 32-bit value. The ADPCM row has a block of
    // 65528 bytes, far more than the 3000 bytes of data.
    const Case cases[] = {
        {"MP3 of one byte a second", WAVE_FORMAT_MPEGLAYER3, 2, 1, 48000, 1},
        {"MP3 of 4 GB a second", WAVE_FORMAT_MPEGLAYER3, 1, 1, 8000, 0xFFFFFFFF},
        {"MP3 of 4 GB a second at 1 Hz", WAVE_FORMAT_MPEGLAYER3, 1, 1, 1, 0xFFFFFFFF},
        {"GSM of 4 GB a second", WAVE_FORMAT_GSM610, 1, 65, 8000, 0xFFFFFFFF},
        {"IMA ADPCM of 64 KB blocks", WAVE_FORMAT_IMA_ADPCM, 2, 0xFFF8, 22050, 22050},
    };
    const std::vector<uint8_t> data = Ramp(3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WAVEFORMATEX f{};
        f.wFormatTag = c.tag;
        f.nChannels = c.channels;
        f.nSamplesPerSec = c.rate;
        f.nAvgBytesPerSec = c.bytes_per_second;
        f.nBlockAlign = c.block_align;
        f.wBitsPerSample = 4;
        std::vector<uint8_t> extra;
        if (c.tag == WAVE_FORMAT_IMA_ADPCM) {
            // For the row used this is (65528 - 8) * 8 / 8 + 1 = 65521, which still fits the
            // 16-bit field.
            const int spb = (c.block_align - 4 * c.channels) * 8 / (4 * c.channels) + 1;
            extra = {static_cast<uint8_t>(spb), static_cast<uint8_t>(spb >> 8)};
        }
        MemoryAudioFile file(WavWriter().Format(f, extra).Data(data).File());
        std::unique_ptr<AudioSource> source = OpenSampleSource(&file.stream, 500);
        auto* converter = dynamic_cast<AcmConvertingReader*>(source.get());
        ASSERT_NE(converter, nullptr);
        // A source block never needs more than all the data, except that it cannot be smaller than
        // one block of the format.
        EXPECT_LE(converter->SourceBlock(), std::max<uint32_t>(3000, c.block_align));
        EXPECT_LE(converter->OutputBlock(), 8u << 20);
        // The ramp is not meaningful compressed audio, so the output is not compared; the read
        // only has to come to an end.
        ReadAll(*source);
    }
}

TEST(ReaderChainTest, PaddingFadesTheLastFrameToSilence) {
    struct Case {
        WAVEFORMATEX format;
        std::vector<uint8_t> data;
        int32_t last[2];  // the last whole frame, centred on 0
        uint32_t partial;  // bytes of an unfinished frame at the end
    };
    // The last frame is given relative to silence, which is 0x80 in 8-bit audio: 0xC0 is 64 and
    // 0x10 is -112. In 16 bits, 0x30 0xF8 is -2000. Mono rows repeat the value, and only the first
    // is used.
    const Case cases[] = {
        {PcmFormat(1, 22050, 16), {0xE8, 0x03, 0x30, 0xF8}, {-2000, -2000}, 0},
        {PcmFormat(2, 22050, 16), {0x64, 0, 0xC8, 0, 0xB8, 0x0B, 0x48, 0xF4}, {3000, -3000}, 0},
        {PcmFormat(1, 11025, 8), {0x80, 0xC0}, {64, 64}, 0},
        {PcmFormat(2, 11025, 8), {0x10, 0xF0}, {-112, 112}, 0},
        {PcmFormat(1, 22050, 16), {0x00, 0x10, 0x55}, {4096, 4096}, 1},
    };
    for (const Case& c : cases) {
        MemoryReader memory(c.data.data(), static_cast<uint32_t>(c.data.size()));
        PaddingReader padding(&memory, c.format);
        const uint32_t align = c.format.nBlockAlign;
        const uint32_t frames = PaddingReader::kFadeFrames + 10;
        // Ten frames more than the fade, to see the silence after it, and 7 bytes that keep the
        // total from ending on a frame for some formats.
        std::vector<uint8_t> out(c.data.size() + frames * align + 7);
        // Without the pad flag a short read stays short.
        ASSERT_EQ(padding.Read(out.data(), 1, false), 1u);
        // Asks for more than is left and gets just the remaining data, without a byte of padding.
        ASSERT_EQ(padding.Read(out.data() + 1, static_cast<uint32_t>(out.size()), false),
                  c.data.size() - 1);
        EXPECT_EQ(padding.PaddingBytes(), 0u);
        // Padded in two reads, the second starting inside a frame.
        const uint32_t rest = static_cast<uint32_t>(out.size() - c.data.size());
        uint8_t* pad = out.data() + c.data.size();
        // Three bytes end inside a frame or a sample for the 16-bit and stereo formats, so the
        // fade has to keep its place between reads.
        ASSERT_EQ(padding.Read(pad, 3, true), 3u);
        ASSERT_EQ(padding.Read(pad + 3, rest - 3, true), rest - 3);
        EXPECT_EQ(padding.PaddingBytes(), rest);
        EXPECT_EQ(padding.TotalBytes(), c.data.size());
        const bool eight = c.format.wBitsPerSample == 8;
        // Frame 0 is the one just after the last whole data frame. With a partial frame it is the
        // one the data began and the padding completed.
        auto sample = [&](size_t frame, int channel) -> int32_t {
            const size_t at = (c.data.size() - c.partial) + frame * align + channel * (eight ? 1 : 2);
            if (eight) return out[at] - 128;
            return static_cast<int16_t>(out[at] | (out[at + 1] << 8));
        };
        // The unfinished frame is completed with silence.
        for (uint32_t i = c.partial; i < align && c.partial > 0; ++i)
            EXPECT_EQ(out[c.data.size() - c.partial + i], eight ? 0x80 : 0) << i;
        // The completed frame still carries stray data, so the fade is looked for one frame later.
        const size_t first = c.partial > 0 ? 1 : 0;
        for (int ch = 0; ch < c.format.nChannels; ++ch) {
            // From just below the last value, steadily down to silence, and silent
            // from then on.
            const int32_t top = c.last[ch];
            // The fade does not repeat the last value but starts one step down: 3000 becomes 3000
            // * 63 / 64 = 2953 with integer division. Negative values are cut towards zero as
            // well, -2000 to -1968.
            EXPECT_EQ(sample(first, ch), top * (PaddingReader::kFadeFrames - 1) /
                                             PaddingReader::kFadeFrames);
            // The size may never grow, and the sign may not flip; a product of 0 covers the silent
            // part.
            for (size_t f = first + 1; f < first + frames - 1; ++f) {
                ASSERT_LE(std::abs(sample(f, ch)), std::abs(sample(f - 1, ch))) << f;
                ASSERT_GE(sample(f, ch) * top, 0) << f;
            }
            // The fade's last step is already 0, so silence starts at frame kFadeFrames - 1.
            for (size_t f = first + PaddingReader::kFadeFrames - 1; f < first + frames - 1; ++f)
                ASSERT_EQ(sample(f, ch), 0) << f;
        }
    }
}

TEST(ReaderChainTest, PaddingStartsAgainWhenTheSourceDeliversAgain) {
    // A source that stalls, then delivers again (a film's sound arriving late).
    std::vector<int16_t> data = {5000, 5000};
    MemoryReader first(data.data(), 4);
    PaddingReader padding(&first, PcmFormat(1, 22050, 16));
    int16_t out[300] = {};
    padding.Read(out, sizeof out, true);
    EXPECT_EQ(padding.PaddingBytes(), sizeof out - 4);
    EXPECT_EQ(out[149], 0);
    // Assigned in place because the padding reader holds a pointer to this object; it now finds
    // one fresh sample there.
    first = MemoryReader(data.data(), 2);
    ASSERT_EQ(padding.Read(out, sizeof out, true), sizeof out);
    // Padding is counted from the latest data only, 598 bytes rather than 596 + 598, while the
    // total of real bytes goes on from 4 to 6.
    EXPECT_EQ(padding.PaddingBytes(), sizeof out - 2);
    EXPECT_EQ(padding.TotalBytes(), 6u);
    EXPECT_EQ(out[0], 5000);
    // The fade starts anew from the fresh sample: 4921 rather than a continuation of the old
    // silence.
    EXPECT_EQ(out[1], 5000 * 63 / 64);
    EXPECT_EQ(out[149], 0);
}

// Counts what the inner reader is asked for.
class CountingReader : public SampleReader {
  public:
    explicit CountingReader(std::vector<uint8_t> data) : data_(std::move(data)) {}
    // Notes the size asked for before cutting it to what is left, so the test sees the request and
    // not the result. At the end it returns 0.
    uint32_t Read(void* buffer, uint32_t bytes, bool) override {
        requests.push_back(bytes);
        const uint32_t n = std::min<uint32_t>(bytes, static_cast<uint32_t>(data_.size() - at_));
        std::memcpy(buffer, data_.data() + at_, n);
        at_ += n;
        return n;
    }
    // Moves to the end as well as setting the flag, so later reads give nothing.
    void Drain() override {
        at_ = data_.size();
        drained = true;
    }
    std::vector<uint32_t> requests;
    bool drained = false;

  private:
    std::vector<uint8_t> data_;
    size_t at_ = 0;
};

TEST(ReaderChainTest, BufferedReaderAsksForWholeBlocks) {
    const std::vector<uint8_t> data = Ramp(1000);
    // Pieces smaller than the block, equal to it, between multiples and larger than the whole
    // data. The bytes must match in each case, and the inner reader must not see a request below
    // 64.
    for (uint32_t piece : {1u, 7u, 64u, 100u, 333u, 2000u}) {
        CountingReader inner(data);
        BufferedReader buffered(&inner, 64);
        EXPECT_EQ(ReadAll(buffered, piece), data) << piece;
        for (uint32_t r : inner.requests) EXPECT_GE(r, 64u) << piece;
    }
    CountingReader inner(data);
    BufferedReader buffered(&inner, 64);
    uint8_t b[10];
    buffered.Read(b, 10, false);
    // One block of 64 was fetched for the 10 bytes asked for, which leaves 54.
    EXPECT_EQ(buffered.Buffered(), 54u);
    // Has to discard those 54 bytes too; passing the call on to the inner reader alone would let
    // them out in the next read.
    buffered.Drain();
    EXPECT_TRUE(inner.drained);
    EXPECT_EQ(buffered.Read(b, 10, false), 0u);
}

TEST(ReaderChainTest, AudioSourceOverAReaderOfKnownFormat) {
    // PCM data at the reader's position: the given byte count, no more.
    const std::vector<uint8_t> body = Ramp(2000);
    // The 512 zero bytes stand for something already consumed. Reading them first leaves the
    // stream at the start of the PCM data.
    std::vector<uint8_t> bytes(512, 0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    MemoryAudioFile file(bytes);
    std::vector<uint8_t> skip(512);
    file.stream.Read(skip.data(), 512, true);
    const WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    // Only 1500 of the 2000 bytes that follow are granted, so both the starting position and the
    // limit are tested.
    std::unique_ptr<AudioSource> source = OpenAudioSource(&f, &file.stream, 1500, 3000);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLength(), 1500);
    EXPECT_EQ(ReadAll(*source), std::vector<uint8_t>(body.begin(), body.begin() + 1500));
    WAVEFORMATEX bad = f;
    // A format that is neither PCM nor convertible gives no source, even though the stream has
    // bytes left.
    bad.wFormatTag = 0x77;
    EXPECT_EQ(OpenAudioSource(&bad, &file.stream, 100, 3000), nullptr);
}

}  // namespace
