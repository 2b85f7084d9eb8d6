/*
 * Opens a film whose pictures and sound lie interleaved frame by frame, and hands both out from
 * one read-ahead ring. The constructor reads the header and tables, which give the byte offset of
 * each frame's chunk; after that three cursors move through the film: the picture, the sound, and
 * the discard cursor, which marks the frame at the ring's front. Data are dropped once both
 * picture and sound have passed them, unless the ring holds the whole file. A recursive lock
 * guards this state, because the picture and sound readers share it. MovieAudioStream turns the
 * sound into an ordinary audio source, with a look-ahead for compressed formats.
 */
#include "engine/video/movie_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/files/file_system.h"
#include "engine/files/virtual_file_system.h"

namespace {

constexpr uint32_t kHeaderTag = 0x48465641;  // "AVFH"
constexpr uint32_t kStreamRecordSize = 140;
// Format records beyond this size are damage, not formats.
constexpr uint32_t kMaxFormatSize = 64 * 1024;

// Chunk parts start at multiples of 32 bytes: 1 becomes 32, 32 stays 32, and 33 becomes 64.
uint64_t Round32(uint64_t n) { return (n + 31) / 32 * 32; }

uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

MovieFile::MovieFile(std::unique_ptr<Stream> stream, bool sequential, int readAheadMs)
    : sequential_(sequential), readAheadMs_(readAheadMs) {
    // The size must be taken before the stream is moved into the ring.
    fileSize_ = stream->GetSize();
    ring_ = std::make_unique<ReadAheadBuffer>(std::move(stream), 0x8000, ringExtra_, ringMargin_);
    valid_ = ReadHeader();
}

MovieFile::~MovieFile() = default;

// A short read counts as failure, so callers never parse a partly filled buffer.
bool MovieFile::ReadExact(void* out, uint32_t n) {
    if (n == 0) return true;
    return ring_->Read(n, out, true) == n;
}

// Reads the record whole although six fields are kept, so the ring ends up exactly at what follows
// it.
bool MovieFile::ReadStreamInfo(MovieStreamInfo& info) {
    uint8_t r[kStreamRecordSize];
    if (!ReadExact(r, sizeof r)) return false;
    info.handler = Le32(r + 4);
    info.scale = Le32(r + 20);
    info.rate = Le32(r + 24);
    info.length = Le32(r + 32);
    info.suggestedBufferSize = Le32(r + 40);
    info.sampleSize = Le32(r + 48);
    return true;
}

// Parses two layouts. A tagged file has a header and any number of sound tracks up to the limit;
// an untagged one starts directly with the length of its picture format and has at most one track.
// The variable pos follows the ring by hand, so each successful read must be matched by an
// addition to it.
bool MovieFile::ReadHeader() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // What remains of the file bounds every count and length read from it.
    uint64_t pos = 0;
    auto remaining = [&] { return pos <= fileSize_ ? fileSize_ - pos : 0; };
    auto readU32 = [&](uint32_t& v) {
        if (!ReadU32(v)) return false;
        pos += 4;
        return true;
    };

    uint32_t first = 0;
    if (!readU32(first)) return false;
    uint32_t streams = 0;
    bool tagged = false;
    uint32_t videoLength = 0;
    if (first == kHeaderTag) {
        tagged = true;
        uint32_t version = 0, headerSize = 0, reserved = 0;
        if (!readU32(version) || !readU32(headerSize) || !readU32(reserved) || !readU32(streams))
            return false;
        // The header size counts from the tag, and 20 bytes of it have been read by now. A size of
        // 32 therefore skips 12 more. Testing for less than 20 first keeps the unsigned
        // subtraction from wrapping.
        if (headerSize < 20 || headerSize - 20 > remaining()) return false;
        if (streams > static_cast<uint32_t>(kMaxMovieAudioStreams)) return false;
        std::vector<uint8_t> skip(headerSize - 20);
        if (!ReadExact(skip.data(), headerSize - 20)) return false;
        pos += headerSize - 20;
        if (!readU32(videoLength)) return false;
    } else {
        // Without the tag, the word already read is the picture format's length.
        videoLength = first;
    }

    if (videoLength < 40 || videoLength > kMaxFormatSize || videoLength > remaining()) return false;
    videoFormat_.resize(videoLength);
    if (!ReadExact(videoFormat_.data(), videoLength)) return false;
    pos += videoLength;
    if (!ReadStreamInfo(videoInfo_)) return false;
    pos += kStreamRecordSize;

    auto readAudioFormat = [&](uint32_t length) {
        // The lower bound also lets MovieAudioStream read the two-byte format tag without a check
        // of its own.
        if (length < 16 || length > kMaxFormatSize || length > remaining()) return false;
        AudioTrack t;
        t.format.resize(length);
        if (!ReadExact(t.format.data(), length)) return false;
        pos += length;
        if (!ReadStreamInfo(t.info)) return false;
        pos += kStreamRecordSize;
        audio_.push_back(std::move(t));
        return true;
    };
    if (tagged) {
        for (uint32_t s = 0; s < streams; ++s) {
            uint32_t length = 0;
            if (!readU32(length) || !readAudioFormat(length)) return false;
        }
    } else {
        uint32_t length = 0;
        if (!readU32(length)) return false;
        // A length of zero marks an untagged film without sound, and no stream record follows it.
        if (length != 0 && !readAudioFormat(length)) return false;
    }

    const uint64_t n = videoInfo_.length;
    const uint64_t entry = tagged ? 8 : 12;
    // Tagged films store flags and picture size per frame, then one table of sample counts per
    // track; untagged ones keep the single count beside the other two. For 100 frames, two tagged
    // tracks take 800 + 800 bytes, and an untagged film takes 1200.
    const uint64_t tableBytes = n * entry + (tagged ? n * 4 * audio_.size() : 0);
    // Checked before the tables are allocated. The frame limit keeps n + 1 within an int and the
    // frame count below INT_MAX, which marks a sound cursor that is not in use.
    if (tableBytes > remaining() || n > static_cast<uint64_t>(INT_MAX - 1)) return false;
    frameCount_ = static_cast<int>(n);
    flags_.resize(n);
    videoBytes_.resize(n);
    for (AudioTrack& t : audio_) t.samples.assign(n, 0);
    {
        std::vector<uint8_t> table(n * entry);
        if (!ReadExact(table.data(), static_cast<uint32_t>(table.size()))) return false;
        for (uint64_t i = 0; i < n; ++i) {
            flags_[i] = Le32(&table[i * entry]);
            videoBytes_[i] = Le32(&table[i * entry + 4]);
            if (!tagged && !audio_.empty()) audio_[0].samples[i] = Le32(&table[i * entry + 8]);
        }
    }
    if (tagged) {
        std::vector<uint8_t> counts(n * 4);
        for (AudioTrack& t : audio_) {
            if (!ReadExact(counts.data(), static_cast<uint32_t>(counts.size()))) return false;
            for (uint64_t i = 0; i < n; ++i) t.samples[i] = Le32(&counts[i * 4]);
        }
    }
    pos += tableBytes;

    // If the tables end at 1000, the first chunk starts at 1024 and 24 bytes of padding are read,
    // which leaves the ring's front on frame 0.
    dataStart_ = Round32(pos);
    if (dataStart_ > pos) {
        uint8_t pad[32];
        if (!ReadExact(pad, static_cast<uint32_t>(dataStart_ - pos))) {
            // A film of no frames may end right after its tables.
            if (n != 0) return false;
        }
    }

    // Chunk offsets and running counts; every byte counted must lie in the file.
    chunks_.assign(n + 1, dataStart_);
    // The extra last entry lets the end of the film be used as an index, both here and in chunks_.
    for (AudioTrack& t : audio_) t.running.assign(n + 1, 0);
    uint64_t at = dataStart_;
    for (uint64_t i = 0; i < n; ++i) {
        chunks_[i] = at;
        at += Round32(videoBytes_[i]);
        uint64_t audioPart = 0;
        for (AudioTrack& t : audio_) {
            t.running[i + 1] = t.running[i] + t.samples[i];
            // Each track's part is rounded by itself. A picture of 1000 bytes takes 1024, and 735
            // samples of 4 bytes take 2944, so the next chunk starts 3968 bytes further on.
            audioPart += Round32(uint64_t{t.samples[i]} * t.info.sampleSize);
        }
        at += audioPart;
        largestAudio_ = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(largestAudio_, audioPart), UINT32_MAX));
        // The rounding allows for a last chunk whose padding was not written to the file.
        if (at > Round32(fileSize_)) return false;
    }
    chunks_[n] = at;

    // The picture starts one before frame 0, so that a first step of 1 lands on it.
    video_ = {-1, -1};
    discard_ = {0, 0};
    audioCursor_ = {INT_MAX, INT_MAX};
    rangeStart_ = -1;
    rangeEnd_ = INT_MAX;
    return true;
}

// Rate divided by scale is frames per second, and the result is rounded down: at 30 and 1, 500 ms
// are 15 frames. A zero scale gives 0 instead of a division by zero.
uint32_t MovieFile::FramesForMs(uint32_t ms) const {
    const uint64_t div = uint64_t{videoInfo_.scale} * 1000;
    if (div == 0) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{videoInfo_.rate} * ms / div, UINT32_MAX));
}

uint32_t MovieFile::MsForFrames(uint32_t frames) const {
    if (videoInfo_.rate == 0) return 0;
    return static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{videoInfo_.scale} * 1000 * frames / videoInfo_.rate, UINT32_MAX));
}

void MovieFile::PrepareReadAhead() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!valid_) return;
    const uint32_t ms = MsForFrames(static_cast<uint32_t>(frameCount_));
    // Bytes per second with a fifth to spare. A film of 30,000,000 bytes lasting 60 seconds gives
    // 600,000, so a read-ahead of 2000 ms asks for 1,200,000 bytes. Without a known duration the
    // upper limit is used.
    double rate = ms ? (double(fileSize_) * 1000.0 / ms) * 1.2 : double(0x500000);
    rate = std::clamp(rate, 300000.0, double(0x500000));
    const int64_t base = ring_->Tell();
    double ring = readAheadMs_ * rate * 0.001;
    ring = std::min(ring, double(fileSize_) + double(base));
    ring = std::clamp(ring, 0.0, double(0x800000));
    // A bogus frame rate must not ask for more than the largest ring.
    const double perFrame = std::min(MsForFrames(1) * rate * 0.001, double(0x800000));
    uint64_t block = Round32(videoInfo_.suggestedBufferSize);
    // With no suggested size, four times the average frame stands in for it, or the whole file
    // when there are no frames.
    if (block == 0) block = frameCount_ ? 4ull * fileSize_ / static_cast<uint64_t>(frameCount_) : fileSize_;
    block = std::min<uint64_t>(block, 0x800000);
    uint64_t largest = 2 * block;
    // The margin is one block, or the largest sound part if that is bigger but within two blocks.
    // With a block of 65536, a part of 100000 gives 100000, while one of 200000 leaves the margin
    // at 131072.
    if (largest >= largestAudio_) largest = std::max<uint64_t>(block, largestAudio_);
    // The ring holds the whole file when the data from its position on fit.
    whole_ = ring >= double(fileSize_ - std::min<int64_t>(base, fileSize_)) + 2.0 * ring_->GetStream()->SectorSize();
    if (whole_) ring = std::min(double(0x800000), double(fileSize_) + 2.0 * ring_->GetStream()->SectorSize());
    prepared_ = true;
    ringExtra_ = static_cast<int>(perFrame);
    ringMargin_ = static_cast<int>(largest);
    ring_->Configure(static_cast<int>(ring), ringExtra_, ringMargin_, base);
    // The size the ring really got decides, because whole_ makes the other methods stop skipping
    // and seeking and find data by file offset alone.
    if (int64_t(ring_->BufferSize()) < int64_t(fileSize_) - base) whole_ = false;
}

// Looks both ways and prefers the earlier frame on a tie. With key frames at 0 and 12, frame 7
// gives 12 and frame 6 gives 0. If the film has none, the clamped frame itself is returned.
int MovieFile::NearestKeyFrame(int n) const {
    if (frameCount_ == 0) return 0;
    n = std::clamp(n, 0, frameCount_ - 1);
    int back = -1, forward = -1;
    for (int i = n; i >= 0; --i)
        if (flags_[i] == 0) {
            back = i;
            break;
        }
    for (int i = n; i < frameCount_; ++i)
        if (flags_[i] == 0) {
            forward = i;
            break;
        }
    if (back < 0) return forward < 0 ? n : forward;
    if (forward >= 0 && forward - n < n - back) return forward;
    return back;
}

// The index wraps inside the play range while the total counts on, so totals still tell which
// cursor is ahead after a loop. In a range of 10 to 20, five steps from 18 lead to index 13.
void MovieFile::Advance(Cursor& c, int k) const {
    // A long catch-up may jump far: no overflow, and one step round the range.
    int64_t index = int64_t{c.index} + k;
    c.total = static_cast<int>(std::min<int64_t>(int64_t{c.total} + k, INT_MAX));
    const int start = RangeStart(), end = RangeEnd();
    if (HasPlayRangeUnlocked() && end > start && index >= end) index = start + (index - end) % (end - start);
    c.index = static_cast<int>(std::min<int64_t>(index, INT_MAX));
}

// Finds how far from the ring's front a byte of a frame's chunk lies; false means the ring's data
// do not lead to it. With a range of 10 to 20 and the discard cursor at 18, frame 11 lies behind
// the chunks of 18, 19 and 10.
bool MovieFile::RingOffset(int frame, uint64_t within, uint64_t& offset) const {
    if (whole_) {
        offset = chunks_[frame] + within - static_cast<uint64_t>(ring_->Tell());
        return chunks_[frame] + within >= static_cast<uint64_t>(ring_->Tell());
    }
    // Walk from the discard cursor to the frame, the way the ring holds the data.
    uint64_t sum = 0;
    Cursor c = discard_;
    for (int steps = 0; c.index != frame; ++steps) {
        // The step limit ends the walk when a loop never meets the frame.
        if (c.index < 0 || c.index >= frameCount_ || steps > frameCount_) return false;
        sum += ChunkSize(c.index);
        Advance(c, 1);
    }
    offset = sum + within;
    return true;
}

// Drops whole chunks and stops at one that is not fully read yet, so the ring's front stays on a
// chunk boundary, as RingOffset assumes.
void MovieFile::MoveDiscardTo(const Cursor& target) {
    if (whole_) return;
    while (discard_.total < target.total && discard_.index < frameCount_ && discard_.index >= 0) {
        const uint64_t size = ChunkSize(discard_.index);
        if (size > ring_->Available()) break;
        ring_->Skip(static_cast<uint32_t>(size));
        Advance(discard_, 1);
    }
}

// The ring and its margin only grow here, and the read position is kept.
void MovieFile::GrowRing(uint64_t size, uint64_t part) {
    // Larger sizes are damage: the ring's sizes are ints.
    constexpr uint64_t kLargest = 0x10000000;
    if (size > kLargest || part > kLargest) return;
    ringMargin_ = std::max(ringMargin_, static_cast<int>(part));
    size = std::max<uint64_t>(size, ring_->BufferSize());
    ring_->Configure(static_cast<int>(size), ringExtra_, ringMargin_, ring_->Tell());
}

const uint8_t* MovieFile::PeekFrame(int frame, bool wait) {
    uint64_t offset = 0;
    if (!RingOffset(frame, 0, offset)) return nullptr;
    const uint64_t count = Round32(videoBytes_[frame]);
    // A frame without data gives a valid pointer, since null means that the frame could not be
    // had. Its byte count is 0, so nothing may be read through it.
    if (count == 0) {
        static const uint8_t kEmpty[1] = {0};
        return kEmpty;
    }
    // A frame the ring cannot hold would never be given. A film read without
    // a prepared read-ahead keeps the small ring it was opened with: that one
    // also grows for the frames held before it for the sound.
    const uint64_t held = prepared_ ? count : count + offset;
    if (held > ring_->BufferSize() || count > static_cast<uint64_t>(ringMargin_)) GrowRing(2 * held, count);
    if (count + offset > ring_->BufferSize()) return nullptr;
    const uint8_t* data = ring_->Peek(static_cast<uint32_t>(count), static_cast<uint32_t>(offset), wait);
    // A pointer outside the ring is not passed on; the frame is copied into frameCopy_, which the
    // next such frame overwrites.
    if (!data || ring_->InRing(data)) return data;
    frameCopy_.assign(data, data + count);
    return frameCopy_.data();
}

// In a sequential film n is the number of frames to step; otherwise it is the frame's own number.
// The outputs are set first, so that a failure leaves 0, 0 and -1.
const uint8_t* MovieFile::ReadFrame(int n, int* advanced, int* byteCount, int* flags) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (advanced) *advanced = 0;
    if (byteCount) *byteCount = 0;
    if (flags) *flags = -1;
    if (!valid_) return nullptr;
    return sequential_ ? ReadNextInRange(n, advanced, byteCount, flags)
                       : ReadFrameAt(n, advanced, byteCount, flags);
}

const uint8_t* MovieFile::ReadNextInRange(int n, int* advanced, int* byteCount, int* flags) {
    if (video_.index >= frameCount_) return nullptr;
    const Cursor before = video_;
    Cursor c = video_;
    Advance(c, n);
    // From frame 97 of 100, a step of 5 gives frame 99, and the call after that reports the end.
    if (c.index >= frameCount_ && before.index + 1 < frameCount_) {
        // A jump past the end lands on the last frame first.
        c = before;
        Advance(c, frameCount_ - 1 - before.index);
    }
    // A frame that builds on its predecessors cannot be shown after a skip. From frame 10 with a
    // step of 3, frame 14 is taken if 13 is no key frame but 14 is; otherwise nothing is skipped
    // and 11 follows.
    if (n > 1 && c.index < frameCount_ && (flags_[c.index] & kMovieNotKeyFrame)) {
        Cursor next = c;
        Advance(next, 1);
        if (next.index < frameCount_ && !(flags_[next.index] & kMovieNotKeyFrame)) {
            c = next;
        } else {
            c = before;
            Advance(c, 1);
        }
    }
    if (c.index >= frameCount_) {
        video_ = {frameCount_, frameCount_};
        return nullptr;
    }
    video_ = c;

    // The slower of picture and sound decides what may be dropped, or the sound still to be read
    // would be lost.
    Cursor earliest = video_;
    if (openStream_ >= 0 && audioCursor_.total < earliest.total) earliest = audioCursor_;
    MoveDiscardTo(earliest);

    const uint8_t* data = PeekFrame(video_.index, false);
    if (!data) {
        // Not read yet: fall back to the frame after the previous one, or, when
        // the ring is already past it, to the first key frame the ring holds.
        Cursor fallback = before;
        Advance(fallback, 1);
        if (!whole_ && fallback.total < discard_.total) {
            fallback = discard_;
            while (fallback.index < frameCount_ && (flags_[fallback.index] & kMovieNotKeyFrame))
                Advance(fallback, 1);
        }
        if (fallback.index >= frameCount_ || fallback.index < 0) {
            video_ = {frameCount_, frameCount_};
            return nullptr;
        }
        video_ = fallback;
        // This time the call waits for the data, as there is no further frame to fall back to.
        data = PeekFrame(video_.index, true);
        if (!data) return nullptr;
    }
    // Counted from the frame finally chosen, so the caller learns the real step even when it
    // differs from n.
    if (advanced) *advanced = video_.total - before.total;
    if (byteCount) *byteCount = static_cast<int>(videoBytes_[video_.index]);
    if (flags) *flags = static_cast<int>(flags_[video_.index]);
    return data;
}

const uint8_t* MovieFile::ReadFrameAt(int n, int* advanced, int* byteCount, int* flags) {
    if (n < 0 || n >= frameCount_) return nullptr;
    if (!whole_) {
        const int64_t at = static_cast<int64_t>(chunks_[n]);
        const int64_t here = ring_->Tell();
        // If the frame is already in the ring, skipping up to it keeps what was read behind it; a
        // seek is left for frames outside.
        if (at >= here && at - here <= static_cast<int64_t>(ring_->Available()))
            ring_->Skip(static_cast<uint32_t>(at - here));
        else if (at != here)
            ring_->Seek(at);
        // The ring's front now lies on this frame, and RingOffset needs the cursor to say so.
        discard_ = {n, n};
    }
    const int before = video_.total;
    video_ = {n, n};
    const uint8_t* data = PeekFrame(n, true);
    if (!data) return nullptr;
    // Negative when the caller went backwards.
    if (advanced) *advanced = n - before;
    if (byteCount) *byteCount = static_cast<int>(videoBytes_[n]);
    if (flags) *flags = static_cast<int>(flags_[n]);
    return data;
}

// Gives samples of the open track from a single frame, so a caller wanting more must call again.
// If 700 of a frame's 735 samples are taken, a request for 1000 gets 35, and the next call goes on
// to the following frame.
const uint8_t* MovieFile::ReadAudio(int maxSamples, int* samples) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (samples) *samples = 0;
    if (!valid_ || openStream_ < 0 || maxSamples <= 0) return nullptr;
    AudioTrack& t = audio_[openStream_];
    if (audioCursor_.index >= frameCount_) return nullptr;
    // A looping range whose frames hold no samples must not spin: one lap at most.
    for (int steps = 0; audioTaken_ >= t.samples[audioCursor_.index]; ++steps) {
        if (steps > frameCount_) return nullptr;
        Advance(audioCursor_, 1);
        audioTaken_ = 0;
        if (audioCursor_.index >= frameCount_) {
            audioCursor_.index = frameCount_;
            return nullptr;
        }
    }
    const uint32_t give = std::min<uint32_t>(static_cast<uint32_t>(maxSamples),
                                             t.samples[audioCursor_.index] - audioTaken_);
    const int frame = audioCursor_.index;
    // Within a chunk the picture comes first and then the tracks in order, so the parts of the
    // earlier tracks are stepped over.
    uint64_t within = Round32(videoBytes_[frame]);
    for (int s = 0; s < openStream_; ++s)
        within += Round32(uint64_t{audio_[s].samples[frame]} * audio_[s].info.sampleSize);
    within += uint64_t{audioTaken_} * t.info.sampleSize;

    const uint64_t bytes = uint64_t{give} * t.info.sampleSize;
    // Once the pictures have ended, ReadNextInRange drops nothing more, so the sound must make
    // room in the ring itself.
    if (video_.index >= frameCount_ && !HasPlayRangeUnlocked()) MoveDiscardTo(audioCursor_);
    uint64_t offset = 0;
    if (!RingOffset(frame, within, offset)) return nullptr;
    if (!whole_) {
        // Even from the front of the ring the part must lie in its first half,
        // or it would never be given.
        if (2 * within > ring_->BufferSize() || within + bytes > ring_->BufferSize())
            GrowRing(2 * (within + bytes), bytes);
    }
    // Sound too far ahead of the ring's front is refused rather than waited for. No cursor has
    // passed these samples, so a later call can still get them once the picture has moved on.
    if (!whole_ && !ring_->IsAtEnd() && offset > ring_->BufferSize() / 2) return nullptr;
    if (bytes + offset > ring_->BufferSize()) return nullptr;
    const uint8_t* data = bytes ? ring_->Peek(static_cast<uint32_t>(bytes), static_cast<uint32_t>(offset), true)
                                : nullptr;
    if (bytes && !data) return nullptr;
    // Counted only after the data were obtained, so a failed call loses no samples.
    audioTaken_ += give;
    if (samples) *samples = static_cast<int>(give);
    return data;
}

// One reader exists at a time: while it is open, further calls return it whatever stream they ask
// for. The sound starts at frame 0, and SeekFrame moves it only once it is open.
MovieAudioStream* MovieFile::OpenAudioStream(int stream) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!valid_ || audio_.empty()) return nullptr;
    if (!audioReader_) {
        if (stream < 0 || stream >= AudioStreamCount()) return nullptr;
        openStream_ = stream;
        audioReader_ = std::make_unique<MovieAudioStream>(this, stream);
        if (audioCursor_.index == INT_MAX) {
            audioCursor_ = {0, 0};
            audioTaken_ = 0;
        }
    }
    return audioReader_.get();
}

// Destroys the reader, so pointers from OpenAudioStream end here. The cursor returns to INT_MAX,
// which IsFinished takes as sound that is done.
void MovieFile::CloseAudioStream() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    audioReader_.reset();
    openStream_ = -1;
    audioCursor_ = {INT_MAX, INT_MAX};
    audioTaken_ = 0;
}

void MovieFile::SeekFrame(int n) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!valid_) return;
    n = std::clamp(n, 0, frameCount_);
    // One before the target, so the next step of 1 reads frame n. Seeking to the frame count
    // itself is allowed, as chunks_ has an entry for it.
    video_ = {n - 1, n - 1};
    if (audioCursor_.index != INT_MAX) {
        audioCursor_ = {n, n};
        audioTaken_ = 0;
    }
    // The ring's front follows the seek, so the discard cursor starts there.
    discard_ = {n, n};
    if (!whole_) ring_->Seek(static_cast<int64_t>(chunks_[n]));
    else discard_ = {0, 0};
}

int MovieFile::CurrentFrame() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return video_.index;
}

// Counts in samples, not bytes: with 735 per frame, 100 taken from frame 2 give 1570. In a looping
// range the position jumps back with the index.
int MovieFile::AudioPosition() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (openStream_ < 0 || audioCursor_.index == INT_MAX) return 0;
    const int frame = std::min(audioCursor_.index, frameCount_);
    return static_cast<int>(audio_[openStream_].running[frame] + audioTaken_);
}

bool MovieFile::IsAtEnd() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return video_.index >= frameCount_;
}

bool MovieFile::IsFinished() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return video_.index >= frameCount_ && audioCursor_.index >= frameCount_;
}

bool MovieFile::AudioFinished() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return openStream_ < 0 || audioCursor_.index >= frameCount_;
}

// How many frames the sound is ahead (positive) or behind (negative), with -1 to 2 treated as in
// step. A difference of 5 gives 3, and -3 gives -2.
int MovieFile::AudioDrift() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (openStream_ < 0) return 0;
    const int d = audioCursor_.total - video_.total;
    if (d < -1) return d + 1;
    if (d > 2) return d - 2;
    return 0;
}

void MovieFile::SetPlayRange(int start, int end) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!valid_) return;
    // The start moves to a key frame, so that each lap begins with a picture that needs no earlier
    // one. The end is exclusive.
    rangeStart_ = NearestKeyFrame(start);
    rangeEnd_ = end < 0 ? frameCount_ : std::min(end, frameCount_);
    // The ring gets the same range in bytes, because RingOffset's walk relies on the data wrapping
    // where the cursors do.
    if (!whole_)
        ring_->SetEnd(static_cast<int64_t>(chunks_[rangeStart_]),
                      end < 0 ? -1 : static_cast<int64_t>(chunks_[rangeEnd_]));
}

void MovieFile::ClearPlayRange() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    rangeStart_ = -1;
    rangeEnd_ = INT_MAX;
    if (!whole_) ring_->SetEnd(-1, -1);
}

bool MovieFile::HasPlayRange() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return HasPlayRangeUnlocked();
}

MovieAudioStream::MovieAudioStream(MovieFile* movie, int stream)
    : movie_(movie), stream_(stream), sampleSize_(movie->AudioInfo(stream).sampleSize) {
    const std::vector<uint8_t>& format = movie->AudioFormat(stream);
    const uint16_t tag = static_cast<uint16_t>(format[0] | (format[1] << 8));
    // Tag 1 is PCM, which gets no look-ahead; an empty buffer makes Peek return null.
    if (tag != 1) lookAhead_.resize(kLookAheadSize);
}

// Copies whole samples only: room for 10 bytes at 4 per sample yields 8. A short result can mean
// that the film has nothing to give just now, not that it has ended.
uint32_t MovieAudioStream::ReadSamples(uint8_t* out, uint32_t bytes) {
    if (sampleSize_ == 0) return 0;
    uint32_t done = 0;
    while (bytes - done >= sampleSize_) {
        int samples = 0;
        const uint8_t* p = movie_->ReadAudio(static_cast<int>((bytes - done) / sampleSize_), &samples);
        if (!p || samples <= 0) break;
        std::memcpy(out + done, p, static_cast<std::size_t>(samples) * sampleSize_);
        done += static_cast<uint32_t>(samples) * sampleSize_;
    }
    return done;
}

uint32_t MovieAudioStream::Read(void* destination, uint32_t bytes, bool) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    // What was peeked comes first.
    const uint32_t held = std::min(bytes, lookAheadEnd_ - lookAheadStart_);
    // Copy before Consume, which may reset the start of the look-ahead.
    if (held) std::memcpy(out, lookAhead_.data() + lookAheadStart_, held);
    Consume(held);
    return held + ReadSamples(out + held, bytes - held);
}

void MovieAudioStream::GetRange(int64_t* start, int64_t* end) {
    if (start) *start = -1;
    if (end) *end = -1;
}

// Samples still held in the look-ahead already count as read here.
int64_t MovieAudioStream::Tell() { return movie_->AudioPosition(); }

void MovieAudioStream::SetReadAhead(int, int, int block) {
    if (lookAhead_.empty() || block <= 0) return;
    // Grows but never shrinks, so bytes already held stay in place.
    if (static_cast<uint32_t>(block) > lookAhead_.size()) lookAhead_.resize(static_cast<uint32_t>(block));
}

const uint8_t* MovieAudioStream::Peek(uint32_t bytes, uint32_t* available) {
    if (available) *available = 0;
    if (lookAhead_.empty()) return nullptr;
    const uint32_t size = static_cast<uint32_t>(lookAhead_.size());
    bytes = std::min(bytes, size);
    if (lookAheadEnd_ - lookAheadStart_ < bytes) {
        // What is held moves to the front, so that the refill can use all the remaining room and
        // the result is one continuous piece.
        std::memmove(lookAhead_.data(), lookAhead_.data() + lookAheadStart_, lookAheadEnd_ - lookAheadStart_);
        lookAheadEnd_ -= lookAheadStart_;
        lookAheadStart_ = 0;
        lookAheadEnd_ += ReadSamples(lookAhead_.data() + lookAheadEnd_, size - lookAheadEnd_);
    }
    const uint32_t have = std::min(bytes, lookAheadEnd_ - lookAheadStart_);
    if (have == 0) return nullptr;
    if (available) *available = have;
    return lookAhead_.data() + lookAheadStart_;
}

void MovieAudioStream::Consume(uint32_t bytes) {
    lookAheadStart_ += std::min(bytes, lookAheadEnd_ - lookAheadStart_);
    // Starting again from 0 when empty saves the next Peek from moving anything.
    if (lookAheadStart_ == lookAheadEnd_) lookAheadStart_ = lookAheadEnd_ = 0;
}

std::unique_ptr<MovieFile> OpenMovie(FileSystem* fs, const char* name, bool sequential,
                                     int readAheadMs) {
    if (!fs || !name) return nullptr;
    const char* dot = std::strrchr(name, '.');
    // Accepts a last extension of exactly two letters in either case: "x.AV" passes, "x.avi" does
    // not.
    if (!dot || std::strlen(dot) != 3 || (dot[1] | 0x20) != 'a' || (dot[2] | 0x20) != 'v')
        return nullptr;
    std::unique_ptr<Stream> stream = fs->OpenRead(name, kOpenStreamed);
    if (!stream) return nullptr;
    auto movie = std::make_unique<MovieFile>(std::move(stream), sequential, readAheadMs);
    if (!movie->IsValid()) return nullptr;
    return movie;
}

std::unique_ptr<MovieFile> OpenMovieByName(const char* name, bool sequential, int readAheadMs) {
    if (!name) return nullptr;
    std::string path(name);
    // A dot anywhere, even in a directory name, keeps the extension from being added.
    if (path.find('.') == std::string::npos) path += ".av";
    // The name always had to fit a buffer of 100 characters with its end.
    if (path.size() >= 100) return nullptr;
    return OpenMovie(TheFileSystem(), path.c_str(), sequential, readAheadMs);
}
