/*
 * Reads, writes and seeks one file through a Win32 handle, in a mode fixed at construction.
 * Asynchronous streams pass position_ with each transfer and advance it by the bytes moved; the
 * others leave that to the system's file pointer. A background read lives in the single request_
 * from StartRead until FinishRead collects its byte count.
 */
#include "engine/files/disk_file_stream.h"

#include "engine/files/directory_file_system.h"
#include "engine/files/file_system.h"
#include "engine/files/system_info.h"

DiskFileStream::DiskFileStream(DirectoryFileSystem* file_system, const char* path, int flags)
    : file_system_(file_system),
      sector_size_(SectorSizeOf(path)),
      asynchronous_((flags & kOpenAsync) && IsWindowsNT()) {
    DWORD access = 0;
    if (flags & kOpenRead) access |= GENERIC_READ;
    if (flags & kOpenWrite) access |= GENERIC_WRITE;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (asynchronous_) attributes |= FILE_FLAG_OVERLAPPED;
    if (flags & kOpenUnbuffered) attributes |= FILE_FLAG_NO_BUFFERING;
    // Writing opens an existing file without truncating it, unless asked to.
    DWORD disposition = OPEN_EXISTING;
    // kOpenTruncate counts only together with kOpenWrite; a read-only open never creates a file.
    if (flags & kOpenWrite) disposition = (flags & kOpenTruncate) ? CREATE_ALWAYS : OPEN_ALWAYS;
    file_ = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, attributes, nullptr);
}

DiskFileStream::~DiskFileStream() {
    uint32_t bytes = 0;
    // The handle must outlive a read in flight.
    request_.Finish(bytes, true);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

uint32_t DiskFileStream::GetSize() { return GetFileSize(file_, nullptr); }

uint32_t DiskFileStream::AlignToSector(uint32_t pos) {
    // Rounds down: 1300 with 512-byte sectors gives 1024, and the caller has 276 bytes to skip.
    const uint32_t aligned = pos - pos % sector_size_;
    Seek(aligned);
    return aligned;
}

void DiskFileStream::StartRead(void* buffer, uint32_t n) {
    // position_ stays at the start of the read until FinishRead. A queued read passes -1, the
    // file's current pointer.
    if (asynchronous_)
        request_.StartOverlapped(file_, buffer, n, position_);
    else
        request_.StartQueued(file_system_ ? file_system_->Service() : nullptr, file_, buffer, n,
                             -1);
}

bool DiskFileStream::IsReadDone() { return !request_.IsPending(); }

bool DiskFileStream::FinishRead(uint32_t& bytes, bool wait) {
    if (!request_.Finish(bytes, wait)) return false;
    if (asynchronous_) position_ += bytes;
    return true;
}

uint32_t DiskFileStream::Tell() {
    if (asynchronous_) return position_;
    return SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
}

void DiskFileStream::Seek(uint32_t pos) {
    if (asynchronous_) {
        position_ = pos;
        return;
    }
    // With a high part given, the low part counts as unsigned, so positions from 2 GB up do not
    // turn negative.
    LONG high = 0;
    SetFilePointer(file_, static_cast<LONG>(pos), &high, FILE_BEGIN);
}

uint32_t DiskFileStream::SeekFromEnd(int32_t distance) {
    // Extends the sign to 64 bits: -10 needs a high part of -1 to mean ten bytes before the end.
    LONG high = distance < 0 ? -1 : 0;
    const DWORD result = SetFilePointer(file_, distance, &high, FILE_END);
    // Overlapped transfers ignore the file pointer, so the result has to be copied.
    if (asynchronous_) position_ = result;
    return result;
}

int DiskFileStream::Kind() { return file_ != INVALID_HANDLE_VALUE ? 1 : -2; }

uint32_t DiskFileStream::Read(void* buffer, uint32_t n) {
    DWORD done = 0;
    if (asynchronous_) {
        OVERLAPPED transfer;
        transfer.Offset = position_;
        // An overlapped transfer waited for at once.
        ReadFile(file_, buffer, n, nullptr, &transfer);
        if (!GetOverlappedResult(file_, &transfer, &done, TRUE)) done = 0;
        position_ += done;
        return done;
    }
    if (!ReadFile(file_, buffer, n, &done, nullptr)) return 0;
    return done;
}

int DiskFileStream::ReadByte() {
    uint32_t word = 0;
    // -1 lies outside the byte range, so a byte of 0xFF still comes back as 255.
    if (Read(&word, 1) != 1) return -1;
    return static_cast<int>(word & 0xFF);
}

uint32_t DiskFileStream::Write(const void* buffer, uint32_t n) {
    DWORD done = 0;
    if (asynchronous_) {
        OVERLAPPED transfer;
        transfer.Offset = position_;
        WriteFile(file_, buffer, n, nullptr, &transfer);
        if (!GetOverlappedResult(file_, &transfer, &done, TRUE)) done = 0;
        position_ += done;
        return done;
    }
    if (!WriteFile(file_, buffer, n, &done, nullptr)) return 0;
    return done;
}

void DiskFileStream::WriteByte(uint8_t b) { Write(&b, 1); }
