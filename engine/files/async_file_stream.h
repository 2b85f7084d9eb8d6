#pragma once

#include <cstdint>

#include "engine/files/read_request.h"
#include "engine/files/stream.h"

class IoService;

// A read-only file for streamed data, opened unbuffered for sequential
// sector-aligned asynchronous reads: overlapped on NT, queued to the
// IoService elsewhere. It has only the operations an asynchronous reader needs.
class AsyncFileStream : public Stream {
  public:
    AsyncFileStream(IoService* service, const char* path);
    ~AsyncFileStream() override;
    AsyncFileStream(const AsyncFileStream&) = delete;
    AsyncFileStream& operator=(const AsyncFileStream&) = delete;

    uint32_t GetSize() override;
    uint32_t AlignToSector(uint32_t pos) override;
    void StartRead(void* buffer, uint32_t n) override;
    bool IsReadDone() override;
    bool FinishRead(uint32_t& bytes, bool wait) override;
    uint32_t SectorSize() override { return sector_size_; }
    int Kind() override { return file_ != INVALID_HANDLE_VALUE ? 1 : -2; }

  private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t sector_size_;
    bool nt_;
    ReadRequest request_;
    uint32_t position_ = 0;
    IoService* service_;
};
