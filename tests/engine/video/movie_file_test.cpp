/*
 * Builds small films in memory, opens them as MovieFile and checks what comes back. Film makes the
 * frames and sound, and Open writes them out and hands the bytes to the reader through a
 * MemoryStream. Frames and samples carry their own numbers, so a test can tell from one byte which
 * frame it was given. In sequential mode ReadFrame takes a number of frames to move on; in random
 * access it takes the frame's index. Most tests that read frames call PrepareReadAhead first,
 * while some read without it.
 */
#include "engine/video/movie_file.h"

#include <gtest/gtest.h>

#include "tests/support/memory_stream.h"
#include "tools/movie/av_writer.h"

namespace {

// A film of `frames` frames of distinct video bytes; `keys` lists the key
// frames (all when empty); each audio stream gets `samples` 16-bit samples a frame.
AvMovie Film(int frames, std::vector<int> keys = {}, int streams = 0, uint32_t samples = 0,
             uint32_t videoBytes = 100) {
    AvMovie m;
    m.video.width = 8;
    m.video.height = 8;
    m.video.info.scale = 1;
    m.video.info.rate = 15;
    for (int i = 0; i < frames; ++i) {
        AvFrame f;
        // Both content and length tell frames apart: with the default 100 bytes, frame 8 is 101
        // bytes long and filled with 9. Frame numbers repeat as bytes after 256 frames.
        f.bytes.assign(videoBytes + static_cast<uint32_t>(i % 7), static_cast<uint8_t>(i + 1));
        f.key = keys.empty() || std::find(keys.begin(), keys.end(), i) != keys.end();
        m.frames.push_back(std::move(f));
    }
    for (int s = 0; s < streams; ++s) {
        AvAudio a;
        a.samplesPerFrame.assign(static_cast<std::size_t>(frames), samples);
        for (int i = 0; i < frames; ++i)
            for (uint32_t k = 0; k < samples; ++k) {
                // The value packs stream, frame and sample: stream 1, frame 2, sample 3 is 0x1023.
                // The frame has 8 bits before it runs into the stream's, and the sample number
                // repeats every 16. The bytes go out low byte first.
                const uint16_t v = static_cast<uint16_t>((s << 12) | (i << 4) | (k & 15));
                a.data.push_back(static_cast<uint8_t>(v));
                a.data.push_back(static_cast<uint8_t>(v >> 8));
            }
        m.audio.push_back(std::move(a));
    }
    return m;
}

std::unique_ptr<MovieFile> Open(const AvMovie& m, bool sequential = true, int readAheadMs = 10000) {
    auto bytes = WriteAvMovie(m);
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // one.
    EXPECT_FALSE(bytes.empty());
    return std::make_unique<MovieFile>(std::make_unique<MemoryStream>(std::move(bytes)), sequential,
                                       readAheadMs);
}

TEST(MovieFile, LayoutOfChunks) {
    AvMovie m = Film(2, {}, 1, 441);
    m.frames[0].bytes.assign(100, 1);
    m.frames[1].bytes.assign(33, 2);
    m.headerSize = 3726;  // the tables then end just before 4096
    auto movie = Open(m);
    ASSERT_TRUE(movie->IsValid());
    EXPECT_EQ(movie->ChunkOffset(0), 4096u);
    // The 100 bytes of video fill 128, and 441 samples, 882 bytes, fill 896; 4096 + 128 + 896 is
    // 5120.
    EXPECT_EQ(movie->ChunkOffset(1), 5120u);  // 128 bytes of video, 896 of audio
    EXPECT_EQ(movie->LargestAudioPart(), 896u);
    EXPECT_EQ(movie->AudioStreamCount(), 1);
}

TEST(MovieFile, UntaggedAndLongHeaderFilesParse) {
    AvMovie untagged = Film(3);
    untagged.tagged = false;
    auto a = Open(untagged);
    ASSERT_TRUE(a->IsValid());
    EXPECT_EQ(a->AudioStreamCount(), 0);
    EXPECT_EQ(a->FrameCount(), 3);

    AvMovie untaggedSound = Film(3, {}, 1, 10);
    untaggedSound.tagged = false;
    auto b = Open(untaggedSound);
    ASSERT_TRUE(b->IsValid());
    ASSERT_NE(b->OpenAudioStream(0), nullptr);
    int samples = 0;
    // A read does not run on into the next frame: 100 samples are asked for and the 10 of the
    // first frame are given.
    const uint8_t* p = b->ReadAudio(100, &samples);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(samples, 10);

    AvMovie longHeader = Film(2);
    longHeader.headerSize = 24;
    auto c = Open(longHeader);
    ASSERT_TRUE(c->IsValid());
    int adv = 0, bytes = 0, flags = 0;
    const uint8_t* f = c->ReadFrame(1, &adv, &bytes, &flags);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(bytes, 100);
}

TEST(MovieFile, DamagedFilesDoNotOpen) {
    std::vector<uint8_t> good = WriteAvMovie(Film(4, {}, 1, 20));
    struct {
        const char* what;
        std::size_t at;
        uint32_t value;
    } damage[] = {
        {"eleven audio streams", 16, 11},
        {"header size beyond the file", 8, 0x7FFFFFFF},
        {"header size below 20", 8, 3},
        {"video format longer than the file", 20, 0x40000000},
        {"video format too short", 20, 8},
        {"a frame count no table can hold", 20 + 4 + 40 + 32, 0x7FFFFFF0},
    };
    // Each row overwrites four bytes, low byte first, in a fresh copy of the good file, so the
    // kinds of damage never add up.
    for (const auto& d : damage) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i) bad[d.at + i] = static_cast<uint8_t>(d.value >> (8 * i));
        MovieFile movie(std::make_unique<MemoryStream>(bad), true, 1000);
        EXPECT_FALSE(movie.IsValid()) << d.what;
    }
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    EXPECT_FALSE(MovieFile(std::make_unique<MemoryStream>(cut), true, 1000).IsValid());
    EXPECT_FALSE(MovieFile(std::make_unique<MemoryStream>(std::vector<uint8_t>{}), true, 1000).IsValid());

    // A frame whose byte count runs past the file.
    AvMovie m = Film(2);
    std::vector<uint8_t> b = WriteAvMovie(m);
    const std::size_t table = 20 + 4 + 40 + 140 + 4 * 0;
    for (int i = 0; i < 4; ++i) b[table + 12 + i] = static_cast<uint8_t>(0x00100000 >> (8 * i));
    EXPECT_FALSE(MovieFile(std::make_unique<MemoryStream>(b), true, 1000).IsValid());
}

TEST(MovieFile, ZeroRatesAndEmptyFilmsDoNotDivideByZero) {
    AvMovie m = Film(0);
    m.video.info.rate = 0;
    m.video.info.scale = 0;
    auto movie = Open(m);
    // A film without frames and with a zero rate is still valid: time conversions give 0, and the
    // first read gives null with flags of -1.
    ASSERT_TRUE(movie->IsValid());
    movie->PrepareReadAhead();
    EXPECT_EQ(movie->FramesForMs(1000), 0u);
    EXPECT_EQ(movie->MsForFrames(10), 0u);
    int adv = 0, bytes = 0, flags = 0;
    EXPECT_EQ(movie->ReadFrame(1, &adv, &bytes, &flags), nullptr);
    EXPECT_EQ(flags, -1);
    EXPECT_TRUE(movie->IsAtEnd());
}

TEST(MovieFile, FrameTiming) {
    AvMovie m = Film(1);
    m.video.info.scale = 1;
    m.video.info.rate = 15;
    auto a = Open(m);
    // Frames a second are rate over scale, and results are cut, not rounded: 10 frames at 15 are
    // 666.67 ms and give 666. Below, 25 over 2 is 12.5 and gives 12.
    EXPECT_EQ(a->MsForFrames(10), 666u);
    EXPECT_EQ(a->FramesForMs(1000), 15u);
    m.video.info.scale = 2;
    m.video.info.rate = 25;
    auto b = Open(m);
    EXPECT_EQ(b->FramesForMs(1000), 12u);
}

TEST(MovieFile, CatchingUpOntoADependentFrame) {
    auto movie = Open(Film(10, {0, 4, 8}));
    movie->PrepareReadAhead();
    int adv = 0, bytes = 0, flags = 0;
    ASSERT_NE(movie->ReadFrame(1, &adv, &bytes, &flags), nullptr);
    // A new film stands before its first frame, so moving on by one lands on 0.
    EXPECT_EQ(movie->CurrentFrame(), 0);
    // Three on lands on 3, which depends on 2; its successor 4 is a key frame.
    const uint8_t* f = movie->ReadFrame(3, &adv, &bytes, &flags);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(movie->CurrentFrame(), 4);
    // The advance reported is the distance really moved, from 0 to 4, not the three asked for.
    EXPECT_EQ(adv, 4);
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(flags, 0);
    // Two on lands on 6, whose successor 7 depends too: the frame after the last, 5.
    ASSERT_NE(movie->ReadFrame(2, &adv, &bytes, &flags), nullptr);
    EXPECT_EQ(movie->CurrentFrame(), 5);
    EXPECT_EQ(adv, 1);
    EXPECT_EQ(flags, static_cast<int>(kMovieNotKeyFrame));
}

TEST(MovieFile, PlayRangeWrapsAndStartsAtTheNearestKeyFrame) {
    std::vector<int> keys;
    for (int i = 0; i < 30; ++i) keys.push_back(i);
    auto movie = Open(Film(30, keys), true, 50);
    movie->PrepareReadAhead();
    movie->SetPlayRange(10, 20);
    // Seeking leaves the film just before the frame, so the next advance of one lands on 19
    // itself. The end of the range, 20, is not part of it, and the read after that wraps to 10.
    movie->SeekFrame(19);
    int adv = 0, bytes = 0, flags = 0;
    ASSERT_NE(movie->ReadFrame(1, &adv, &bytes, &flags), nullptr);
    EXPECT_EQ(movie->CurrentFrame(), 19);
    const uint8_t* f = movie->ReadFrame(1, &adv, &bytes, &flags);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(movie->CurrentFrame(), 10);
    EXPECT_EQ(f[0], 11);
    EXPECT_TRUE(movie->HasPlayRange());

    auto sparse = Open(Film(20, {0, 10, 14}));
    // An end of -1 stands for the end of the film. The start, 12, is no key frame, so the range
    // begins at the nearest one, 10.
    sparse->SetPlayRange(12, -1);
    sparse->SeekFrame(0);
    for (int i = 0; i < 20; ++i) sparse->ReadFrame(1, &adv, &bytes, &flags);
    EXPECT_GE(sparse->CurrentFrame(), 10);  // wrapped back into 10..19, never below
    EXPECT_EQ(sparse->NearestKeyFrame(12), 10);  // a tie goes backwards
    EXPECT_EQ(sparse->NearestKeyFrame(13), 14);
    EXPECT_EQ(sparse->NearestKeyFrame(3), 0);
}

TEST(MovieFile, AudioDrift) {
    // Seven audio reads leave the sound on frame 6 and two video reads leave the picture on 1:
    // five ahead counts as 3. Three behind counts as -2 and one behind as 0, so small gaps are
    // forgiven, two frames ahead and one behind.
    struct {
        int videoFrames;
        int audioFrames;
        int drift;
    } cases[] = {{2, 7, 3}, {4, 3, 0}, {6, 3, -2}, {3, 3, 0}};
    for (const auto& c : cases) {
        auto movie = Open(Film(12, {}, 1, 4));
        movie->PrepareReadAhead();
        movie->OpenAudioStream(0);
        int adv = 0, bytes = 0, flags = 0, got = 0;
        for (int i = 0; i < c.videoFrames; ++i) movie->ReadFrame(1, &adv, &bytes, &flags);
        // Taking a frame's samples moves the audio cursor onto the next frame on the next read.
        for (int i = 0; i < c.audioFrames; ++i) movie->ReadAudio(4, &got);
        EXPECT_EQ(movie->AudioDrift(), c.drift) << c.videoFrames << " " << c.audioFrames;
    }
}

// Reads every frame and all audio and compares with what was written.
void ExpectWholeFilm(MovieFile& movie, const AvMovie& m, int stream) {
    const uint32_t sampleSize = 2;
    std::vector<uint8_t> sound;
    movie.OpenAudioStream(stream);
    // Opening the stream a second time must still give a reader that starts at the first sample.
    MovieAudioStream* reader = movie.OpenAudioStream(stream);
    ASSERT_NE(reader, nullptr);
    for (std::size_t i = 0; i < m.frames.size(); ++i) {
        int adv = 0, bytes = 0, flags = 0;
        const uint8_t* f = movie.ReadFrame(1, &adv, &bytes, &flags);
        ASSERT_NE(f, nullptr) << "frame " << i;
        ASSERT_EQ(adv, 1);
        ASSERT_EQ(static_cast<std::size_t>(bytes), m.frames[i].bytes.size());
        ASSERT_TRUE(std::equal(f, f + bytes, m.frames[i].bytes.begin())) << "frame " << i;
        // One frame's sound is read after each picture, so both cursors move through the film
        // together and neither outruns the ring.
        std::vector<uint8_t> chunk(m.audio[stream].samplesPerFrame[i] * sampleSize);
        ASSERT_EQ(reader->Read(chunk.data(), static_cast<uint32_t>(chunk.size())), chunk.size());
        sound.insert(sound.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(sound, m.audio[stream].data);
    int adv = 0, bytes = 0, flags = 0;
    EXPECT_EQ(movie.ReadFrame(1, &adv, &bytes, &flags), nullptr);
    EXPECT_FALSE(movie.IsFinished());  // the audio cursor moves past the end on the next read
    uint8_t more[8];
    // The film is finished only when both cursors are past the end. The picture got there with the
    // null frame above, and this empty read takes the sound there.
    EXPECT_EQ(reader->Read(more, sizeof more), 0u);
    EXPECT_TRUE(movie.IsFinished());
}

TEST(MovieFile, WholeFilmThroughBothRings) {
    const AvMovie m = Film(120, {}, 2, 300, 2000);
    for (int readAheadMs : {100, 100000}) {
        for (int stream : {0, 1}) {
            auto bytes = WriteAvMovie(m);
            auto memory = std::make_unique<MemoryStream>(bytes);
            // The movie takes over the stream, so this plain pointer is good only while movie
            // lives.
            MemoryStream* raw = memory.get();
            MovieFile movie(std::move(memory), true, readAheadMs);
            ASSERT_TRUE(movie.IsValid());
            movie.PrepareReadAhead();
            // The film lasts 120 / 15 = 8 seconds, so 100000 ms of read-ahead takes in the whole
            // file and 100 ms does not.
            EXPECT_EQ(movie.RingHoldsWholeFile(), readAheadMs > 1000);
            ExpectWholeFilm(movie, m, stream);
            EXPECT_FALSE(raw->misaligned_);
        }
    }
}

TEST(MovieFile, FramesLargerThanTheOpeningRingAreReadWithoutPreparing) {
    const AvMovie m = Film(6, {}, 1, 300, 100000);
    // The temporary film lives until the end of the full expression, so it outlasts the call.
    ExpectWholeFilm(*Open(m), m, 0);

    auto random = Open(m, false);
    int adv = 0, bytes = 0, flags = 0;
    for (int n : {4, 1, 5}) {
        const uint8_t* f = random->ReadFrame(n, &adv, &bytes, &flags);
        ASSERT_NE(f, nullptr) << n;
        // The last byte is checked, not the first, to show that a large frame was read to its end.
        EXPECT_EQ(f[bytes - 1], n + 1);
    }
}

TEST(MovieFile, RandomAccessReadsTheFrameAskedFor) {
    auto movie = Open(Film(40, {}, 0, 0, 3000), false, 100);
    movie->PrepareReadAhead();
    int adv = 0, bytes = 0, flags = 0;
    // The order jumps forwards, backwards and to both ends, so a frame cannot come right merely by
    // following the last one.
    for (int n : {5, 30, 2, 39, 0, 17}) {
        const uint8_t* f = movie->ReadFrame(n, &adv, &bytes, &flags);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f[0], n + 1);
        EXPECT_EQ(movie->CurrentFrame(), n);
    }
    EXPECT_EQ(movie->ReadFrame(40, &adv, &bytes, &flags), nullptr);
    EXPECT_EQ(movie->ReadFrame(-1, &adv, &bytes, &flags), nullptr);
}

TEST(MovieFile, LoopingRangeWithSilentFramesEnds) {
    auto movie = Open(Film(10, {}, 1, 0));
    movie->SetPlayRange(0, -1);
    movie->OpenAudioStream(0);
    int samples = 5;
    // No frame has a sample and the range loops, so a search for the next sound could go round for
    // ever. The read must give up with null and overwrite the 5 with 0.
    EXPECT_EQ(movie->ReadAudio(10, &samples), nullptr);
    EXPECT_EQ(samples, 0);
}

}  // namespace
