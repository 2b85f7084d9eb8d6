#pragma once

#include <cstdint>

#include "platform/files/files.h"

class IoService;

// The record of one asynchronous read, laid out as the system's overlapped
// record so that it serves both ways: an overlapped read issued by the
// stream (NT), or a read queued to the IoService (95/98). Status
// STILL_ACTIVE (259) while a read is pending; the event is manual-reset.
class ReadRequest {
  public:
    ReadRequest();
    // Waits for a read still in flight.
    ~ReadRequest();
    ReadRequest(const ReadRequest&) = delete;
    ReadRequest& operator=(const ReadRequest&) = delete;

    // An overlapped read of n bytes at offset.
    void StartOverlapped(HANDLE file, void* buffer, uint32_t n, uint32_t offset);
    // A read queued to the service; offset -1 reads at the file pointer. Without
    // a service the read is done at once.
    void StartQueued(IoService* service, HANDLE file, void* buffer, uint32_t n, int64_t offset);
    bool IsPending() const {
        return record_.Internal.load(std::memory_order_acquire) == STILL_ACTIVE;
    }
    // Completes the started read: false without wait while it is pending;
    // otherwise waits, gives the bytes read (0 on failure) and makes the
    // request idle again (status 0, 0 bytes, event reset). With no read
    // started it gives 0 bytes.
    bool Finish(uint32_t& bytes, bool wait);

    // The file offset, -1 for the file's current position.
    int64_t Offset() const;
    void SetOffset(int64_t offset);

    // For the IoService.
    OVERLAPPED& Record() { return record_; }
    HANDLE Event() const { return record_.hEvent; }
    void MarkPending() { record_.Internal.store(STILL_ACTIVE, std::memory_order_release); }
    // Stores the result and signals the event. The status goes before the
    // signal; the event is kept alive across it, so the owner may drop the
    // request as soon as it has waited for the event.
    void Complete(uint32_t bytes, uint32_t status);

  private:
    enum class Mode { kIdle, kOverlapped, kQueued };

    OVERLAPPED record_;
    HANDLE file_ = nullptr;
    Mode mode_ = Mode::kIdle;
};
