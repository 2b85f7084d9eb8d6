/*
 * Carries one file read from start to result, whichever way it is issued. A start method stores
 * the offset, file and mode, then hands the read to ReadFile or the service, or performs it on the
 * spot. Finish picks the source of the byte count by the stored mode, then returns the record to
 * idle for the next start.
 */
#include "engine/files/read_request.h"

#include "engine/files/io_service.h"
#include "platform/kernel/event.h"

ReadRequest::ReadRequest() { record_.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr); }

ReadRequest::~ReadRequest() {
    uint32_t bytes = 0;
    if (mode_ != Mode::kIdle) Finish(bytes, true);
    if (record_.hEvent) CloseHandle(record_.hEvent);
}

int64_t ReadRequest::Offset() const {
    return record_.Offset == 0xFFFFFFFF && record_.OffsetHigh == 0 ? -1 : int64_t{record_.Offset};
}

// An offset of -1 becomes low word 0xFFFFFFFF with high word 0, the pair that Offset turns back
// into -1.
void ReadRequest::SetOffset(int64_t offset) {
    record_.Offset = offset < 0 ? 0xFFFFFFFF : static_cast<DWORD>(offset);
    record_.OffsetHigh = 0;
}

void ReadRequest::StartOverlapped(HANDLE file, void* buffer, uint32_t n, uint32_t offset) {
    SetOffset(offset);
    file_ = file;
    mode_ = Mode::kOverlapped;
    // A read that fails at once leaves a completed record with no bytes.
    ReadFile(file, buffer, n, nullptr, &record_);
}

void ReadRequest::StartQueued(IoService* service, HANDLE file, void* buffer, uint32_t n,
                              int64_t offset) {
    SetOffset(offset);
    file_ = file;
    mode_ = Mode::kQueued;
    if (service) {
        service->QueueRead(file, buffer, n, *this);
        return;
    }
    ResetEvent(record_.hEvent);
    DWORD done = 0;
    if (offset >= 0) SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
    if (!ReadFile(file, buffer, n, &done, nullptr)) done = 0;
    // Signals the event as well, so the wait in Finish returns at once.
    Complete(done, 0);
}

bool ReadRequest::Finish(uint32_t& bytes, bool wait) {
    bytes = 0;
    if (!wait && IsPending()) return false;
    if (mode_ == Mode::kOverlapped) {
        DWORD done = 0;
        if (GetOverlappedResult(file_, &record_, &done, TRUE)) bytes = done;
    } else if (mode_ == Mode::kQueued) {
        WaitForSingleObject(record_.hEvent, INFINITE);
        bytes = record_.InternalHigh;
    }
    mode_ = Mode::kIdle;
    record_.InternalHigh = 0;
    record_.Internal.store(0, std::memory_order_relaxed);
    ResetEvent(record_.hEvent);
    return true;
}

void ReadRequest::Complete(uint32_t bytes, uint32_t status) {
    const HANDLE event = record_.hEvent;
    KernelObject* object = ObjectOf(event);
    if (object) object->AddRef();
    // The count goes in before the release store, so a thread that sees the new status through
    // IsPending also sees the count.
    record_.InternalHigh = bytes;
    record_.Internal.store(status, std::memory_order_release);
    if (object) {
        SetEvent(event);
        object->Release();
    }
}
