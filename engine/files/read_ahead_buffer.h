#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/files/stream.h"

// A ring buffer in front of an asynchronous Stream that keeps one
// sector-aligned read in flight while its owner peeks at and consumes bytes
// from the front. It can jump to another file position, end early at a set
// end position, and wrap around to a loop position so that looping data
// stream without a gap. Every public operation is serialised by the buffer's
// own lock, so the owner's thread and the main thread may both call it.
class ReadAheadBuffer {
  public:
    // size: ring size in bytes; extra: added to one sector to give the refill
    // threshold; margin: room after the ring for peeks across its end.
    ReadAheadBuffer(Stream* stream, int size, int extra, int margin, bool owns_stream);
    ReadAheadBuffer(std::unique_ptr<Stream> stream, int size, int extra, int margin);
    ~ReadAheadBuffer();
    ReadAheadBuffer(const ReadAheadBuffer&) = delete;
    ReadAheadBuffer& operator=(const ReadAheadBuffer&) = delete;

    // Resizes the buffer and positions it at start; a negative size or margin
    // keeps the previous value. Data already held from start on are kept.
    void Configure(int size, int extra, int margin, int64_t start);
    // Loop position (-1: none) and end position (-1: the stream's size).
    void SetEnd(int64_t loop_position, int64_t end_position);
    // count contiguous bytes starting offset bytes after the read position,
    // without consuming them, or null. Valid until the next operation.
    const uint8_t* Peek(uint32_t count, uint32_t offset, bool wait);
    // Whether a pointer that Peek gave lies in the ring itself, where the
    // bytes stay until consumed, rather than in the margin that the next
    // peek across the ring's end overwrites.
    bool InRing(const uint8_t* peeked);
    // Copies up to n bytes out and consumes them; without allow_partial it
    // gives 0 at once when fewer than n bytes are held.
    uint32_t Read(uint32_t n, void* destination, bool allow_partial);
    // Consumes n bytes (at most the bytes held) and refills without forcing.
    void Skip(uint32_t n);
    // Empties the ring and starts reading at position.
    void Seek(int64_t position);
    // Fills until the ring is full or nothing more can be read.
    void FillAll();
    // No loop position and everything up to the end position has been read.
    bool IsAtEnd();

    // While stopped the buffer issues no disk reads.
    void SetStopped(bool stopped);
    int64_t LoopPosition();
    int64_t EndPosition();
    // File position of the next unread byte.
    int64_t Tell();
    // Bytes held and not yet consumed.
    uint32_t Available();
    uint32_t BufferSize();
    Stream* GetStream() { return stream_; }

  private:
    struct Region {
        int64_t position;  // file position of the first unread byte
        uint32_t read;     // ring offset of the first unread byte
        uint32_t end;      // ring offset after the last byte held
    };
    static constexpr int kRegionSlots = 17;  // at most 16 live regions

    Region& Front() { return regions_[front_]; }
    Region& Tail() { return regions_[(tail_ + kRegionSlots - 1) % kRegionSlots]; }
    Region& RegionAt(int i) { return regions_[(front_ + i) % kRegionSlots]; }
    // The first region that holds data (the front one when none does).
    Region& FirstHeld();
    int RegionCount() const { return (tail_ + kRegionSlots - front_) % kRegionSlots; }
    bool CanAddRegion() const { return RegionCount() < kRegionSlots - 1; }
    void AddRegion(int64_t position, uint32_t offset);
    void ResetRing(int64_t position, uint32_t read, uint32_t end, uint32_t available);
    // File position after the last byte held (where the tail's data end).
    int64_t HeldEnd();

    struct Block {
        std::unique_ptr<uint8_t[]> raw;
        uint8_t* data = nullptr;
    };
    Block Allocate() const;
    void Adopt(Block block);
    // Copies n bytes that start skip bytes after the read position.
    void CopyOut(uint8_t* destination, uint32_t skip, uint32_t n);

    uint32_t WriteOffset();
    uint32_t FreeSpace();
    bool StartBlock(uint32_t n, uint32_t ring_offset, int64_t file_position);
    bool IssueNextRead();
    bool IssueReadAt(int64_t position);
    bool CompleteRead(bool wait);
    bool Pump(bool force);
    void FillTo(uint32_t n);
    void Consume(uint32_t n);
    void DropEmptyFront();
    void SeekTo(int64_t position);
    // Drops the held data that the current end and loop positions no longer give.
    void DropInvalidData();
    bool IsFinished();
    uint32_t StreamSize() { return stream_->GetSize(); }

    Block block_;

    Region regions_[kRegionSlots] = {};
    int front_ = 0;
    int tail_ = 1;
    uint32_t available_ = 0;
    uint32_t capacity_ = 0;

    std::mutex lock_;

    Stream* stream_;
    std::unique_ptr<Stream> owned_;

    uint32_t buffer_size_ = 0;
    uint32_t margin_ = 0;
    uint32_t largest_read_ = 0;
    uint32_t threshold_ = 0;
    uint32_t sector_ = 512;

    int64_t pending_ = -1;  // ring offset of the read in flight
    int64_t loop_ = -1;
    int64_t end_ = 0;
    int64_t deferred_ = -1;
    std::atomic<bool> stopped_{false};
    int64_t last_read_ = -1;
};
