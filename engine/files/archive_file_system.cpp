/*
 * Resolves paths inside one archive file and hands out streams and finders over what it finds. A
 * lookup works back from the last path component to the root, reads folder records through the
 * metadata handle and keeps them in a most-recently-used list. Synchronous entry reads use that
 * same handle; asynchronous ones use two more, which Attach opens. The archive, its streams and
 * its finders share one ArchiveFile and its non-recursive lock, so code that holds the lock may
 * call only helpers that expect it held. Open streams and finders pin their folder, which keeps
 * the cache from freeing it under them.
 */
#include "engine/files/archive_file_system.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/files/archive_entry_stream.h"
#include "engine/files/io_service.h"
#include "engine/files/system_info.h"
#include "platform/files/files.h"

uint32_t ArchiveFile::ReadAt(uint64_t offset, void* buffer, uint32_t n) {
    if (!open_ || meta_ == INVALID_HANDLE_VALUE || offset >= size_ || n == 0) return 0;
    // Cut at the end of the file: with a size of 100, 20 bytes asked at 90 become 10.
    n = static_cast<uint32_t>(std::min<uint64_t>(n, size_ - offset));
    // Consecutive reads skip the seek. Streams and folder reads share this handle, so each passes
    // an absolute offset and a seek follows when someone else has moved the position.
    if (position_ != offset || !reading_) {
        LONG high = static_cast<LONG>(offset >> 32);
        // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so only the last
        // error tells failure, and a stale one must be cleared first.
        SetLastError(ERROR_SUCCESS);
        if (SetFilePointer(meta_, static_cast<LONG>(static_cast<uint32_t>(offset)), &high,
                           FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
            GetLastError() != ERROR_SUCCESS) {
            // The real position is unknown now. No offset below size_ equals this value, so the
            // next read has to seek.
            position_ = ~uint64_t{0};
            return 0;
        }
    }
    DWORD done = 0;
    if (!ReadFile(meta_, buffer, n, &done, nullptr)) done = 0;
    if (done > n) done = n;
    position_ = offset + done;
    reading_ = true;
    // The mask depends on the file position, so a read may start anywhere as long as its own
    // offset is passed: at offset 12 with key 5 the first byte is XORed with 17.
    ScrambleArchiveBytes(buffer, done, offset, key_);
    return done;
}

bool ArchiveFile::ReadExact(uint64_t offset, void* buffer, uint32_t n) {
    // The sum is formed in 64 bits, so a 32-bit offset near its maximum cannot wrap and pass the
    // check.
    return offset + n <= size_ && ReadAt(offset, buffer, n) == n;
}

// Detaching comes before closing, because a stream waits there for its read in flight, which still
// needs its handle. Detach leaves the lists alone, so walking them here is valid.
void ArchiveFile::Close() {
    for (ArchiveEntryStream* s : streams_) s->Detach();
    for (ArchiveFinder* f : finders_) f->Detach();
    streams_.clear();
    finders_.clear();
    for (HANDLE* h : {&meta_, &buffered_, &unbuffered_}) {
        if (*h != INVALID_HANDLE_VALUE) CloseHandle(*h);
        *h = INVALID_HANDLE_VALUE;
    }
    open_ = false;
}

void ArchiveFile::Forget(ArchiveEntryStream* stream) {
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void ArchiveFile::Forget(ArchiveFinder* finder) {
    finders_.erase(std::remove(finders_.begin(), finders_.end(), finder), finders_.end());
}

const char* ArchiveDirectory::NameAt(uint32_t name_offset) const {
    // Also refuses every offset into an empty pool. In a pool holding "AB", a zero and "CD",
    // offset 0 gives "AB", while offset 3 gives null because no zero follows.
    if (name_offset >= pool_.size()) return nullptr;
    const char* start = pool_.data() + name_offset;
    // The name must end inside the used part of the pool.
    if (!std::memchr(start, 0, pool_.size() - name_offset)) return nullptr;
    return start;
}

namespace {

// The values fill ArchiveSlot by position, so its members must stay in the order of the stored
// words.
ArchiveSlot SlotFromBytes(const unsigned char* p) {
    return ArchiveSlot{LoadArchiveWord(p), LoadArchiveWord(p + 4), LoadArchiveWord(p + 8),
                       LoadArchiveWord(p + 12)};
}

// Splits "A\B\C" into "A\B" and "C"; a path without "\" has an empty folder.
void SplitLast(std::string_view path, std::string_view& folder, std::string_view& name) {
    const size_t sep = path.rfind('\\');
    if (sep == std::string_view::npos) {
        folder = {};
        name = path;
    } else {
        // Both views point into path and live no longer than it does. "A\" gives the folder "A"
        // and an empty name, which Lookup refuses.
        folder = path.substr(0, sep);
        name = path.substr(sep + 1);
    }
}

}  // namespace

// A negative capacity counts as 0. Even then the newest folder stays cached, since AddToCache
// makes room first and inserts afterwards.
ArchiveFileSystem::ArchiveFileSystem(std::shared_ptr<ArchiveFile> file, int cache_capacity)
    : file_(std::move(file)),
      cache_capacity_(cache_capacity > 0 ? static_cast<size_t>(cache_capacity) : 0) {}

// Streams and finders that outlive the archive still own the ArchiveFile, so they can take its
// lock later and see that they are detached.
ArchiveFileSystem::~ArchiveFileSystem() {
    std::lock_guard<std::mutex> guard(file_->lock_);
    file_->Close();
    cache_.clear();
    root_.reset();
}

std::unique_ptr<ArchiveFileSystem> OpenArchive(const char* path, int cache_capacity, uint32_t key) {
    if (!path || !*path) return nullptr;
    HANDLE meta = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (meta == INVALID_HANDLE_VALUE) return nullptr;
    auto file = std::make_shared<ArchiveFile>();
    file->meta_ = meta;
    file->name_ = path;
    file->key_ = key;
    DWORD high = 0;
    const DWORD low = GetFileSize(meta, &high);
    // A low word equal to INVALID_FILE_SIZE can be genuine, hence the error check. A size of 0
    // makes the preamble read below fail, so no archive is returned.
    file->size_ = low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS
                      ? 0
                      : (uint64_t{high} << 32 | low);
    file->sector_ = SectorSizeOf(path);
    if (file->sector_ == 0) file->sector_ = 512;

    // Declared before the guard, so that an early return unlocks first; the archive's destructor
    // takes the same lock.
    std::unique_ptr<ArchiveFileSystem> archive(new ArchiveFileSystem(file, cache_capacity));
    std::lock_guard<std::mutex> guard(file->lock_);
    unsigned char preamble[kArchivePreambleSize];
    if (!file->ReadExact(0, preamble, sizeof preamble)) return nullptr;
    // The word counts from the end of the preamble: 100 puts the root record at offset 112.
    const uint64_t root = uint64_t{kArchivePreambleSize} + LoadArchiveWord(preamble + 8);
    if (root > 0xFFFFFFFFu) return nullptr;
    archive->root_ = archive->ReadDirectory(static_cast<uint32_t>(root), std::string());
    if (!archive->root_) return nullptr;
    return archive;
}

// Reads a record front to back: head, slot table, pool head, names. Counts from the file are
// checked against its size in 64-bit arithmetic before memory is allocated for them. Any failure
// returns null and frees the partly filled folder.
std::unique_ptr<ArchiveDirectory> ArchiveFileSystem::ReadDirectory(uint32_t record,
                                                                   std::string path) {
    ArchiveFile& f = *file_;
    unsigned char head[kArchiveRecordHead];
    if (!f.ReadExact(record, head, sizeof head)) return nullptr;
    auto dir = std::make_unique<ArchiveDirectory>();
    dir->path_ = std::move(path);
    dir->record_ = record;
    dir->entries_ = LoadArchiveWord(head);
    dir->slot_count_ = LoadArchiveWord(head + 4);
    // A table without slots has no probe sequence at all.
    if (dir->slot_count_ == 0) return nullptr;
    // For a record at 12 with 3 slots the table starts at 20, the pool head at 68 and the names at
    // 76.
    const uint64_t table = uint64_t{record} + kArchiveRecordHead;
    const uint64_t pool_head = table + uint64_t{kArchiveSlotSize} * dir->slot_count_;
    if (pool_head + kArchivePoolHead > f.size_) return nullptr;
    // A larger table leaves slots_ empty, which is how ReadSlot knows to go to the file.
    if (dir->slot_count_ < kArchiveLargeTable) {
        std::vector<unsigned char> bytes(size_t{kArchiveSlotSize} * dir->slot_count_);
        if (!f.ReadExact(table, bytes.data(), static_cast<uint32_t>(bytes.size()))) return nullptr;
        dir->slots_.resize(dir->slot_count_);
        for (uint32_t i = 0; i < dir->slot_count_; ++i)
            dir->slots_[i] = SlotFromBytes(&bytes[size_t{i} * kArchiveSlotSize]);
    }
    unsigned char pool[kArchivePoolHead];
    if (!f.ReadExact(pool_head, pool, sizeof pool)) return nullptr;
    dir->pool_capacity_ = LoadArchiveWord(pool);
    const uint32_t used = LoadArchiveWord(pool + 4);
    if (pool_head + kArchivePoolHead + used > f.size_) return nullptr;
    dir->pool_.resize(used);
    // An empty pool is valid; NameAt then returns null for every slot.
    if (used && !f.ReadExact(pool_head + kArchivePoolHead, dir->pool_.data(), used)) return nullptr;
    return dir;
}

bool ArchiveFileSystem::ReadSlot(const ArchiveDirectory& dir, uint32_t index, ArchiveSlot& slot) {
    if (index >= dir.slot_count_) return false;
    // Empty can only mean a large table here, because ReadDirectory refuses a folder with no
    // slots.
    if (!dir.slots_.empty()) {
        slot = dir.slots_[index];
        return true;
    }
    unsigned char bytes[kArchiveSlotSize];
    const uint64_t at =
        uint64_t{dir.record_} + kArchiveRecordHead + uint64_t{kArchiveSlotSize} * index;
    if (!file_->ReadExact(at, bytes, sizeof bytes)) return false;
    slot = SlotFromBytes(bytes);
    return true;
}

// Starts at the name's hash modulo the slot count and steps downwards. "AB" hashes to 65 * 66 =
// 4290, so in a table of 7 it tries slot 6, then 5, and so on. A free slot ends the search, since
// the name would have been stored there; a slot that cannot be read ends it too.
bool ArchiveFileSystem::Lookup(const ArchiveDirectory& dir, std::string_view name,
                               ArchiveSlot& slot) {
    if (name.empty()) return false;
    uint32_t s = ArchiveNameHash(name) % dir.slot_count_;
    // A table with no free slot would probe forever: stop after one round.
    for (uint32_t tries = 0; tries < dir.slot_count_;
         ++tries, s = ArchiveProbeNext(s, dir.slot_count_)) {
        ArchiveSlot candidate;
        if (!ReadSlot(dir, s, candidate) || candidate.kind == kArchiveSlotFree) return false;
        const char* stored = dir.NameAt(candidate.name_offset);
        // The view has no terminating zero, so lengths are compared before bytes. Case matters. A
        // slot whose name lies outside the pool is passed over and probing goes on.
        if (stored && std::strlen(stored) == name.size() &&
            std::memcmp(stored, name.data(), name.size()) == 0) {
            slot = candidate;
            return true;
        }
    }
    return false;
}

// Evicts unpinned folders from the back until there is room, moving pinned ones to the front on
// the way. With capacity 2 and the list A, B where only B is pinned, adding C moves B forward,
// drops A and leaves C, B.
void ArchiveFileSystem::AddToCache(std::unique_ptr<ArchiveDirectory> dir) {
    size_t moved = 0;
    while (!cache_.empty() && cache_.size() >= cache_capacity_) {
        if (cache_.back()->pins_ == 0) {
            cache_.pop_back();
            // The list is shorter now, so the count of pinned folders passed in a row starts
            // again.
            moved = 0;
            continue;
        }
        // By now each folder has been moved once, which restores the old order. The list then
        // grows beyond its capacity, as a pinned folder may not be freed.
        if (++moved > cache_.size()) break;  // everything is pinned
        cache_.splice(cache_.begin(), cache_, std::prev(cache_.end()));
    }
    cache_.push_front(std::move(dir));
}

// Recurses on the parent until it meets a cached folder or the root: "A\B\C" may load "A", then
// "A\B", then itself. Folders loaded on the way stay cached even if a later component is missing.
ArchiveDirectory* ArchiveFileSystem::FindDirectoryLocked(std::string_view path) {
    if (path.empty()) return root_.get();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if ((*it)->path_ == path) {
            // Splicing moves the list node itself, so pointers to the folder stay valid.
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front().get();
        }
    }
    std::string_view folder, name;
    SplitLast(path, folder, name);
    ArchiveDirectory* parent = FindDirectoryLocked(folder);
    ArchiveSlot slot;
    if (!parent || !Lookup(*parent, name, slot) || !IsArchiveDirectoryKind(slot.kind))
        return nullptr;
    // Last use of what the parent supplied: AddToCache may free the parent when nothing pins it.
    std::unique_ptr<ArchiveDirectory> dir = ReadDirectory(slot.offset, std::string(path));
    if (!dir) return nullptr;
    ArchiveDirectory* found = dir.get();
    AddToCache(std::move(dir));
    return found;
}

// The result is not pinned, so it may be freed by a later lookup that loads a folder, or by Flush.
const ArchiveDirectory* ArchiveFileSystem::FindDirectory(std::string_view path) {
    std::lock_guard<std::mutex> guard(file_->lock_);
    return FindDirectoryLocked(path);
}

std::vector<std::string> ArchiveFileSystem::CachedDirectories() const {
    std::lock_guard<std::mutex> guard(file_->lock_);
    std::vector<std::string> paths;
    for (const auto& d : cache_) paths.push_back(d->path_);
    return paths;
}

// Needs no lock: the sector size is set in OpenArchive and not changed afterwards.
uint32_t ArchiveFileSystem::SectorSize() const { return file_->sector_; }

// Only lowers the count. The folder stays cached until AddToCache or Flush removes it.
void ArchiveFileSystem::Unpin(ArchiveDirectory* dir) {
    if (dir && dir->pins_ > 0) --dir->pins_;
}

// The empty path is the root and so a folder. A successful check also leaves the folder in the
// cache.
bool ArchiveFileSystem::IsDirectory(const char* path) {
    std::lock_guard<std::mutex> guard(file_->lock_);
    return path && FindDirectoryLocked(path) != nullptr;
}

int ArchiveFileSystem::MakeDirectory(const char*) { return -1; }
int ArchiveFileSystem::RemoveDirectory(const char*) { return -1; }
int ArchiveFileSystem::DeleteFile(const char*) { return -1; }

void ArchiveFileSystem::Flush() {
    std::lock_guard<std::mutex> guard(file_->lock_);
    if (file_->meta_ != INVALID_HANDLE_VALUE) FlushFileBuffers(file_->meta_);
    // The root is held outside the list and survives, as do pinned folders.
    cache_.remove_if([](const std::unique_ptr<ArchiveDirectory>& d) { return d->pins_ == 0; });
}

void ArchiveFileSystem::Attach(IoService* service, const char*) {
    std::lock_guard<std::mutex> guard(file_->lock_);
    ArchiveFile& f = *file_;
    f.service_ = service;
    // This one flag chooses both how the handles are opened and how StartRead issues reads; the
    // two must agree, as an overlapped handle needs overlapped calls.
    f.nt_ = service ? service->IsNT() : IsWindowsNT();
    const DWORD overlapped = f.nt_ ? FILE_FLAG_OVERLAPPED : 0;
    for (HANDLE* h : {&f.buffered_, &f.unbuffered_}) {
        if (*h != INVALID_HANDLE_VALUE) CloseHandle(*h);
    }
    // Two handles, because unbuffered access demands sector-aligned offsets and sizes while
    // entries may start anywhere. If an open fails, the invalid handle makes StartRead start
    // nothing.
    f.buffered_ = CreateFileA(f.name_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, overlapped, nullptr);
    f.unbuffered_ =
        CreateFileA(f.name_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, overlapped | FILE_FLAG_NO_BUFFERING, nullptr);
}

std::unique_ptr<Stream> ArchiveFileSystem::Open(const char* path, int flags) {
    if (!path || (flags & kOpenWrite)) return nullptr;
    std::lock_guard<std::mutex> guard(file_->lock_);
    std::string_view folder, name;
    SplitLast(path, folder, name);
    ArchiveDirectory* dir = FindDirectoryLocked(folder);
    ArchiveSlot slot;
    if (!dir || !Lookup(*dir, name, slot) || slot.kind != kArchiveSlotFile) return nullptr;
    // An entry whose data run past the end of the file is damaged.
    if (uint64_t{slot.offset} + slot.size > file_->size_) return nullptr;
    // Pinned before the lock is released, so no other lookup can evict the folder while the stream
    // points to it.
    ++dir->pins_;
    auto stream = std::unique_ptr<ArchiveEntryStream>(new ArchiveEntryStream(
        file_, this, dir, slot.offset, slot.size, (flags & kOpenUnbuffered) != 0));
    // Registered so that Close can reach the stream and detach it.
    file_->streams_.push_back(stream.get());
    return stream;
}

std::unique_ptr<Finder> ArchiveFileSystem::FindFirst(const char* path) {
    if (!path) return nullptr;
    std::unique_ptr<ArchiveFinder> finder;
    std::lock_guard<std::mutex> guard(file_->lock_);
    ArchiveDirectory* dir = FindDirectoryLocked(path);
    if (!dir) return nullptr;
    finder.reset(new ArchiveFinder(file_, this, dir));
    // A finder that was not detached would lower the pin count in its destructor and take away
    // another user's pin.
    if (!finder->SeekInUse(0)) {
        finder->Detach();  // an empty folder gives no finder; nothing was pinned
        return nullptr;    // the finder goes after the lock
    }
    ++dir->pins_;
    file_->finders_.push_back(finder.get());
    return finder;
}

ArchiveFinder::ArchiveFinder(std::shared_ptr<ArchiveFile> file, ArchiveFileSystem* archive,
                             ArchiveDirectory* dir)
    : file_(std::move(file)), archive_(archive), dir_(dir) {}

ArchiveFinder::~ArchiveFinder() {
    std::lock_guard<std::mutex> guard(file_->lock_);
    // Once detached there is nothing to undo: Close has emptied the lists and the folder may be
    // gone.
    if (!archive_) return;
    file_->Forget(this);
    archive_->Unpin(dir_);
}

void ArchiveFinder::Detach() {
    archive_ = nullptr;
    dir_ = nullptr;
    index_ = -1;
}

bool ArchiveFinder::SeekInUse(uint32_t from) {
    // Reset first, so that running out of slots, a failed read or a detached archive all leave the
    // finder invalid.
    index_ = -1;
    if (!archive_) return false;
    for (uint32_t i = from; i < dir_->SlotCount(); ++i) {
        ArchiveSlot slot;
        if (!archive_->ReadSlot(*dir_, i, slot)) return false;
        if (slot.kind != kArchiveSlotFree) {
            index_ = static_cast<int64_t>(i);
            slot_ = slot;
            const char* name = dir_->NameAt(slot.name_offset);
            // Copied, so Name can answer without the lock or the folder's pool. The pointer it
            // returns holds until the finder moves on.
            name_ = name ? name : "";
            return true;
        }
    }
    return false;
}

const char* ArchiveFinder::Name() { return index_ < 0 ? "" : name_.c_str(); }

uint32_t ArchiveFinder::Attributes() {
    if (index_ < 0) return 0;
    return IsArchiveDirectoryKind(slot_.kind) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// For a folder this is the last word of its slot as stored, not a file size.
uint32_t ArchiveFinder::Size() { return index_ < 0 ? 0 : slot_.size; }

bool ArchiveFinder::IsValid() { return index_ >= 0; }

bool ArchiveFinder::Next() {
    std::lock_guard<std::mutex> guard(file_->lock_);
    if (index_ < 0) return false;
    // From the last slot the search starts past the table and fails, which makes the finder
    // invalid; further calls then return false at once.
    return SeekInUse(static_cast<uint32_t>(index_) + 1);
}

ArchiveEntryStream::ArchiveEntryStream(std::shared_ptr<ArchiveFile> file,
                                       ArchiveFileSystem* archive, ArchiveDirectory* dir,
                                       uint32_t offset, uint32_t size, bool unbuffered)
    : file_(std::move(file)),
      archive_(archive),
      dir_(dir),
      unbuffered_(unbuffered),
      offset_(offset),
      size_(size),
      sector_(file_->sector_) {}

ArchiveEntryStream::~ArchiveEntryStream() {
    std::lock_guard<std::mutex> guard(file_->lock_);
    if (archive_) {
        file_->Forget(this);
        archive_->Unpin(dir_);
    }
}

// Runs under the lock, called by Close. With started_ cleared, a later FinishRead reports zero
// bytes for the read that was dropped.
void ArchiveEntryStream::Detach() {
    // The read in flight still writes into the caller's buffer: let it land.
    uint32_t bytes = 0;
    if (started_) request_.Finish(bytes, true);
    started_ = false;
    archive_ = nullptr;
    dir_ = nullptr;
}

uint32_t ArchiveEntryStream::GetSize() { return size_; }

uint32_t ArchiveEntryStream::AlignToSector(uint32_t pos) {
    // The sector start at or below pos, but never before the entry: the bytes
    // of the sector that hold the previous entry's data are no part of this one.
    const uint64_t absolute = uint64_t{offset_} + pos;
    // Sectors are counted in the archive file, not in the entry. With offset_ 700 and 512-byte
    // sectors, pos 1000 is absolute 1700, aligned 1536, result 836; pos 100 aligns to 512, before
    // the entry, and gives 0.
    const uint64_t aligned = absolute - absolute % sector_;
    const uint32_t r = aligned < offset_ ? 0 : static_cast<uint32_t>(aligned - offset_);
    position_ = std::min(r, size_);
    return r;
}

void ArchiveEntryStream::StartRead(void* buffer, uint32_t n) {
    // There is one request per stream, so an unfinished read is waited for and its result
    // discarded; position_ does not move for it.
    if (started_) {
        uint32_t ignored = 0;
        request_.Finish(ignored, true);
        started_ = false;
    }
    read_buffer_ = buffer;

    std::lock_guard<std::mutex> guard(file_->lock_);
    const uint64_t end = uint64_t{offset_} + size_;
    const uint64_t at = uint64_t{offset_} + position_;
    // An unbuffered read of the last sector can carry position_ past the entry's end, where the
    // subtraction would wrap.
    uint64_t left = at < end ? end - at : 0;
    HANDLE handle = file_->buffered_;
    if (unbuffered_) {
        const uint32_t into_sector = static_cast<uint32_t>(at % sector_);
        // On a boundary 1000 remaining bytes round up to 1024 with 512-byte sectors. At absolute
        // offset 700, 188 bytes into a sector, at most 324 bytes are read, which brings the next
        // read to a boundary.
        if (into_sector == 0) {
            // Whole sectors, up to the one that holds the entry's last byte.
            left = (left + sector_ - 1) / sector_ * sector_;
            handle = file_->unbuffered_;
        } else {
            // An entry that starts inside a sector: its part of that sector comes
            // through the buffered handle, the rest in whole sectors.
            left = std::min<uint64_t>(left, sector_ - into_sector);
        }
    }
    n = static_cast<uint32_t>(std::min<uint64_t>(n, left));
    read_offset_ = at;
    // Not an error for the caller: started_ stays false, so FinishRead returns true with zero
    // bytes.
    if (!archive_ || n == 0 || handle == INVALID_HANDLE_VALUE) return;
    started_ = true;
    if (file_->nt_) {
        request_.StartOverlapped(handle, buffer, n, static_cast<uint32_t>(at));
    } else {
        request_.StartQueued(file_->service_, handle, buffer, n, static_cast<int64_t>(at));
    }
}

bool ArchiveEntryStream::IsReadDone() { return !request_.IsPending(); }

bool ArchiveEntryStream::FinishRead(uint32_t& bytes, bool) {
    bytes = 0;
    if (!started_) return true;
    uint32_t n = 0;
    // Waits before taking the lock, so that other users of the archive are not held up by this
    // read.
    request_.Finish(n, true);
    started_ = false;
    std::lock_guard<std::mutex> guard(file_->lock_);
    if (!archive_) n = 0;
    // Uses the offset saved by StartRead, because Seek may have changed position_ while the read
    // ran.
    ScrambleArchiveBytes(read_buffer_, n, read_offset_, file_->key_);
    bytes = n;
    position_ += n;
    return true;
}

uint32_t ArchiveEntryStream::SectorSize() { return sector_; }

uint32_t ArchiveEntryStream::Tell() { return position_; }

void ArchiveEntryStream::Seek(uint32_t pos) { position_ = std::min(size_, pos); }

uint32_t ArchiveEntryStream::SeekFromEnd(int32_t distance) {
    // Widened to 64 bits so that the sum cannot wrap before it is clamped: with size 100, -30
    // gives 70, -200 gives 0 and 5 gives 100.
    const int64_t to = int64_t{size_} + distance;
    position_ = static_cast<uint32_t>(std::clamp<int64_t>(to, 0, size_));
    return size_;
}

int ArchiveEntryStream::Kind() { return position_ == size_ ? -1 : 1; }

// Goes through the metadata handle in both modes, so it works without Attach and needs no
// alignment. ReadAt has already unscrambled the bytes.
uint32_t ArchiveEntryStream::Read(void* buffer, uint32_t n) {
    if (position_ >= size_ || n == 0) return 0;
    n = std::min(n, size_ - position_);
    std::lock_guard<std::mutex> guard(file_->lock_);
    if (!archive_) return 0;
    const uint32_t done = file_->ReadAt(uint64_t{offset_} + position_, buffer, n);
    position_ += done;
    return done;
}

int ArchiveEntryStream::ReadByte() {
    unsigned char b = 0;
    // The byte is unsigned, so 0xFF comes back as 255 and stays distinct from -1.
    return Read(&b, 1) == 1 ? b : -1;
}
