/*
 * Each test writes a small film into the test folder, opens it through Play, steps a VideoDecoder
 * and compares the 5-6-5 surface with a picture worked out another way. That picture comes from
 * the film's spec by arithmetic, or from CodecPictures, which drives the same codec through the
 * ICM calls without the film path. Audio tests read the sound stream beside the decoded frames,
 * because both come out of one movie. The later tests register a codec of their own under a
 * private code, so that failures and decoder flags can be set up exactly.
 */
#include "engine/video/video_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/vfw/vfw.h"
#include "tests/engine/video/video_fixtures.h"

namespace {

// Opens a written film the way the player needs it and keeps the parts together for the length of
// a test.
class VideoDecoderTest : public VideoTest {
protected:
    // Members are destroyed in reverse order, so the decoder goes first, then the output, then the
    // movie it reads from. Keep this order when adding members.
    struct Playing {
        std::shared_ptr<MovieFile> movie;
        std::shared_ptr<VideoOutput> output;
        std::unique_ptr<VideoDecoder> decoder;
        // Reads the output's surface afresh at each call, so a picture kept from before a decode
        // can be compared with one taken after it. It needs an opened film, as output is null
        // otherwise.
        Pixels565 Shown() const { return ReadPixels(*output->GetSurface()); }
    };

    // A film that does not open is reported by EXPECT, since ASSERT cannot be used in a function
    // that returns a value. The result then has a null movie, output and decoder. The long default
    // read-ahead suits these short films; the audio test passes 50 ms to make one stream.
    Playing Play(const std::string& name, bool sequential = true, int readAheadMs = 10000) {
        Playing p;
        p.movie = OpenMovieByName(name.c_str(), sequential, readAheadMs);
        EXPECT_NE(p.movie, nullptr) << name;
        if (!p.movie) return p;
        p.movie->PrepareReadAhead();
        p.output = std::make_shared<VideoOutput>(directDraw_, false);
        p.decoder = std::make_unique<VideoDecoder>();
        p.decoder->LocateCodec(p.movie);
        p.decoder->AttachOutput(p.output);
        return p;
    }
};

// One decode at a time, every frame of a 48 by 32 film is checked. Raw frames must match to the
// bit, while the two lossy codecs are held to a mean error and to being nearest to the right
// frame.
TEST_F(VideoDecoderTest, FramesOfEachCodecReachA565Surface) {
    struct Case {
        AvCodec codec;
        const char* name;
        double tolerance;  // mean error per channel, 8-bit units
    };
    const Case cases[] = {
        {AvCodec::Uncompressed, "raw", 0},
        {AvCodec::Cinepak, "cinepak", 10},
        {AvCodec::MsVideo1, "msvideo1", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilmSpec spec;
        spec.codec = c.codec;
        spec.width = 48;
        spec.height = 32;
        spec.frames = 8;
        Playing p = Play(WriteFilm(c.name, spec));
        ASSERT_TRUE(p.decoder->HasOutput());
        // Raw frames need no decompressor, so a film can have an output without having a codec.
        EXPECT_EQ(p.decoder->HasCodec(), c.codec != AvCodec::Uncompressed);
        const DibHeader& surface = p.decoder->SurfaceFormat();
        // A negative height in a bitmap header means the rows run from the top down, as they do on
        // a surface.
        EXPECT_EQ(surface.info.biHeight, -32);
        EXPECT_EQ(surface.RedMask(), 0xF800u);
        EXPECT_EQ(surface.GreenMask(), 0x07E0u);
        EXPECT_EQ(surface.BlueMask(), 0x001Fu);
        for (int i = 0; i < spec.frames; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(p.decoder->DecodeFrames(1));
            const Pixels565 shown = p.Shown();
            // A tolerance of 0 selects the exact comparison; MeanError could not be below 0.
            if (c.tolerance == 0) {
                EXPECT_EQ(shown.pixels, ExpectedPixels(spec, i).pixels);
            } else {
                // The bound alone tells frames apart only narrowly: from frame 0 to 1 green moves
                // by 29 and blue by 8, a mean of about 12 over three channels against a limit of
                // 10. NearestFrame below settles which frame it is.
                EXPECT_LT(MeanError(shown, ExpectedPixels(spec, i)), c.tolerance);
                EXPECT_EQ(NearestFrame(spec, shown), i);
            }
        }
        EXPECT_EQ(p.decoder->FramesShown(), spec.frames);
        // Past the end nothing is drawn and the count stays.
        const Pixels565 last = p.Shown();
        EXPECT_FALSE(p.decoder->DecodeFrames(1));
        EXPECT_EQ(p.Shown().pixels, last.pixels);
        EXPECT_EQ(p.decoder->FramesShown(), spec.frames);
    }
}

// The codec's own 24-bit pictures (its output format) of every frame,
// top-down and turned into 5-6-5 by the converter rule: the film path must
// show exactly these.
std::vector<Pixels565> CodecPictures(const AvMovie& m) {
    // Stays empty when no codec is found or when its format is not the one the row loop below can
    // read. Callers therefore compare the size with the film's before they use the pictures.
    std::vector<Pixels565> out;
    // The film's format: the header and its colour table.
    DibHeader block;
    // The header is filled in place inside block, so that the codec, which is given only the
    // header's address, finds the colour table with it.
    BITMAPINFOHEADER& in = block.info;
    in.biSize = 40;
    in.biWidth = m.video.width;
    in.biHeight = m.video.height;
    in.biBitCount = m.video.bitCount;
    in.biCompression = m.video.compression;
    in.biClrUsed = m.video.clrUsed;
    // The copy is cut to the size of the table, and skipped for a film without colours, whose
    // vector may have a null data pointer.
    if (!m.video.tail.empty())
        std::memcpy(block.colours, m.video.tail.data(), std::min(m.video.tail.size(), sizeof block.colours));
    // With no output format given, the codec is chosen by its input alone; what it would like to
    // put out is asked next.
    HIC hic = ICLocate(ICTYPE_VIDEO, m.video.info.handler, &in, nullptr, ICMODE_DECOMPRESS);
    if (!hic) return out;
    BITMAPINFO format{};
    ICSendMessage(hic, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&in),
                  reinterpret_cast<DWORD_PTR>(&format));
    const BITMAPINFOHEADER& f = format.bmiHeader;
    const int w = m.video.width, h = m.video.height;
    // The loop below relies on 24-bit plain rows stored bottom-up, hence a positive height. BEGIN
    // stands last, so it is sent only for a format that passed the other tests.
    if (f.biBitCount != 24 || f.biCompression != BI_RGB || f.biHeight != h ||
        ICSendMessage(hic, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(&in),
                      reinterpret_cast<DWORD_PTR>(&format)) != ICERR_OK) {
        ICClose(hic);
        return out;
    }
    // Bitmap rows are padded to four bytes: 10 pixels take 30 bytes and a stride of 32, while 36
    // pixels take 108 and need no padding.
    const int stride = (w * 3 + 3) & ~3;
    // One buffer serves all frames and must not be cleared between them. A frame that is not a key
    // frame is decoded over the picture before it, and a refused frame leaves that picture
    // standing.
    std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * h);
    for (const AvFrame& frame : m.frames) {
        // The codec learns the length of the compressed data from this field, and it differs from
        // frame to frame.
        in.biSizeImage = static_cast<DWORD>(frame.bytes.size());
        // The result is not checked on purpose of the comparison: a refused frame adds the rows as
        // they stand, which is what the film path is expected to show too.
        ICDecompress(hic, frame.key ? 0 : ICDECOMPRESS_NOTKEYFRAME, &in, frame.bytes.data(), &f, rows.data());
        Pixels565 picture{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Turns the bottom-up rows over: with a height of 20, row 0 of the picture is read
                // from stored row 19. The bytes lie blue, green, red, so red is p[2].
                const uint8_t* p = &rows[static_cast<std::size_t>(h - 1 - y) * stride + 3 * x];
                picture.pixels.push_back(To565(p[2], p[1], p[0]));
            }
        out.push_back(std::move(picture));
    }
    ICClose(hic);
    return out;
}

// Widths that leave remainders after whole groups of pixels, and one whose
// rows lie end to end; more frames than a key frame's distance, so frames
// decode on their predecessors.
TEST_F(VideoDecoderTest, CompressedFramesAreTheCodecsPicturesByTheConverterRule) {
    for (AvCodec codec : {AvCodec::Cinepak, AvCodec::MsVideo1})
        for (int width : {36, 64, 100}) {
            SCOPED_TRACE(testing::Message() << (codec == AvCodec::Cinepak ? "cinepak " : "msvideo1 ") << width);
            FilmSpec spec;
            spec.codec = codec;
            spec.width = width;
            spec.height = 20;
            spec.frames = 14;
            // The same AvMovie goes to CodecPictures and into the file, so both sides decode
            // identical bytes and the comparison can be exact even for lossy codecs.
            const AvMovie m = MakeFilm(spec);
            const std::vector<Pixels565> expected = CodecPictures(m);
            // Without this an empty list would let the loop below pass with nothing compared.
            ASSERT_EQ(expected.size(), m.frames.size());
            Playing p = Play(WriteFilm("exact" + std::to_string(width), m));
            ASSERT_TRUE(p.decoder->HasOutput());
            // Decoded in the surface's own format, with no converter after.
            EXPECT_EQ(p.decoder->OutputFormat().info.biBitCount, 16);
            // Sixteen bits without masks would mean 5-5-5 in a bitmap header; only BI_BITFIELDS
            // can describe 5-6-5.
            EXPECT_EQ(p.decoder->OutputFormat().info.biCompression, static_cast<DWORD>(BI_BITFIELDS));
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_TRUE(p.decoder->DecodeFrames(1)) << i;
                EXPECT_EQ(p.Shown().pixels, expected[i].pixels) << i;
            }
        }
}

// A damaged frame shows what the codec makes of it, as its own output does:
// Cinepak refuses it, and the surface keeps the frame before.
TEST_F(VideoDecoderTest, ADamagedCompressedFrameShowsWhatTheCodecMakesOfIt) {
    for (AvCodec codec : {AvCodec::Cinepak, AvCodec::MsVideo1}) {
        SCOPED_TRACE(codec == AvCodec::Cinepak ? "cinepak" : "msvideo1");
        FilmSpec spec;
        spec.codec = codec;
        spec.frames = 3;
        AvMovie m = MakeFilm(spec);
        // Frame 1 keeps three bytes, and its neighbours stay whole. Frame 2 then shows how
        // decoding goes on after the damage.
        m.frames[1].bytes.resize(3);
        // Taken after the cut, so the codec is given the damaged frame here as well.
        const std::vector<Pixels565> pictures = CodecPictures(m);
        ASSERT_EQ(pictures.size(), 3u);
        // Only Cinepak is held to repeating frame 0. For MsVideo1 it is enough that the film path
        // agrees with the codec.
        if (codec == AvCodec::Cinepak) {
            EXPECT_EQ(pictures[1].pixels, pictures[0].pixels);
        }
        Playing p = Play(WriteFilm(codec == AvCodec::Cinepak ? "cvidcut" : "cramcut", m));
        for (const Pixels565& picture : pictures) {
            // A frame the codec refuses still counts as a step taken: the call returns true and
            // the film moves on.
            ASSERT_TRUE(p.decoder->DecodeFrames(1));
            EXPECT_EQ(p.Shown().pixels, picture.pixels);
        }
    }
}

// Run-length frames come through their colour table: index 1 red, 2 blue,
// 3 a grey whose channels are cut differently.
TEST_F(VideoDecoderTest, RunLengthFramesComeThroughTheirColourTable) {
    AvMovie m;
    m.video.width = 4;
    m.video.height = 2;
    m.video.bitCount = 8;
    m.video.compression = BI_RLE8;
    m.video.info.handler = mmioFOURCC('m', 'r', 'l', 'e');
    // Four entries of four bytes each, which is the length of the tail below.
    m.video.clrUsed = 4;
    // Entries lie blue, green, red, unused. So 0, 0, 255 is red for index 1, 255, 0, 0 is blue for
    // index 2, and index 3 has red 0xC3, green 0x45 and blue 0x87.
    m.video.tail = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0x87, 0x45, 0xC3, 0};
    // Bottom row: 4 of colour 1; top row: 2 of 2, 2 of 3; end of bitmap.
    m.frames.push_back(AvFrame{{4, 1, 0, 0, 2, 2, 2, 3, 0, 1}, true});
    // Bottom row: 4 of colour 3; top row: 4 of 1.
    m.frames.push_back(AvFrame{{4, 3, 0, 0, 4, 1, 0, 1}, true});
    const std::vector<Pixels565> pictures = CodecPictures(m);
    ASSERT_EQ(pictures.size(), 2u);
    // The grey is cut to 24, 17 and 16 in its 5, 6 and 5 bits, which makes 0xC230. Uneven channels
    // would show a swap of red and blue.
    const uint16_t red = 0xF800, blue = 0x001F, grey = To565(0xC3, 0x45, 0x87);
    // The codec's picture is checked by hand once, so that the later comparison does not rest on
    // the codec alone. The row stored last comes first here, because CodecPictures gives the top
    // row first.
    EXPECT_EQ(pictures[0].pixels, (std::vector<uint16_t>{blue, blue, grey, grey, red, red, red, red}));
    Playing p = Play(WriteFilm("rle", m));
    ASSERT_TRUE(p.decoder->HasOutput());
    EXPECT_EQ(p.decoder->OutputFormat().info.biBitCount, 16);
    for (const Pixels565& picture : pictures) {
        ASSERT_TRUE(p.decoder->DecodeFrames(1));
        EXPECT_EQ(p.Shown().pixels, picture.pixels);
    }
}

// Shows that the number given to DecodeFrames is a step in a sequential film, but a frame index in
// a film opened for random access.
TEST_F(VideoDecoderTest, CatchingUpSkipsToTheFrameLandedOn) {
    FilmSpec spec;
    spec.frames = 10;
    Playing p = Play(WriteFilm("skip", spec));
    ASSERT_TRUE(p.decoder->DecodeFrames(1));
    ASSERT_TRUE(p.decoder->DecodeFrames(4));
    // One frame and then four more make a count of 5, so the frame on the surface has index 4.
    EXPECT_EQ(p.decoder->FramesShown(), 5);
    EXPECT_EQ(p.Shown().pixels, ExpectedPixels(spec, 4).pixels);
    // Random access shows the frame asked for.
    Playing r = Play("films\\skip", false);
    ASSERT_TRUE(r.decoder->DecodeFrames(7));
    EXPECT_EQ(r.Shown().pixels, ExpectedPixels(spec, 7).pixels);
    // Going from frame 7 back to 2 is possible only with random access; as a step, the 2 would
    // have led forward.
    ASSERT_TRUE(r.decoder->DecodeFrames(2));
    EXPECT_EQ(r.Shown().pixels, ExpectedPixels(spec, 2).pixels);
}

// Runs films with no, one and two sound streams, with a ring that holds the film and one that must
// be refilled, and checks that reading sound disturbs neither the pictures nor itself.
TEST_F(VideoDecoderTest, AudioComesOutByteExactBesideTheVideo) {
    struct Case {
        int streams;
        int open;         // stream read, -1 none
        int readAheadMs;  // 10000: the ring holds the film; 50: it streams
    };
    const Case cases[] = {
        {0, -1, 10000}, {0, -1, 50}, {1, 0, 10000}, {1, 0, 50},
        {2, 0, 10000},  {2, 1, 10000}, {2, 0, 50},  {2, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.streams << " streams, reading " << c.open << ", " << c.readAheadMs
                                        << " ms");
        FilmSpec spec;
        spec.frames = 20;
        spec.streams = c.streams;
        // At 22050 samples a second and 15 frames a second, one frame lasts 1470 samples.
        spec.samplesPerFrame = c.streams ? 1470 : 0;
        const std::string name = WriteFilm("sound" + std::to_string(c.streams), spec);
        Playing p = Play(name, true, c.readAheadMs);
        // Makes sure that the short read-ahead really leads to streaming; otherwise these cases
        // would repeat the others.
        if (c.readAheadMs < 1000) {
            EXPECT_FALSE(p.movie->RingHoldsWholeFile());
        }
        MovieAudioStream* reader = c.open >= 0 ? p.movie->OpenAudioStream(c.open) : nullptr;
        if (c.open < 0) {
            EXPECT_EQ(p.movie->OpenAudioStream(0), nullptr);
        }
        std::vector<uint8_t> audio;
        // Room for exactly one frame of 16-bit samples, 2940 bytes. Without streams it is empty,
        // but then there is no reader to fill it.
        std::vector<uint8_t> chunk(spec.samplesPerFrame * 2);
        for (int i = 0; i < spec.frames; ++i) {
            // Video goes first and the sound of the same frame follows, so neither reader runs far
            // ahead of the other in the ring they share.
            ASSERT_TRUE(p.decoder->DecodeFrames(1)) << i;
            EXPECT_EQ(p.Shown().pixels, ExpectedPixels(spec, i).pixels) << i;
            if (reader) {
                const uint32_t got = reader->Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
                // Read may give fewer bytes than asked for, so only the part it filled is kept.
                audio.insert(audio.end(), chunk.begin(), chunk.begin() + got);
                EXPECT_EQ(p.movie->AudioDrift(), 0) << i;
            }
        }
        if (!reader) continue;
        // Starts at 1 so that the loop is entered, and ends at the first read that gives nothing.
        // It fetches whatever short reads left over.
        for (uint32_t got = 1; got;) {
            got = reader->Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
            audio.insert(audio.end(), chunk.begin(), chunk.begin() + got);
        }
        // Compared inside EXPECT_TRUE, so a mismatch does not print 58800 bytes.
        EXPECT_TRUE(audio == FilmAudioBytes(spec, c.open));
        // The position counts samples, not bytes: 20 frames of 1470 make 29400.
        EXPECT_EQ(reader->Tell(), static_cast<int64_t>(spec.frames) * spec.samplesPerFrame);
        // The film may only notice its end when one more frame is asked for, so either sign is
        // accepted.
        EXPECT_TRUE(p.movie->IsFinished() || !p.decoder->DecodeFrames(1));
    }
}

TEST_F(VideoDecoderTest, CompressedAudioIsPeekedThroughTheLookAheadBuffer) {
    FilmSpec spec;
    spec.frames = 6;
    AvMovie m = MakeFilm(spec);
    AvAudio a;
    a.formatTag = 2;  // any compressed tag: bytes pass through untouched
    a.blockAlign = 256;
    a.bitsPerSample = 4;
    a.info.sampleSize = 256;
    for (int i = 0; i < spec.frames; ++i) {
        // The unit here is a block of 256 bytes, so each frame carries 768 bytes and the film
        // 4608.
        a.samplesPerFrame.push_back(3);
        // Each frame's bytes start 31 higher than those of the frame before, so data taken from a
        // neighbouring frame does not match.
        for (int k = 0; k < 3 * 256; ++k) a.data.push_back(static_cast<uint8_t>(i * 31 + k));
    }
    m.audio.push_back(a);
    Playing p = Play(WriteFilm("adpcm", m));
    MovieAudioStream* reader = p.movie->OpenAudioStream(0);
    ASSERT_NE(reader, nullptr);
    uint32_t available = 0;
    // A thousand bytes reach past the 768 of frame 0 into frame 1, so the peek has to join two
    // frames' sound before any picture is decoded.
    const uint8_t* peeked = reader->Peek(1000, &available);
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(available, 1000u);
    EXPECT_EQ(std::memcmp(peeked, a.data.data(), 1000), 0);
    // Leaves 400 of the peeked bytes unread. The next peek must begin with them, which gives the
    // lower bound and the offset of 600 below.
    reader->Consume(600);
    // The ring gives audio only so far ahead of the video; what it gives
    // follows on.
    peeked = reader->Peek(MovieAudioStream::kLookAheadSize, &available);
    ASSERT_NE(peeked, nullptr);
    EXPECT_GE(available, 400u);
    EXPECT_EQ(std::memcmp(peeked, a.data.data() + 600, available), 0);
    // Reading takes what was peeked first, then reads on beside the video.
    std::vector<uint8_t> rest;
    // Large enough for all the sound, so it is the ring and not this buffer that limits a read.
    std::vector<uint8_t> chunk(a.data.size());
    // One round more than there are frames: the first read comes before any decode and the last
    // one after frame 5. The decode in the extra round is past the end, so its result is ignored.
    for (int i = 0; i <= spec.frames; ++i) {
        const uint32_t got = reader->Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
        rest.insert(rest.end(), chunk.begin(), chunk.begin() + got);
        p.decoder->DecodeFrames(1);
    }
    // With both ends given, equal also compares the lengths, so all 4008 remaining bytes must have
    // arrived.
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), a.data.begin() + 600, a.data.end()));
    EXPECT_EQ(reader->Peek(10, &available), nullptr);
    EXPECT_EQ(available, 0u);

    // Set to 0 first, so the -1 checked below must have been written by GetRange.
    int64_t start = 0, end = 0;
    reader->GetRange(&start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(reader->HasRange());
}

// A decompressor of solid frames: bytes blue, green, red, then a non-zero
// fourth byte makes the frame fail. It logs the flags it is given.
constexpr DWORD kSolidCodec = mmioFOURCC('s', 'o', 'l', 'd');
// Registered with a factory that gives null: the code is known, but no codec can be made for it.
constexpr DWORD kMissingCodec = mmioFOURCC('g', 'o', 'n', 'e');
// Lives outside the codec because the tests never hold the codec object itself. Decompress fills
// it, and CodecTest empties it before each test.
std::vector<DWORD> solidFlags;

// Keeps no state between frames: a good frame fills the whole output with one colour, and a bad
// one leaves the output untouched.
class SolidCodec : public VideoCodec {
public:
    LRESULT GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out) override {
        *out = BITMAPINFOHEADER{};
        out->biWidth = in->biWidth;
        out->biHeight = in->biHeight;
        // Must agree with Decompress, which writes three bytes a pixel whatever format it is
        // handed.
        out->biBitCount = 24;
        out->biCompression = BI_RGB;
        return ICERR_OK;
    }
    LRESULT Begin(const BITMAPINFOHEADER*, const BITMAPINFOHEADER*) override { return ICERR_OK; }
    LRESULT End() override { return ICERR_OK; }
    LRESULT Decompress(DWORD flags, const BITMAPINFOHEADER*, const void* data, DWORD size,
                       const BITMAPINFOHEADER* outFormat, void* out) override {
        // Logged before the data is looked at, so a failing frame leaves an entry as well.
        solidFlags.push_back(flags);
        const auto* b = static_cast<const uint8_t*>(data);
        // The size is tested first, since a shorter frame has no fourth byte to read.
        if (size < 4 || b[3] != 0) return ICERR_ERROR;
        const int stride = (outFormat->biWidth * 3 + 3) & ~3;
        // Expects a positive, bottom-up height, which GetFormat passes on from the film; a
        // negative one would draw no rows.
        for (int y = 0; y < outFormat->biHeight; ++y)
            for (int x = 0; x < outFormat->biWidth; ++x)
                std::memcpy(static_cast<uint8_t*>(out) + y * stride + x * 3, b, 3);
        return ICERR_OK;
    }
};

// Stores the given bytes as they are, without an encoder, in a 16 by 8 film. Only the first frame
// is marked as a key frame, and the one code serves as both handler and compression.
AvMovie CodedFilm(DWORD fourcc, const std::vector<std::vector<uint8_t>>& frames) {
    AvMovie m;
    m.video.width = 16;
    m.video.height = 8;
    m.video.bitCount = 24;
    m.video.compression = fourcc;
    m.video.info.handler = fourcc;
    for (std::size_t i = 0; i < frames.size(); ++i) m.frames.push_back(AvFrame{frames[i], i == 0});
    return m;
}

// Registers the two test codecs for the length of one test. Registration is shared by the whole
// process, so it has to be undone for the tests that follow.
class CodecTest : public VideoDecoderTest {
protected:
    CodecTest() {
        RegisterVideoCodec(kSolidCodec, [] { return std::make_unique<SolidCodec>(); });
        RegisterVideoCodec(kMissingCodec, [] { return std::unique_ptr<VideoCodec>(); });
        solidFlags.clear();
    }
    // Films are locals of the test body and have been destroyed by now, so no decoder still uses
    // the codecs.
    ~CodecTest() override {
        UnregisterVideoCodec(kSolidCodec);
        UnregisterVideoCodec(kMissingCodec);
    }
};

TEST_F(CodecTest, AFailedDecodeShowsThePreviousFrameAgain) {
    Playing p = Play(WriteFilm("solid", CodedFilm(kSolidCodec, {{0, 0, 255, 0},    // red
                                                                {0, 255, 0, 0},    // green
                                                                {255, 0, 0, 1},    // fails
                                                                {255, 0, 0, 0}})))  // blue
    ;
    ASSERT_TRUE(p.decoder->HasCodec());
    // The third colour repeats green because the third frame fails; the fourth shows that decoding
    // recovers.
    const uint16_t expected[] = {0xF800, 0x07E0, 0x07E0, 0x001F};
    for (uint16_t colour : expected) {
        ASSERT_TRUE(p.decoder->DecodeFrames(1));
        const Pixels565 shown = p.Shown();
        EXPECT_EQ(shown.At(0, 0), colour);
        // The opposite corner, so that a fill that stops early is noticed.
        EXPECT_EQ(shown.At(15, 7), colour);
    }
    // The failed third frame is logged too, and only the key frame comes without the flag.
    EXPECT_EQ(solidFlags, (std::vector<DWORD>{0, ICDECOMPRESS_NOTKEYFRAME, ICDECOMPRESS_NOTKEYFRAME,
                                              ICDECOMPRESS_NOTKEYFRAME}));
}

// The surface is still made in the film's size and is black, but nothing is attached to it, so
// each decode must report false instead of advancing.
TEST_F(CodecTest, AMissingCodecLeavesTheSurfaceBlack) {
    Playing p = Play(WriteFilm("gone", CodedFilm(kMissingCodec, {{0, 0, 255, 0}, {0, 255, 0, 0}})));
    EXPECT_FALSE(p.decoder->HasCodec());
    EXPECT_FALSE(p.decoder->HasOutput());
    EXPECT_FALSE(p.decoder->DecodeFrames(1));
    const Pixels565 shown = p.Shown();
    // ReadPixels gives a picture of size 0 when there is no surface, so the size is settled before
    // the pixels are compared.
    ASSERT_EQ(shown.width, 16);
    ASSERT_EQ(shown.height, 8);
    EXPECT_EQ(shown.pixels, std::vector<uint16_t>(16 * 8, 0));
}

TEST_F(VideoDecoderTest, AShortUncompressedFrameKeepsThePreviousPicture) {
    FilmSpec spec;
    spec.frames = 3;
    AvMovie m = MakeFilm(spec);
    // A whole frame takes 32 * 24 * 3 = 2304 bytes. Ten bytes are not drawn even in part, yet the
    // film steps past them.
    m.frames[1].bytes.resize(10);
    Playing p = Play(WriteFilm("short", m));
    ASSERT_TRUE(p.decoder->DecodeFrames(1));
    ASSERT_TRUE(p.decoder->DecodeFrames(1));
    EXPECT_EQ(p.Shown().pixels, ExpectedPixels(spec, 0).pixels);
    ASSERT_TRUE(p.decoder->DecodeFrames(1));
    EXPECT_EQ(p.Shown().pixels, ExpectedPixels(spec, 2).pixels);
}

TEST_F(VideoDecoderTest, FilmsWithoutFramesOrTimeDecodeNothing) {
    AvMovie empty;
    empty.video.width = 32;
    empty.video.height = 24;
    // No encoder has run for this film, so the size of a frame is filled in by hand.
    empty.video.sizeImage = 32 * 24 * 3;
    Playing p = Play(WriteFilm("empty", empty));
    ASSERT_NE(p.decoder, nullptr);
    EXPECT_TRUE(p.decoder->HasOutput());
    EXPECT_FALSE(p.decoder->DecodeFrames(1));
    // With no frame to go to, both calls must return and leave the count at 0.
    p.decoder->CatchUp();
    p.decoder->Restart();
    EXPECT_EQ(p.decoder->FramesShown(), 0);

    FilmSpec still;
    still.frames = 2;
    AvMovie m = MakeFilm(still);
    // With a rate of 0 no frame has a time, so CatchUp has nothing to measure the clock against.
    // Restart and CatchUp together must show frame 0 and go no further.
    m.video.info.rate = 0;
    Playing q = Play(WriteFilm("norate", m));
    q.decoder->Restart();
    q.decoder->CatchUp();
    EXPECT_EQ(q.decoder->FramesShown(), 1);
    EXPECT_EQ(q.Shown().pixels, ExpectedPixels(still, 0).pixels);
}

}  // namespace
