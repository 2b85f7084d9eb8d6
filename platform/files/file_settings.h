#pragma once
// Settings and test seams of the file layer: the sector size that every
// volume reports, and hooks that make reads slow, short or failing.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/kernel/win_types.h"

// Bytes per sector of every volume: the environment variable
// TROVIK_SECTOR_SIZE when it names a power of two from 512 to 65536, else 512.
DWORD SectorSizeSetting();
// Replaces the setting; 0 restores it.
void SetSectorSizeSetting(DWORD bytes);

// What a hook decides about one read.
struct ReadHookResult {
    DWORD delay_ms = 0;        // wait this long before reading
    DWORD limit = 0xFFFFFFFF;  // read at most this many bytes (a short read)
    bool fail = false;         // the read fails with no bytes
};

struct ReadHookCall {
    std::string_view linux_path;
    uint64_t offset;  // where the read starts
    DWORD count;
    bool overlapped;  // served by the I/O thread
};

// Called once for each read, before the data are read, on the thread that
// begins it (for overlapped reads the I/O thread, or an owner waiting for a
// read that the I/O thread has not begun); it may also block to keep a read
// pending. Calls may come from two threads at once, and a call already under
// way can end after the hook was removed: what a hook touches must be
// thread-safe and outlive the reads it watches. An empty hook removes it.
using ReadHook = std::function<ReadHookResult(const ReadHookCall&)>;
void SetReadHook(ReadHook hook);
// What the installed hook decides (nothing special without one).
ReadHookResult ApplyReadHook(const ReadHookCall& call);

class ScopedReadHook {
  public:
    explicit ScopedReadHook(ReadHook hook) { SetReadHook(std::move(hook)); }
    ~ScopedReadHook() { SetReadHook({}); }
    ScopedReadHook(const ScopedReadHook&) = delete;
    ScopedReadHook& operator=(const ScopedReadHook&) = delete;
};

class ScopedSectorSize {
  public:
    explicit ScopedSectorSize(DWORD bytes) { SetSectorSizeSetting(bytes); }
    ~ScopedSectorSize() { SetSectorSizeSetting(0); }
    ScopedSectorSize(const ScopedSectorSize&) = delete;
    ScopedSectorSize& operator=(const ScopedSectorSize&) = delete;
};
