/*
 * Serves its own copy of the bytes through the two-step read calls: StartRead copies from the
 * current position, and FinishRead reports the count and only then advances. The public
 * misaligned_ and reads_ let a test check how the stream was used.
 */
#pragma once
// A stream over bytes in memory whose asynchronous reads complete at once,
// checking the alignment an unbuffered stream demands.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/stream.h"

class MemoryStream : public Stream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes, uint32_t sector = 512)
        : bytes_(std::move(bytes)), sector_(sector) {}

    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t AlignToSector(uint32_t pos) override {
        // Rounds down: with 512-byte sectors, position 1000 becomes 512.
        pos_ = pos / sector_ * sector_;
        return pos_;
    }
    void StartRead(void* buffer, uint32_t n) override {
        // Position, length and buffer address must each be a multiple of the sector; later aligned
        // reads do not clear the flag.
        misaligned_ |= (pos_ % sector_) != 0 || (n % sector_) != 0 ||
                       (reinterpret_cast<uintptr_t>(buffer) % sector_) != 0;
        const uint32_t avail = pos_ < bytes_.size() ? static_cast<uint32_t>(bytes_.size()) - pos_ : 0;
        last_ = std::min(n, avail);
        if (last_) std::memcpy(buffer, bytes_.data() + pos_, last_);
        ++reads_;
    }
    bool IsReadDone() override { return true; }
    bool FinishRead(uint32_t& bytes, bool) override {
        bytes = last_;
        pos_ += last_;
        // Cleared so that a second FinishRead without a new StartRead reports 0 and leaves the
        // position alone.
        last_ = 0;
        return true;
    }
    uint32_t SectorSize() override { return sector_; }
    uint32_t Tell() override { return pos_; }
    void Seek(uint32_t pos) override { pos_ = pos; }

    bool misaligned_ = false;
    int reads_ = 0;

private:
    std::vector<uint8_t> bytes_;
    uint32_t sector_;
    uint32_t pos_ = 0;
    uint32_t last_ = 0;
};
