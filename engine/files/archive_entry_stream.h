#pragma once
// What an archive shares with the streams and finders it hands out: the
// archive file and its handles, behind one lock. Deleting the archive closes
// the file and detaches them; they then read nothing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/files/archive_file_system.h"
#include "engine/files/finder.h"
#include "engine/files/read_request.h"
#include "engine/files/stream.h"
#include "platform/files/files.h"

class ArchiveEntryStream;
class ArchiveFinder;

class ArchiveFile {
  public:
    // Up to n bytes at offset through the metadata handle, unscrambled; the
    // bytes read. Lock held.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t n);
    // Exactly n bytes inside the file, or false.
    bool ReadExact(uint64_t offset, void* buffer, uint32_t n);
    // Detaches streams and finders and closes the handles. Lock held.
    void Close();
    void Forget(ArchiveEntryStream* stream);
    void Forget(ArchiveFinder* finder);

  private:
    friend class ArchiveFileSystem;
    friend class ArchiveEntryStream;
    friend class ArchiveFinder;
    friend std::unique_ptr<ArchiveFileSystem> OpenArchive(const char* path, int cache_capacity,
                                                          uint32_t key);

    mutable std::mutex lock_;
    bool open_ = true;
    std::string name_;
    HANDLE meta_ = INVALID_HANDLE_VALUE;
    HANDLE buffered_ = INVALID_HANDLE_VALUE;
    HANDLE unbuffered_ = INVALID_HANDLE_VALUE;
    bool nt_ = true;
    uint32_t sector_ = 512;
    uint64_t size_ = 0;
    uint32_t key_ = 0;
    IoService* service_ = nullptr;
    // A seek is issued only when the position or the direction changes.
    uint64_t position_ = ~uint64_t{0};
    bool reading_ = false;
    std::vector<ArchiveEntryStream*> streams_;
    std::vector<ArchiveFinder*> finders_;
};

// One file inside the archive. A buffered stream reads anywhere; an
// unbuffered one reads whole sectors of the archive file, except for the
// part of the first sector that belongs to an entry starting inside it.
// Positions are counted from the entry's first byte and never go before it.
class ArchiveEntryStream : public Stream {
  public:
    ~ArchiveEntryStream() override;
    ArchiveEntryStream(const ArchiveEntryStream&) = delete;
    ArchiveEntryStream& operator=(const ArchiveEntryStream&) = delete;

    uint32_t GetSize() override;
    uint32_t AlignToSector(uint32_t pos) override;
    // Reads are cut at the entry's end (at the end of its last sector when
    // unbuffered), and at the first sector boundary when they start inside one.
    void StartRead(void* buffer, uint32_t n) override;
    bool IsReadDone() override;
    // Always waits for the read.
    bool FinishRead(uint32_t& bytes, bool wait) override;
    uint32_t SectorSize() override;
    uint32_t Tell() override;
    void Seek(uint32_t pos) override;
    // Returns the size.
    uint32_t SeekFromEnd(int32_t distance) override;
    // -1 at the end of the entry, else 1.
    int Kind() override;
    uint32_t Read(void* buffer, uint32_t n) override;
    int ReadByte() override;

  private:
    friend class ArchiveFileSystem;
    friend class ArchiveFile;

    ArchiveEntryStream(std::shared_ptr<ArchiveFile> file, ArchiveFileSystem* archive,
                       ArchiveDirectory* dir, uint32_t offset, uint32_t size, bool unbuffered);
    void Detach();

    std::shared_ptr<ArchiveFile> file_;
    ArchiveFileSystem* archive_;  // null once the archive is gone
    ArchiveDirectory* dir_;       // pinned while the stream lives
    bool unbuffered_;
    uint32_t offset_;
    uint32_t size_;
    uint32_t sector_;
    uint32_t position_ = 0;
    ReadRequest request_;
    bool started_ = false;  // a read was started and not yet finished
    void* read_buffer_ = nullptr;
    uint64_t read_offset_ = 0;
};

// Walks the used slots of one folder in slot order, files and folders alike.
class ArchiveFinder : public Finder {
  public:
    ~ArchiveFinder() override;
    ArchiveFinder(const ArchiveFinder&) = delete;
    ArchiveFinder& operator=(const ArchiveFinder&) = delete;

    const char* Name() override;
    // 0x10 for folders, 0x80 for files.
    uint32_t Attributes() override;
    uint32_t Size() override;
    bool IsValid() override;
    bool Next() override;

  private:
    friend class ArchiveFileSystem;
    friend class ArchiveFile;

    ArchiveFinder(std::shared_ptr<ArchiveFile> file, ArchiveFileSystem* archive,
                  ArchiveDirectory* dir);
    // Moves to the first used slot at or after from. Lock held.
    bool SeekInUse(uint32_t from);
    void Detach();

    std::shared_ptr<ArchiveFile> file_;
    ArchiveFileSystem* archive_;
    ArchiveDirectory* dir_;  // pinned while the finder lives
    int64_t index_ = -1;
    ArchiveSlot slot_;
    std::string name_;
};
