/*
 * Reads one file through a single request, with the position kept in position_ on NT and in the
 * file handle elsewhere. AlignToSector sets where reading begins; StartRead and FinishRead then
 * take turns.
 */
#include "engine/files/async_file_stream.h"

#include "engine/files/system_info.h"

AsyncFileStream::AsyncFileStream(IoService* service, const char* path)
    : sector_size_(SectorSizeOf(path)), nt_(IsWindowsNT()), service_(service) {
    DWORD attributes = FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL;
    if (nt_) attributes |= FILE_FLAG_OVERLAPPED;
    file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, attributes,
                        nullptr);
}

AsyncFileStream::~AsyncFileStream() {
    uint32_t bytes = 0;
    // A read in flight still uses the handle and the caller's buffer, so it is waited for before
    // closing.
    request_.Finish(bytes, true);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

uint32_t AsyncFileStream::GetSize() { return GetFileSize(file_, nullptr); }

uint32_t AsyncFileStream::AlignToSector(uint32_t pos) {
    // With 512-byte sectors 1300 becomes 1024.
    const uint32_t aligned = pos - pos % sector_size_;
    if (nt_) {
        position_ = aligned;
    } else {
        LONG high = 0;
        SetFilePointer(file_, static_cast<LONG>(aligned), &high, FILE_BEGIN);
    }
    return aligned;
}

void AsyncFileStream::StartRead(void* buffer, uint32_t n) {
    if (nt_)
        request_.StartOverlapped(file_, buffer, n, position_);
    else
        request_.StartQueued(service_, file_, buffer, n, -1);
}

bool AsyncFileStream::IsReadDone() { return !request_.IsPending(); }

bool AsyncFileStream::FinishRead(uint32_t& bytes, bool wait) {
    if (!request_.Finish(bytes, wait)) return false;
    // Overlapped reads take their offset from the request, so the position is advanced here, once
    // the byte count is known.
    if (nt_) position_ += bytes;
    return true;
}
