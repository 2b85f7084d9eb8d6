#include "engine/files/read_ahead_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kPage = 4096;

uint32_t RoundUp(uint32_t v, uint32_t m) { return (v + m - 1) / m * m; }
uint32_t RoundDown(uint32_t v, uint32_t m) { return v / m * m; }

}  // namespace

ReadAheadBuffer::ReadAheadBuffer(Stream* stream, int size, int extra, int margin, bool owns_stream)
    : stream_(stream) {
    if (owns_stream) owned_.reset(stream);
    sector_ = std::max<uint32_t>(1, stream_->SectorSize());
    end_ = StreamSize();
    Configure(size, extra, margin, 0);
}

ReadAheadBuffer::ReadAheadBuffer(std::unique_ptr<Stream> stream, int size, int extra, int margin)
    : ReadAheadBuffer(stream.release(), size, extra, margin, true) {}

ReadAheadBuffer::~ReadAheadBuffer() {
    std::lock_guard<std::mutex> guard(lock_);
    // The read in flight writes into the block.
    CompleteRead(true);
}

void ReadAheadBuffer::AddRegion(int64_t position, uint32_t offset) {
    regions_[tail_] = Region{position, offset, offset};
    tail_ = (tail_ + 1) % kRegionSlots;
}

void ReadAheadBuffer::ResetRing(int64_t position, uint32_t read, uint32_t end, uint32_t available) {
    front_ = 0;
    tail_ = 1;
    regions_[0] = Region{position, read, end};
    available_ = available;
    capacity_ = buffer_size_;
}

int64_t ReadAheadBuffer::HeldEnd() {
    const Region& t = Tail();
    return t.position + (t.end - t.read);
}

ReadAheadBuffer::Block ReadAheadBuffer::Allocate() const {
    const size_t size = size_t{buffer_size_} + margin_ + kPage;
    Block block;
    block.raw.reset(new uint8_t[size]);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(block.raw.get());
    block.data = block.raw.get() + (kPage - raw % kPage) % kPage;
    // Commit the memory before streaming starts.
    const size_t usable = size - static_cast<size_t>(block.data - block.raw.get());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t page = 0; page < usable; page += kPage) {
            block.data[page] = 0;
            if (page + 1024 < usable) block.data[page + 1024] = 0;
        }
    return block;
}

void ReadAheadBuffer::Adopt(Block block) { block_ = std::move(block); }

void ReadAheadBuffer::CopyOut(uint8_t* destination, uint32_t skip, uint32_t n) {
    for (int i = 0; n > 0 && i < RegionCount(); ++i) {
        const Region& r = RegionAt(i);
        uint32_t length = r.end - r.read;
        if (skip >= length) {
            skip -= length;
            continue;
        }
        const uint32_t take = std::min(n, length - skip);
        std::memcpy(destination, block_.data + r.read + skip, take);
        destination += take;
        n -= take;
        skip = 0;
    }
}

uint32_t ReadAheadBuffer::WriteOffset() {
    const uint32_t w = RoundUp(Tail().end, sector_);
    return w >= capacity_ ? 0 : w;
}

ReadAheadBuffer::Region& ReadAheadBuffer::FirstHeld() {
    for (int i = 0; i < RegionCount(); ++i)
        if (RegionAt(i).read != RegionAt(i).end) return RegionAt(i);
    return Front();
}

uint32_t ReadAheadBuffer::FreeSpace() {
    const uint32_t w = WriteOffset();
    // The oldest byte still held bounds the room; empty regions before it
    // (kept to hold the read position) do not.
    const uint32_t oldest = FirstHeld().read;
    uint32_t free;
    if (available_ == 0 || w > oldest)
        free = capacity_ - w;
    else
        free = oldest - w;
    return RoundDown(free, sector_);
}

bool ReadAheadBuffer::StartBlock(uint32_t n, uint32_t ring_offset, int64_t file_position) {
    n = std::min(n, largest_read_);
    const int64_t left = end_ - file_position;
    const uint32_t limit =
        left <= 0 ? 0
                  : RoundUp(static_cast<uint32_t>(std::min<int64_t>(left, 0x7FFFFFFF)), sector_);
    n = std::min(n, limit);
    if (n == 0) return false;
    stream_->StartRead(block_.data + ring_offset, n);
    pending_ = ring_offset;
    return true;
}

bool ReadAheadBuffer::IssueNextRead() {
    if (deferred_ >= 0) return IssueReadAt(deferred_);
    const int64_t position = HeldEnd();
    // Data that end inside a sector (a short read) continue through an
    // aligned re-read of that sector.
    if (Tail().end % sector_ != 0) return IssueReadAt(position);
    const uint32_t free = FreeSpace();
    if (free == 0) return false;
    const uint32_t w = WriteOffset();
    if (w != Tail().end && !CanAddRegion()) return false;
    // The stream's own position may lie elsewhere (after a shortened end).
    if (stream_->AlignToSector(static_cast<uint32_t>(position)) != position)
        return IssueReadAt(position);
    if (w != Tail().end) AddRegion(position, w);
    return StartBlock(free, w, position);
}

bool ReadAheadBuffer::IssueReadAt(int64_t position) {
    const uint32_t free = FreeSpace();
    if (free == 0) {
        deferred_ = position;
        return false;
    }
    const int64_t aligned = stream_->AlignToSector(static_cast<uint32_t>(position));
    const uint32_t w = WriteOffset();
    const uint32_t offset = w + static_cast<uint32_t>(position - aligned);
    const bool new_region = offset != Tail().end || position != HeldEnd();
    if (new_region && !CanAddRegion()) {
        deferred_ = position;
        return false;
    }
    deferred_ = -1;
    const bool started = StartBlock(free, w, aligned);
    if (new_region) AddRegion(position, offset);
    return started;
}

bool ReadAheadBuffer::CompleteRead(bool wait) {
    if (pending_ < 0) {
        last_read_ = 0;
        return true;
    }
    uint32_t n = 0;
    if (!stream_->FinishRead(n, wait)) return false;
    int64_t added = 0;
    if (n > 0) {
        Region& t = Tail();
        const int64_t start = static_cast<int64_t>(pending_);
        // The part of the aligned block already held (or skipped) comes off.
        const int64_t held = std::max<int64_t>(0, t.end - start);
        added = std::max<int64_t>(0, int64_t{n} - held);
        added = std::min(added, std::max<int64_t>(0, end_ - HeldEnd()));
        t.end += static_cast<uint32_t>(added);
        available_ += static_cast<uint32_t>(added);
    }
    pending_ = -1;
    // What the file gave, also when none of it was wanted (a block wholly
    // before the read position): only an empty read means no more data.
    last_read_ = n;
    return true;
}

bool ReadAheadBuffer::Pump(bool force) {
    if (!force && available_ < buffer_size_ / 5) force = true;
    if (!CompleteRead(force)) return false;
    if (stopped_.load(std::memory_order_acquire)) return false;
    if (!force && capacity_ - available_ <= threshold_) return false;
    DropEmptyFront();
    if (HeldEnd() < end_) return IssueNextRead();
    if (loop_ >= 0) return IssueReadAt(loop_);
    return false;
}

void ReadAheadBuffer::FillTo(uint32_t n) {
    while (available_ < n) {
        // A pump that found no read in flight has brought nothing yet; only an
        // empty completed read means that no more data come.
        const bool had_read = pending_ >= 0;
        if (!Pump(true)) break;
        if (had_read && last_read_ <= 0) break;
    }
}

void ReadAheadBuffer::Consume(uint32_t n) {
    n = std::min(n, available_);
    available_ -= n;
    while (n > 0) {
        Region& r = Front();
        if (r.read == r.end) {
            if (RegionCount() == 1) break;
            front_ = (front_ + 1) % kRegionSlots;
            continue;
        }
        const uint32_t take = std::min(n, r.end - r.read);
        r.read += take;
        r.position += take;
        n -= take;
    }
    DropEmptyFront();
}

void ReadAheadBuffer::DropEmptyFront() {
    // An empty front region before a jump in the file stays: it holds the read
    // position until the jump is taken, in case the end or loop changes first.
    while (RegionCount() > 1 && Front().read == Front().end &&
           RegionAt(1).position == Front().position)
        front_ = (front_ + 1) % kRegionSlots;
}

void ReadAheadBuffer::SeekTo(int64_t position) {
    const int64_t aligned = stream_->AlignToSector(static_cast<uint32_t>(position));
    const uint32_t offset = static_cast<uint32_t>(position - aligned);
    ResetRing(position, offset, offset, 0);
    deferred_ = -1;
    StartBlock(buffer_size_, 0, aligned);
}

void ReadAheadBuffer::DropInvalidData() {
    // Held data follow one another in the file, except for jumps from the end
    // position to the loop position. Whatever lies beyond the end, or after a
    // jump that the present loop does not make, is dropped from the tail.
    int64_t position = Front().position;
    for (int i = 0; i < RegionCount(); ++i) {
        Region& r = RegionAt(i);
        const bool continues = r.position == position;
        const bool loops = loop_ >= 0 && position >= end_ && r.position == loop_;
        if (i > 0 && !continues && !loops) {
            tail_ = (front_ + i) % kRegionSlots;
            break;
        }
        const int64_t length = r.end - r.read;
        if (r.position + length > end_) {
            r.end = r.read + static_cast<uint32_t>(std::max<int64_t>(0, end_ - r.position));
            tail_ = (front_ + i + 1) % kRegionSlots;
            break;
        }
        position = r.position + length;
    }
    uint32_t held = 0;
    for (int i = 0; i < RegionCount(); ++i) held += RegionAt(i).end - RegionAt(i).read;
    available_ = held;
    deferred_ = -1;
}

bool ReadAheadBuffer::IsFinished() { return loop_ < 0 && Front().position >= end_; }

void ReadAheadBuffer::Configure(int size, int extra, int margin, int64_t start) {
    std::lock_guard<std::mutex> guard(lock_);
    stopped_.store(false, std::memory_order_release);
    CompleteRead(true);

    const uint32_t new_margin = margin >= 0 ? static_cast<uint32_t>(margin) : margin_;
    if (size >= 0) {
        int64_t s = std::max<int64_t>(size, int64_t{new_margin} + 2 * int64_t{sector_});
        s = std::min<int64_t>(s, int64_t{StreamSize()} + sector_);
        if (s > 0) buffer_size_ = RoundUp(static_cast<uint32_t>(s), sector_);
    }
    buffer_size_ = std::max(buffer_size_, 4 * sector_);
    margin_ = new_margin;

    const int64_t wanted = int64_t{sector_} + extra;
    threshold_ = static_cast<uint32_t>(std::clamp<int64_t>(wanted, 0, buffer_size_ / 4));
    largest_read_ = std::min(2 * threshold_, buffer_size_);
    threshold_ = RoundDown(threshold_, sector_);
    largest_read_ = std::max(RoundDown(largest_read_, sector_), sector_);

    // The held data that follow the read position without a jump.
    int64_t contiguous_end = Front().position;
    for (int i = 0; i < RegionCount() && RegionAt(i).position == contiguous_end; ++i)
        contiguous_end += RegionAt(i).end - RegionAt(i).read;

    if (!block_.data || start < Front().position || start >= contiguous_end) {
        Adopt(Allocate());
        SeekTo(start);
    } else {
        Block block = Allocate();
        Consume(static_cast<uint32_t>(start - Front().position));
        const uint32_t n = std::min(static_cast<uint32_t>(contiguous_end - start), buffer_size_);
        const int64_t u = stream_->AlignToSector(static_cast<uint32_t>(start + n));
        const int64_t k = u - start;
        if (k < 1) {
            Adopt(std::move(block));
            SeekTo(start);
        } else {
            const uint32_t a = RoundUp(static_cast<uint32_t>(k), sector_);
            CopyOut(block.data + a - k, 0, static_cast<uint32_t>(k));
            Adopt(std::move(block));
            ResetRing(start, a - static_cast<uint32_t>(k), a, static_cast<uint32_t>(k));
            deferred_ = -1;
            CompleteRead(true);
            IssueReadAt(u);
        }
    }
    FillTo(largest_read_ - sector_);
}

void ReadAheadBuffer::SetEnd(int64_t loop_position, int64_t end_position) {
    std::lock_guard<std::mutex> guard(lock_);
    CompleteRead(true);
    // No data lie past the file: an end beyond it (a damaged length) is the file's end.
    end_ = end_position < 0 || end_position > int64_t{StreamSize()} ? int64_t{StreamSize()}
                                                                    : end_position;
    // A loop must start before the end, or it would never give a byte.
    loop_ = loop_position < 0 || loop_position >= end_ ? -1 : loop_position;
    DropInvalidData();
}

const uint8_t* ReadAheadBuffer::Peek(uint32_t count, uint32_t offset, bool wait) {
    std::lock_guard<std::mutex> guard(lock_);
    const uint64_t wanted = uint64_t{count} + offset;
    if (wanted > buffer_size_) return nullptr;
    if (available_ < wanted) {
        if (!wait) return nullptr;
        FillTo(static_cast<uint32_t>(wanted));
        // Fewer bytes are given only at the real end: with a loop more follow.
        if (available_ < wanted && (loop_ >= 0 || HeldEnd() < end_)) return nullptr;
    }
    if (available_ == 0 || offset >= available_) return nullptr;
    const Region& front = FirstHeld();
    if (wanted <= front.end - front.read) return block_.data + front.read + offset;
    if (margin_ < count) return nullptr;
    uint8_t* margin_area = block_.data + buffer_size_;
    CopyOut(margin_area, offset, std::min(count, available_ - offset));
    return margin_area;
}

uint32_t ReadAheadBuffer::Read(uint32_t n, void* destination, bool allow_partial) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!allow_partial && available_ < n) return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t copied = 0;
    while (copied < n && !IsFinished()) {
        const uint32_t chunk = std::min(n - copied, buffer_size_ / 2);
        if (available_ < chunk) FillTo(chunk);
        if (available_ == 0 && (stopped_.load(std::memory_order_acquire) || last_read_ <= 0)) break;
        const uint32_t take = std::min(available_, n - copied);
        if (take == 0) break;
        CopyOut(out + copied, 0, take);
        Consume(take);
        copied += take;
    }
    // Refill without waiting for the read in flight: the owner goes on with
    // the bytes it has while the disk works, and reads stay large.
    Pump(false);
    return copied;
}

void ReadAheadBuffer::Skip(uint32_t n) {
    std::lock_guard<std::mutex> guard(lock_);
    Consume(n);
    Pump(false);
}

void ReadAheadBuffer::Seek(int64_t position) {
    std::lock_guard<std::mutex> guard(lock_);
    CompleteRead(true);
    SeekTo(position);
}

void ReadAheadBuffer::FillAll() {
    std::lock_guard<std::mutex> guard(lock_);
    FillTo(buffer_size_);
}

bool ReadAheadBuffer::IsAtEnd() {
    std::lock_guard<std::mutex> guard(lock_);
    return loop_ < 0 && HeldEnd() >= end_;
}

void ReadAheadBuffer::SetStopped(bool stopped) {
    stopped_.store(stopped, std::memory_order_release);
}

int64_t ReadAheadBuffer::LoopPosition() {
    std::lock_guard<std::mutex> guard(lock_);
    return loop_;
}

int64_t ReadAheadBuffer::EndPosition() {
    std::lock_guard<std::mutex> guard(lock_);
    return end_;
}

int64_t ReadAheadBuffer::Tell() {
    std::lock_guard<std::mutex> guard(lock_);
    for (int i = 0; i < RegionCount(); ++i)
        if (RegionAt(i).end != RegionAt(i).read) return RegionAt(i).position;
    return HeldEnd();
}

bool ReadAheadBuffer::InRing(const uint8_t* peeked) {
    std::lock_guard<std::mutex> guard(lock_);
    const uint8_t* ring = block_.data;
    return ring && peeked >= ring && peeked < ring + buffer_size_;
}

uint32_t ReadAheadBuffer::Available() {
    std::lock_guard<std::mutex> guard(lock_);
    return available_;
}

uint32_t ReadAheadBuffer::BufferSize() {
    std::lock_guard<std::mutex> guard(lock_);
    return buffer_size_;
}
