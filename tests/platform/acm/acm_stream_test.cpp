/*
 * Checks the acm* conversion calls from format choice to decoded samples, for ADPCM, GSM 6.10,
 * MPEG layer 3, A-law and mu-law sources. The tests build a source header in memory, and those
 * that decode hand it to a wrapper that picks the 16-bit PCM target, opens a stream and closes it
 * at the end. Input then goes through in one or more calls; the stream carries the state between
 * them, so the pieces must go in order, the first with the start flag. Expected results come from
 * the encoders' own decoded samples, from fixed values or from sample counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/acm/msacm.h"
#include "tests/platform/acm/adpcm_encoders.h"

namespace {

// A source format with its extra bytes behind it.
struct SourceFormat {
    // The header is followed directly by its extra bytes, so both together must fit in these 64.
    // The alignment is for the cast in get().
    alignas(4) uint8_t storage[64] = {};
    // The pointer leads into this object, which must therefore outlive every use of it.
    WAVEFORMATEX* get() { return reinterpret_cast<WAVEFORMATEX*>(storage); }
};

// The byte rate is simply rate * block_align, which is exact where a block holds one sample frame,
// as in A-law at 8000 * 1. A test that needs another rate sets it afterwards, as the MPEG one does
// with 16000.
SourceFormat MakeFormat(WORD tag, WORD channels, DWORD rate, WORD block_align, WORD bits,
                        std::vector<uint8_t> extra = {}) {
    SourceFormat f;
    WAVEFORMATEX w{};
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.nBlockAlign = block_align;
    w.wBitsPerSample = bits;
    w.nAvgBytesPerSec = rate * block_align;
    w.cbSize = static_cast<WORD>(extra.size());
    std::memcpy(f.storage, &w, sizeof w);
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (!extra.empty()) std::memcpy(f.storage + sizeof w, extra.data(), extra.size());
    return f;
}

// Opens the suggested PCM conversion of a source, or fails the test.
class Converter {
  public:
    // Only the format tag is set beforehand; the suggestion has to fill in the rest of pcm_ before
    // the stream can be opened with it. The checks are EXPECT because gtest's ASSERT macros cannot
    // be used in a constructor, so the test body runs on after a failure.
    explicit Converter(const WAVEFORMATEX* source) {
        pcm_.wFormatTag = WAVE_FORMAT_PCM;
        EXPECT_EQ(
            acmFormatSuggest(nullptr, source, &pcm_, sizeof pcm_, ACM_FORMATSUGGESTF_WFORMATTAG),
            MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamOpen(&stream_, nullptr, source, &pcm_, nullptr, 0, 0, 0),
                  MMSYSERR_NOERROR);
    }
    ~Converter() {
        // The stream belongs to this object and must be closed once, so a Converter must not be
        // copied. Closing a null handle is an error, hence the check.
        if (stream_) acmStreamClose(stream_, 0);
    }
    // With the SOURCE flag n counts source bytes and the result is PCM bytes; with DESTINATION it
    // is the other way round.
    DWORD Size(DWORD n, DWORD flags) {
        DWORD out = 0;
        EXPECT_EQ(acmStreamSize(stream_, n, &out, flags), MMSYSERR_NOERROR);
        return out;
    }
    // One conversion call; appends its output.
    DWORD Convert(const uint8_t* src, DWORD n, DWORD flags, std::vector<int16_t>& out,
                  DWORD room = 1 << 20) {
        // The default room of 1 MiB is far more than these tests produce, so output space limits a
        // call only where a test passes a smaller room.
        std::vector<uint8_t> dst(room);
        ACMSTREAMHEADER h{};
        h.cbStruct = ACMSTREAMHEADER_SIZE;
        // Gives the header a valid source pointer even when there are no bytes to convert.
        static uint8_t none = 0;
        h.pbSrc = const_cast<uint8_t*>(n ? src : &none);
        h.cbSrcLength = n;
        h.pbDst = dst.data();
        h.cbDstLength = room;
        // The header is new in each call and is prepared and released around the conversion.
        // Whatever has to last from one call to the next must therefore be in the stream.
        EXPECT_EQ(acmStreamPrepareHeader(stream_, &h, 0), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamConvert(stream_, &h, flags), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamUnprepareHeader(stream_, &h, 0), MMSYSERR_NOERROR);
        const size_t at = out.size();
        // The used length is in bytes and a sample takes two, so 1010 bytes add 505 samples.
        out.resize(at + h.cbDstLengthUsed / 2);
        if (h.cbDstLengthUsed > 0) std::memcpy(out.data() + at, dst.data(), h.cbDstLengthUsed);
        // May be less than n; the caller has to offer the bytes not taken again.
        return h.cbSrcLengthUsed;
    }
    const WAVEFORMATEX& Pcm() const { return pcm_; }
    HACMSTREAM Handle() const { return stream_; }

  private:
    WAVEFORMATEX pcm_{};
    HACMSTREAM stream_ = nullptr;
};

TEST(AcmTest, SuggestsSixteenBitPcmOfTheSameShape) {
    // The extra bytes are the samples per block, low byte first: 0x01F9 = 505. That fits 512 bytes
    // of stereo: 8 bytes of block header give one sample per channel, the other 504 bytes give 504
    // more.
    SourceFormat ima = MakeFormat(WAVE_FORMAT_IMA_ADPCM, 2, 22050, 512, 4, {0xF9, 0x01});
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    ASSERT_EQ(acmFormatSuggest(nullptr, ima.get(), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG),
              MMSYSERR_NOERROR);
    EXPECT_EQ(pcm.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(pcm.nChannels, 2);
    EXPECT_EQ(pcm.nSamplesPerSec, 22050u);
    EXPECT_EQ(pcm.wBitsPerSample, 16);
    EXPECT_EQ(pcm.nBlockAlign, 4);
    EXPECT_EQ(pcm.nAvgBytesPerSec, 88200u);
}

TEST(AcmTest, OnlyKnownFormatsOpen) {
    struct Case {
        WORD tag;
        WORD channels;
        WORD block_align;
        WORD bits;
        bool opens;
    };
    // The refused rows include known tags with a shape that cannot work: a 3-byte IMA block is
    // shorter than its 4-byte header for one channel, and ADPCM with three channels is refused
    // too. PCM is refused as a source.
    const Case cases[] = {
        {WAVE_FORMAT_ADPCM, 1, 256, 4, true},  {WAVE_FORMAT_IMA_ADPCM, 1, 256, 4, true},
        {WAVE_FORMAT_GSM610, 1, 65, 0, true},  {WAVE_FORMAT_MPEGLAYER3, 1, 1, 0, true},
        {WAVE_FORMAT_ALAW, 1, 1, 8, true},     {WAVE_FORMAT_MULAW, 2, 2, 8, true},
        {WAVE_FORMAT_PCM, 1, 2, 16, false},    {0x50, 1, 1, 0, false},
        {0x161, 2, 4096, 16, false},           {WAVE_FORMAT_IMA_ADPCM, 1, 3, 4, false},
        {WAVE_FORMAT_ADPCM, 3, 256, 4, false},
    };
    for (const Case& c : cases) {
        SourceFormat f = MakeFormat(c.tag, c.channels, 22050, c.block_align, c.bits);
        WAVEFORMATEX pcm{};
        pcm.wFormatTag = WAVE_FORMAT_PCM;
        const MMRESULT suggested =
            acmFormatSuggest(nullptr, f.get(), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG);
        EXPECT_EQ(suggested == MMSYSERR_NOERROR, c.opens) << std::hex << c.tag;
        if (suggested != MMSYSERR_NOERROR) {
            // Without a suggestion the target is filled in by hand as valid 16-bit PCM, so that a
            // refusal to open can only be due to the source format.
            pcm = {WAVE_FORMAT_PCM,
                   c.channels,
                   22050,
                   22050u * 2 * c.channels,
                   static_cast<WORD>(2 * c.channels),
                   16,
                   0};
        }
        HACMSTREAM s = nullptr;
        const MMRESULT opened = acmStreamOpen(&s, nullptr, f.get(), &pcm, nullptr, 0, 0, 0);
        EXPECT_EQ(opened == MMSYSERR_NOERROR, c.opens) << std::hex << c.tag;
        if (s) acmStreamClose(s, 0);
    }
}

TEST(AcmTest, AdpcmBlocksDecodeExactly) {
    struct Case {
        WORD tag;
        WORD channels;
        WORD block_align;
    };
    for (const Case c : {Case{WAVE_FORMAT_IMA_ADPCM, 1, 256}, Case{WAVE_FORMAT_IMA_ADPCM, 2, 512},
                         Case{WAVE_FORMAT_ADPCM, 1, 256}, Case{WAVE_FORMAT_ADPCM, 2, 512}}) {
        SCOPED_TRACE(::testing::Message() << c.tag << " " << c.channels);
        const std::vector<int16_t> tone = TestTone(4000, c.channels, 0.013, 12000);
        const EncodedAdpcm e = c.tag == WAVE_FORMAT_IMA_ADPCM
                                   ? EncodeImaAdpcm(tone, c.channels, c.block_align)
                                   : EncodeMsAdpcm(tone, c.channels, c.block_align);
        const int spb = e.samples_per_block;
        std::vector<uint8_t> extra = {static_cast<uint8_t>(spb & 0xFF),
                                      static_cast<uint8_t>(spb >> 8)};
        SourceFormat f = MakeFormat(c.tag, c.channels, 22050, c.block_align, 4, extra);
        Converter conv(f.get());
        ASSERT_NE(conv.Handle(), nullptr);
        const DWORD block_out = static_cast<DWORD>(spb) * 2 * c.channels;
        EXPECT_EQ(conv.Size(c.block_align * 3, ACM_STREAMSIZEF_SOURCE), 3 * block_out);
        // Sizes asked from the destination side round down to whole blocks: 5 spare bytes add
        // nothing, and one byte less than a block gives 0.
        EXPECT_EQ(conv.Size(3 * block_out + 5, ACM_STREAMSIZEF_DESTINATION), 3u * c.block_align);
        EXPECT_EQ(conv.Size(block_out - 1, ACM_STREAMSIZEF_DESTINATION), 0u);

        // Whole blocks first, two at a time, then the rest cut short and
        // converted with the end flag.
        const DWORD blocks = static_cast<DWORD>(e.bytes.size()) / c.block_align;
        // Five blocks leave at least four whole ones before the cut, so the loop below runs twice
        // or more and also converts without the start flag.
        ASSERT_GE(blocks, 5u);
        // The last block is cut after its header and a little data. For IMA that is the 4-byte
        // header and two 4-byte groups per channel, for MS ADPCM the 7-byte header per channel and
        // 20 bytes of codes.
        const DWORD cut =
            (blocks - 1) * c.block_align +
            (c.tag == WAVE_FORMAT_IMA_ADPCM ? 4u * c.channels * 3 : 7u * c.channels + 20);
        std::vector<int16_t> out;
        DWORD at = 0;
        DWORD flags = ACM_STREAMCONVERTF_START;
        while (cut - at >= 2u * c.block_align) {
            EXPECT_EQ(conv.Convert(e.bytes.data() + at, 2 * c.block_align,
                                   flags | ACM_STREAMCONVERTF_BLOCKALIGN, out),
                      2u * c.block_align);
            at += 2 * c.block_align;
            flags = 0;
        }
        // Without the end flag a block cut short is left.
        const DWORD rest = cut - at;
        // With 8 blocks, for example, the loop takes 6, and the rest is one whole block and the
        // cut one; only the whole one may be taken here.
        const DWORD whole = rest / c.block_align * c.block_align;
        EXPECT_EQ(conv.Convert(e.bytes.data() + at, rest, ACM_STREAMCONVERTF_BLOCKALIGN, out),
                  whole);
        at += whole;
        const DWORD tail = cut - at;
        EXPECT_EQ(conv.Convert(e.bytes.data() + at, tail, ACM_STREAMCONVERTF_END, out), tail);
        // The size query has to count the samples of the cut block exactly, not round it up or
        // drop it.
        const DWORD expected_samples = conv.Size(cut, ACM_STREAMSIZEF_SOURCE) / 2;
        ASSERT_EQ(out.size(), expected_samples);
        ASSERT_LE(out.size(), e.decoded.size());
        for (size_t i = 0; i < out.size(); ++i) {
            // ADPCM loses detail, so the output is compared with the encoder's decoded samples and
            // not with the tone.
            ASSERT_EQ(out[i], e.decoded[i]) << "sample " << i;
        }
    }
}

TEST(AcmTest, OutputThatDoesNotFitComesNextTime) {
    const std::vector<int16_t> tone = TestTone(2020, 1, 0.01, 9000);
    const EncodedAdpcm e = EncodeImaAdpcm(tone, 1, 256);
    // No extra bytes here, so the samples per block must follow from the block size: (256 - 4) * 2
    // + 1 = 505, or 1010 bytes of output.
    SourceFormat f = MakeFormat(WAVE_FORMAT_IMA_ADPCM, 1, 22050, 256, 4);
    Converter conv(f.get());
    std::vector<int16_t> out;
    // Room for less than one block converts nothing.
    EXPECT_EQ(conv.Convert(e.bytes.data(), 512, ACM_STREAMCONVERTF_START, out, 100), 0u);
    EXPECT_TRUE(out.empty());
    // The same 512 bytes are offered again, since the call before took none. The room fits exactly
    // one block, so the second block is left for the next call.
    EXPECT_EQ(conv.Convert(e.bytes.data(), 512, 0, out, 1010), 256u);
    EXPECT_EQ(conv.Convert(e.bytes.data() + 256, 256, 0, out, 1010), 256u);
    ASSERT_EQ(out.size(), 1010u);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], e.decoded[i]) << i;
}

TEST(AcmTest, LogarithmicCodes) {
    struct Case {
        WORD tag;
        uint8_t code;
        int16_t value;
    };
    // Zero or the smallest step, and the largest value of each sign. A-law has no code for zero;
    // its smallest values are 8 and -8.
    const Case cases[] = {
        {WAVE_FORMAT_MULAW, 0xFF, 0},      {WAVE_FORMAT_MULAW, 0x80, 32124},
        {WAVE_FORMAT_MULAW, 0x00, -32124}, {WAVE_FORMAT_ALAW, 0xD5, 8},
        {WAVE_FORMAT_ALAW, 0x55, -8},      {WAVE_FORMAT_ALAW, 0xAA, 32256},
        {WAVE_FORMAT_ALAW, 0x2A, -32256},
    };
    for (const Case& c : cases) {
        SourceFormat f = MakeFormat(c.tag, 1, 8000, 1, 8);
        Converter conv(f.get());
        EXPECT_EQ(conv.Size(10, ACM_STREAMSIZEF_SOURCE), 20u);
        EXPECT_EQ(conv.Size(20, ACM_STREAMSIZEF_DESTINATION), 10u);
        std::vector<int16_t> out;
        const uint8_t bytes[3] = {c.code, c.code, c.code};
        EXPECT_EQ(
            conv.Convert(bytes, 3, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_BLOCKALIGN, out),
            3u);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[2], c.value) << std::hex << int(c.code);
    }
}

TEST(AcmTest, GsmAndMpegFramesDecode) {
    // GSM 6.10 in its 65-byte pairs of frames: 320 samples each.
    {
        SourceFormat f = MakeFormat(WAVE_FORMAT_GSM610, 1, 8000, 65, 0, {0x40, 0x01});
        Converter conv(f.get());
        // Two blocks of 65 bytes, 320 samples each, two bytes a sample: 2 * 320 * 2 = 1280.
        EXPECT_EQ(conv.Size(130, ACM_STREAMSIZEF_SOURCE), 1280u);
        std::vector<uint8_t> frames(130, 0);
        std::vector<int16_t> out;
        EXPECT_EQ(conv.Convert(frames.data(), 130,
                               ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_BLOCKALIGN, out),
                  130u);
        EXPECT_EQ(out.size(), 640u);
    }
    // Silent MPEG-1 layer 3 frames, 128 kbit/s mono at 44100 Hz, 417 bytes.
    {
        SourceFormat f = MakeFormat(WAVE_FORMAT_MPEGLAYER3, 1, 44100, 1, 0);
        // 128 kbit/s is 16000 bytes a second; MakeFormat would have left 44100 * 1.
        f.get()->nAvgBytesPerSec = 16000;
        Converter conv(f.get());
        std::vector<uint8_t> data;
        for (int i = 0; i < 6; ++i) {
            // A frame is 144 * 128000 / 44100 = 417.9 bytes, cut to 417 as there is no padding
            // byte.
            std::vector<uint8_t> frame(417, 0);
            frame[0] = 0xFF;
            frame[1] = 0xFB;
            frame[2] = 0x90;
            frame[3] = 0xC0;
            data.insert(data.end(), frame.begin(), frame.end());
        }
        std::vector<int16_t> out;
        // Fed in odd pieces; the end flag gives what is left.
        DWORD at = 0;
        DWORD flags = ACM_STREAMCONVERTF_START;
        while (at < data.size()) {
            const DWORD n = std::min<DWORD>(1000, static_cast<DWORD>(data.size()) - at);
            // Pieces of 1000 bytes end inside a frame, so the stream has to join the parts. The
            // end flag goes with whichever piece reaches the end of the 2502 bytes.
            at += conv.Convert(data.data() + at, n,
                               flags | (at + n == data.size() ? ACM_STREAMCONVERTF_END : 0), out);
            flags = 0;
        }
        // Each of the 6 frames must give its full 1152 samples, the first and last included.
        EXPECT_EQ(out.size(), 6u * 1152);
        for (int16_t s : out) ASSERT_EQ(s, 0);
    }
}

TEST(AcmTest, HeadersMustBePrepared) {
    SourceFormat f = MakeFormat(WAVE_FORMAT_MULAW, 1, 8000, 1, 8);
    Converter conv(f.get());
    uint8_t src[4] = {};
    uint8_t dst[8] = {};
    ACMSTREAMHEADER h{};
    h.cbStruct = ACMSTREAMHEADER_SIZE;
    // Sizes and pointers are all valid, 4 mu-law bytes filling 8 bytes of PCM, so the missing
    // preparation is the only reason for the two refusals.
    h.pbSrc = src;
    h.cbSrcLength = 4;
    h.pbDst = dst;
    h.cbDstLength = 8;
    EXPECT_EQ(acmStreamConvert(conv.Handle(), &h, 0), ACMERR_UNPREPARED);
    EXPECT_EQ(acmStreamUnprepareHeader(conv.Handle(), &h, 0), ACMERR_UNPREPARED);
    // Changed only now, so that the wrong structure size affects just the prepare call.
    h.cbStruct = 20;
    EXPECT_EQ(acmStreamPrepareHeader(conv.Handle(), &h, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(acmStreamClose(nullptr, 0), MMSYSERR_INVALHANDLE);
}

}  // namespace
