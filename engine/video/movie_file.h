#pragma once
// ".av" films: every frame's video bytes and that frame's audio samples lie
// together in one 32-byte aligned chunk, so a film plays by reading its file
// front to back through a read-ahead ring.

#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/files/read_ahead_buffer.h"
#include "engine/sound/sample_reader.h"

class FileSystem;
class MovieAudioStream;

constexpr uint32_t kMovieNotKeyFrame = 0x08000000;
constexpr int kMaxMovieAudioStreams = 10;

// The fields of a stream record that the reader uses.
struct MovieStreamInfo {
    uint32_t handler = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t sampleSize = 0;
};

// A source of films: the file reader below is the only kind.
class MovieReader {
public:
    virtual ~MovieReader() = default;
    virtual void PrepareReadAhead() = 0;
    // The reader of an audio stream, opened when none is; the open one otherwise.
    virtual MovieAudioStream* OpenAudioStream(int stream) = 0;
    virtual void CloseAudioStream() = 0;
    virtual void SeekFrame(int n) = 0;
    virtual int CurrentFrame() = 0;
    virtual int AudioPosition() = 0;
    virtual bool IsAtEnd() = 0;
    virtual bool IsFinished() = 0;
    // Sequential mode: advances n frames. Random mode: reads frame n. Gives the
    // frame's bytes, or null with flags -1 when no frame comes. The bytes stay
    // as they are until the next frame is read or the film seeks, whatever
    // audio is read meanwhile.
    virtual const uint8_t* ReadFrame(int n, int* advanced, int* byteCount, int* flags) = 0;
    virtual const uint8_t* ReadAudio(int maxSamples, int* samples) = 0;
    virtual int AudioDrift() = 0;
    virtual void SetPlayRange(int start, int end) = 0;
    virtual void ClearPlayRange() = 0;
    virtual bool HasPlayRange() = 0;
};

class MovieFile : public MovieReader {
public:
    // Reads the film's records from the stream; `IsValid` tells whether they made sense.
    MovieFile(std::unique_ptr<Stream> stream, bool sequential, int readAheadMs);
    ~MovieFile() override;
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    bool IsValid() const { return valid_; }

    void PrepareReadAhead() override;
    MovieAudioStream* OpenAudioStream(int stream) override;
    void CloseAudioStream() override;
    void SeekFrame(int n) override;
    int CurrentFrame() override;
    int AudioPosition() override;
    bool IsAtEnd() override;
    bool IsFinished() override;
    // Every sample of the open audio stream has been read (never while a play range loops).
    bool AudioFinished();
    const uint8_t* ReadFrame(int n, int* advanced, int* byteCount, int* flags) override;
    const uint8_t* ReadAudio(int maxSamples, int* samples) override;
    int AudioDrift() override;
    void SetPlayRange(int start, int end) override;
    void ClearPlayRange() override;
    bool HasPlayRange() override;

    int NearestKeyFrame(int n) const;
    uint32_t FramesForMs(uint32_t ms) const;
    uint32_t MsForFrames(uint32_t frames) const;

    int FrameCount() const { return frameCount_; }
    int AudioStreamCount() const { return static_cast<int>(audio_.size()); }
    const std::vector<uint8_t>& VideoFormat() const { return videoFormat_; }
    const MovieStreamInfo& VideoInfo() const { return videoInfo_; }
    const std::vector<uint8_t>& AudioFormat(int stream) const { return audio_[stream].format; }
    const MovieStreamInfo& AudioInfo(int stream) const { return audio_[stream].info; }
    uint32_t FrameFlags(int frame) const { return flags_[frame]; }
    uint32_t ChunkOffset(int frame) const { return static_cast<uint32_t>(chunks_[frame]); }
    uint32_t LargestAudioPart() const { return largestAudio_; }
    bool RingHoldsWholeFile() const { return whole_; }
    ReadAheadBuffer* Ring() { return ring_.get(); }

private:
    struct Cursor {
        int index = -1;
        int total = -1;
    };
    struct AudioTrack {
        std::vector<uint8_t> format;
        MovieStreamInfo info;
        std::vector<uint32_t> samples;   // per frame
        std::vector<uint64_t> running;   // N + 1 running counts
    };

    bool ReadHeader();
    bool ReadExact(void* out, uint32_t n);
    bool ReadU32(uint32_t& v) { return ReadExact(&v, 4); }
    bool ReadStreamInfo(MovieStreamInfo& info);

    bool HasPlayRangeUnlocked() const { return rangeStart_ >= 0; }
    int RangeStart() const { return rangeStart_ < 0 ? 0 : rangeStart_; }
    int RangeEnd() const { return rangeEnd_ > frameCount_ ? frameCount_ : rangeEnd_; }
    // Moves a cursor k frames on, wrapping inside the play range.
    void Advance(Cursor& c, int k) const;
    uint64_t ChunkSize(int frame) const { return chunks_[frame + 1] - chunks_[frame]; }
    // Bytes from the ring's read position to file position `pos` of `frame`.
    bool RingOffset(int frame, uint64_t within, uint64_t& offset) const;
    void MoveDiscardTo(const Cursor& target);
    const uint8_t* ReadFrameAt(int n, int* advanced, int* byteCount, int* flags);
    const uint8_t* ReadNextInRange(int n, int* advanced, int* byteCount, int* flags);
    const uint8_t* PeekFrame(int frame, bool wait);
    // Grows the ring to at least size bytes (it never shrinks), with a margin
    // of at least part bytes, keeping its position and the data it holds.
    void GrowRing(uint64_t size, uint64_t part);

    std::recursive_mutex lock_;
    std::unique_ptr<ReadAheadBuffer> ring_;
    uint32_t fileSize_ = 0;
    bool valid_ = false;
    bool sequential_ = true;
    int readAheadMs_ = 0;
    bool whole_ = false;
    bool prepared_ = false;
    // The ring's refill extra and margin as last configured.
    int ringExtra_ = 8192;
    int ringMargin_ = 8192;
    uint64_t dataStart_ = 0;

    std::vector<uint8_t> videoFormat_;
    // The last frame given, when its bytes came through the ring's margin:
    // reading the sound would overwrite them there before the frame is shown.
    std::vector<uint8_t> frameCopy_;
    MovieStreamInfo videoInfo_;
    int frameCount_ = 0;
    std::vector<AudioTrack> audio_;
    std::vector<uint32_t> flags_;
    std::vector<uint32_t> videoBytes_;
    std::vector<uint64_t> chunks_;  // N + 1 file offsets
    uint32_t largestAudio_ = 0;

    int openStream_ = -1;
    std::unique_ptr<MovieAudioStream> audioReader_;

    Cursor video_;
    Cursor discard_;
    Cursor audioCursor_{INT_MAX, INT_MAX};
    uint32_t audioTaken_ = 0;
    int rangeStart_ = -1;
    int rangeEnd_ = INT_MAX;
};

// Reader of one audio stream of a film for the sound system. Positions are
// samples of the stream; the film's play range, not the reader, loops.
class MovieAudioStream : public AudioStream {
public:
    static constexpr uint32_t kLookAheadSize = 4096;

    MovieAudioStream(MovieFile* movie, int stream);
    // Copies up to `bytes` bytes of whole samples; fewer only at the film's end.
    uint32_t Read(void* destination, uint32_t bytes, bool pad = false) override;
    void Drain() override {}
    void SetRange(int64_t, int64_t) override {}
    void GetRange(int64_t* start, int64_t* end) override;
    void ClearRange() override {}
    bool HasRange() override { return false; }
    int64_t Tell() override;
    // Compressed streams are converted from a look-ahead buffer of their
    // bytes; PCM streams have none and peek nothing.
    const uint8_t* Peek(uint32_t bytes, uint32_t* available) override;
    void Consume(uint32_t bytes) override;
    // A peek margin larger than the look-ahead (a converter's source block)
    // grows it: a block is then peeked whole, not cut as if the data ended.
    void SetReadAhead(int bytes, int extra, int block) override;
    bool MoreToCome() override { return !movie_->AudioFinished(); }

    int Stream() const { return stream_; }
    uint32_t SampleSize() const { return sampleSize_; }

private:
    uint32_t ReadSamples(uint8_t* out, uint32_t bytes);

    MovieFile* movie_;
    int stream_;
    uint32_t sampleSize_;
    std::vector<uint8_t> lookAhead_;  // empty for PCM
    uint32_t lookAheadStart_ = 0;
    uint32_t lookAheadEnd_ = 0;
};

// A film from `fs`, or null: the name must end in ".av", the file must open
// as a plain file and its records must make sense.
std::unique_ptr<MovieFile> OpenMovie(FileSystem* fs, const char* name, bool sequential,
                                     int readAheadMs);
// OpenMovie on the program's file system; ".av" is added to a name without
// a '.'. Names of 100 characters or more are refused.
std::unique_ptr<MovieFile> OpenMovieByName(const char* name, bool sequential, int readAheadMs);
