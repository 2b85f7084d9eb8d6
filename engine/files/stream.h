#pragma once

#include <cstdint>

// An open file. The first group of operations is what an asynchronous
// reader needs (every stream has them); the second group is the full file
// interface, which file and archive streams provide. A stream has at most one
// asynchronous read in progress: StartRead is followed by FinishRead before
// the next StartRead.
class Stream {
  public:
    virtual ~Stream() = default;

    // File size in bytes (low 32 bits).
    virtual uint32_t GetSize() = 0;
    // Moves the read position to pos rounded down to a sector multiple and
    // returns that position.
    virtual uint32_t AlignToSector(uint32_t pos) = 0;
    // Starts an asynchronous read of n bytes at the read position. For
    // unbuffered streams buffer, n and the position are sector multiples.
    virtual void StartRead(void* buffer, uint32_t n) = 0;
    // True unless a read is in progress.
    virtual bool IsReadDone() = 0;
    // Completes the started read. Without wait it returns false while the read
    // is in progress; otherwise it waits, stores the bytes read (0 on failure)
    // in bytes, advances the position and returns true.
    virtual bool FinishRead(uint32_t& bytes, bool wait) = 0;
    // Bytes per sector of the volume that holds the file.
    virtual uint32_t SectorSize() = 0;

    virtual uint32_t Tell() { return 0; }
    virtual void Seek(uint32_t /*pos*/) {}
    // Position relative to the end; returns the new position.
    virtual uint32_t SeekFromEnd(int32_t /*distance*/) { return 0; }
    // 1 for an open file, -2 when the file did not open (archive entries give
    // -1 at their end).
    virtual int Kind() { return 1; }
    // Synchronous read; returns the bytes read.
    virtual uint32_t Read(void* /*buffer*/, uint32_t /*n*/) { return 0; }
    // The next byte as 0..255, or -1 at the end.
    virtual int ReadByte() { return -1; }
    // Returns the bytes written.
    virtual uint32_t Write(const void* /*buffer*/, uint32_t /*n*/) { return 0; }
    virtual void WriteByte(uint8_t /*b*/) {}
};
