#pragma once
// A directory tree stored inside one archive file (see archive_format.h),
// mounted read-only in the virtual file system. Paths arrive upper-cased,
// relative to the archive's root, "\"-separated.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/archive_format.h"
#include "engine/files/file_system.h"

class ArchiveFile;
class ArchiveFileSystem;

// One opened folder of the archive: its slot table (in memory unless it is
// large) and its name pool.
class ArchiveDirectory {
  public:
    // Upper case, without leading or trailing "\"; empty for the root.
    const std::string& Path() const { return path_; }
    uint32_t SlotCount() const { return slot_count_; }
    uint32_t EntriesInUse() const { return entries_; }
    uint32_t RecordOffset() const { return record_; }

    // The pool name of a slot; null when the slot's name lies outside the pool.
    const char* NameAt(uint32_t name_offset) const;

  private:
    friend class ArchiveFileSystem;

    std::string path_;
    uint32_t entries_ = 0;
    uint32_t record_ = 0;
    uint32_t slot_count_ = 0;
    std::vector<ArchiveSlot> slots_;  // empty for large tables, read slot by slot
    uint32_t pool_capacity_ = 0;
    std::vector<char> pool_;  // the used bytes
    int pins_ = 0;            // finders and entry streams using it
};

class ArchiveFileSystem : public FileSystem {
  public:
    ~ArchiveFileSystem() override;
    ArchiveFileSystem(const ArchiveFileSystem&) = delete;
    ArchiveFileSystem& operator=(const ArchiveFileSystem&) = delete;

    // A finder over the folder at path on its first entry; null when the
    // folder is missing or empty.
    std::unique_ptr<Finder> FindFirst(const char* path) override;
    // The archive is read-only: write opens, folder changes and deletes fail.
    int MakeDirectory(const char* path) override;
    int RemoveDirectory(const char* path) override;
    int DeleteFile(const char* path) override;
    // Drops every folder that nothing uses from the cache.
    void Flush() override;
    bool IsDirectory(const char* path) override;
    // An entry stream on the file at path: buffered, or with 0x20 unbuffered
    // (sector-aligned asynchronous reads). Null for a write open, a missing
    // entry, a folder, or an entry whose data lie outside the file.
    std::unique_ptr<Stream> Open(const char* path, int flags) override;
    // Opens the two data handles for asynchronous reads.
    void Attach(IoService* service, const char* mount_prefix) override;

    // The folder at path (the root for the empty path), or null.
    const ArchiveDirectory* FindDirectory(std::string_view path);
    // Folders kept besides the root, most recently used first.
    std::vector<std::string> CachedDirectories() const;
    uint32_t SectorSize() const;

  private:
    friend std::unique_ptr<ArchiveFileSystem> OpenArchive(const char* path, int cache_capacity,
                                                          uint32_t key);
    friend class ArchiveFinder;
    friend class ArchiveEntryStream;

    ArchiveFileSystem(std::shared_ptr<ArchiveFile> file, int cache_capacity);

    // All of these run with the archive's lock held.
    ArchiveDirectory* FindDirectoryLocked(std::string_view path);
    std::unique_ptr<ArchiveDirectory> ReadDirectory(uint32_t record, std::string path);
    bool ReadSlot(const ArchiveDirectory& dir, uint32_t index, ArchiveSlot& slot);
    // The slot holding name; false when it is not found.
    bool Lookup(const ArchiveDirectory& dir, std::string_view name, ArchiveSlot& slot);
    void AddToCache(std::unique_ptr<ArchiveDirectory> dir);
    void Unpin(ArchiveDirectory* dir);

    std::shared_ptr<ArchiveFile> file_;
    std::unique_ptr<ArchiveDirectory> root_;
    size_t cache_capacity_;
    std::list<std::unique_ptr<ArchiveDirectory>> cache_;  // most recently used first
};

// Opens an archive file for mounting; null when the file does not open or
// its root folder cannot be read. key unscrambles (0: a plain archive).
std::unique_ptr<ArchiveFileSystem> OpenArchive(const char* path, int cache_capacity, uint32_t key);
