#pragma once

#include <cstdint>

#include "engine/files/read_request.h"
#include "engine/files/stream.h"

class DirectoryFileSystem;

// A file on the disk. Opened with the asynchronous flag on NT its reads are
// overlapped reads at a position the stream keeps itself; otherwise the file
// pointer is the position and asynchronous reads go to the IoService.
class DiskFileStream : public Stream {
  public:
    // flags as for FileSystem::Open. A failed open still gives a stream, of Kind -2.
    DiskFileStream(DirectoryFileSystem* file_system, const char* path, int flags);
    ~DiskFileStream() override;
    DiskFileStream(const DiskFileStream&) = delete;
    DiskFileStream& operator=(const DiskFileStream&) = delete;

    uint32_t GetSize() override;
    uint32_t AlignToSector(uint32_t pos) override;
    void StartRead(void* buffer, uint32_t n) override;
    bool IsReadDone() override;
    bool FinishRead(uint32_t& bytes, bool wait) override;
    uint32_t SectorSize() override { return sector_size_; }
    uint32_t Tell() override;
    void Seek(uint32_t pos) override;
    uint32_t SeekFromEnd(int32_t distance) override;
    int Kind() override;
    uint32_t Read(void* buffer, uint32_t n) override;
    int ReadByte() override;
    uint32_t Write(const void* buffer, uint32_t n) override;
    void WriteByte(uint8_t b) override;

    bool IsAsynchronous() const { return asynchronous_; }

  private:
    DirectoryFileSystem* file_system_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t sector_size_;
    bool asynchronous_;
    ReadRequest request_;
    uint32_t position_ = 0;
};
