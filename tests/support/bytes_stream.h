/*
 * Serves a byte vector through the Stream interface for code that reads synchronously: Seek and
 * AlignToSector set the position, and Read and ReadByte copy from there and move it on. The
 * asynchronous calls are inert and report an immediate finish with no bytes.
 */
#pragma once
// A synchronous stream over bytes that outlive it. Each read gives at most
// max_read bytes, so readers that must loop over short reads can be tested.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/files/stream.h"

class BytesStream : public Stream {
  public:
    explicit BytesStream(const std::vector<uint8_t>& data, uint32_t max_read = UINT32_MAX)
        : data_(data), max_read_(max_read) {}

    uint32_t GetSize() override { return static_cast<uint32_t>(data_.size()); }
    uint32_t AlignToSector(uint32_t pos) override { return position_ = pos; }
    void StartRead(void*, uint32_t) override {}
    bool IsReadDone() override { return true; }
    bool FinishRead(uint32_t& bytes, bool) override {
        bytes = 0;
        return true;
    }
    uint32_t SectorSize() override { return 512; }
    uint32_t Tell() override { return position_; }
    void Seek(uint32_t pos) override { position_ = pos; }
    uint32_t Read(void* buffer, uint32_t n) override {
        // Seek may put the position past the end; comparing first keeps the unsigned subtraction
        // from wrapping, so such a read returns 0.
        const size_t left = position_ < data_.size() ? data_.size() - position_ : 0;
        // With 10 bytes left, n of 8 and max_read_ of 3, count is 3.
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>({left, n, max_read_}));
        if (count > 0) std::memcpy(buffer, data_.data() + position_, count);
        position_ += count;
        return count;
    }
    int ReadByte() override {
        uint8_t b;
        return Read(&b, 1) == 1 ? b : -1;
    }

  private:
    const std::vector<uint8_t>& data_;
    uint32_t max_read_;
    uint32_t position_ = 0;
};
