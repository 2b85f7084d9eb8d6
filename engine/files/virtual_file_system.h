#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/file_system.h"

class IoService;
class ReadAheadBuffer;

// The file system the whole program opens files through: mounted file
// systems under path prefixes. Every path is first made absolute against the
// current drive and folder, cleaned, upper-cased and rewritten by the path
// substitutions; the first mount whose prefix covers it and that succeeds
// serves the operation, with the prefix cut off. Main thread only.
class VirtualFileSystem : public FileSystem {
  public:
    // Uses service, or makes and owns an IoService when it is null. A folder,
    // when given, becomes the current one.
    VirtualFileSystem(const char* current_folder, IoService* service);
    // One file system under the empty prefix (every absolute path reaches it),
    // logging opens to log_name when given; its current folder becomes ours.
    static std::unique_ptr<VirtualFileSystem> VirtualFileSystemWithDisk(
        std::unique_ptr<FileSystem> disk, IoService* service, const char* log_name);
    ~VirtualFileSystem() override;
    VirtualFileSystem(const VirtualFileSystem&) = delete;
    VirtualFileSystem& operator=(const VirtualFileSystem&) = delete;

    // Mounts file_system under prefix (normalised; nothing happens when that
    // comes out empty), after the earlier mounts. Opens are logged to log_name
    // when given. False when nothing was mounted (the file system is dropped).
    bool Mount(const char* prefix, const char* log_name, std::unique_ptr<FileSystem> file_system);
    // The prefix of the last mount holding file_system, or null.
    const char* MountPrefixOf(const FileSystem* file_system) const;

    // Makes path the current folder when it is a folder. True when it changed.
    bool SetCurrentDirectory(const char* path);
    // Drive and folder, such as "C:\DATA\".
    std::string CurrentDirectory() override;
    const std::string& CurrentDrive() const { return drive_; }
    const std::string& CurrentFolder() const { return folder_; }

    // The absolute, cleaned, upper-case form of path (empty when it is not a
    // path at all), before substitutions.
    std::string NormalizePath(const char* path) const;

    // from is replaced by to wherever it occurs in the upper-cased path. The
    // substitutions live until ClearPathSubstitutions (every screen switch).
    void AddPathSubstitution(const char* from, const char* to);
    void ClearPathSubstitutions();

    IoService* GetIoService() const { return service_; }

    std::unique_ptr<Finder> FindFirst(const char* path) override;
    // Also writes the access log of every mount it tries.
    std::unique_ptr<Stream> OpenRead(const char* path, int flags) override;
    std::unique_ptr<Stream> OpenWrite(const char* path, int flags) override;
    int MakeDirectory(const char* path) override;
    int RemoveDirectory(const char* path) override;
    int DeleteFile(const char* path) override;
    void Flush() override;
    bool IsDirectory(const char* path) override;

    // path opened for streaming (read, asynchronous, unbuffered) behind a
    // read-ahead ring that owns the stream; null when it does not open.
    std::unique_ptr<ReadAheadBuffer> OpenPrefetched(const char* path, int size, int extra,
                                                    int margin);
    // Copies source to destination in chunks of chunk_size bytes. The bytes
    // copied, or -1 when either file does not open.
    int64_t Copy(const char* destination, const char* source, int chunk_size);

  private:
    struct MountRecord {
        std::unique_ptr<FileSystem> file_system;
        std::string prefix;
        std::FILE* log = nullptr;
    };

    // The first mount from index first on that covers path, or -1.
    int FindMount(const std::string& path, size_t first) const;
    // Normalised and substituted; empty when the path fails everywhere.
    // The cleaned path with the substitutions applied; with keep_case the
    // caller's spelling survives where no substitution changed the path.
    std::string PrepareForMounts(const char* path, bool keep_case = false) const;
    // The part of path that mount sees.
    static std::string PathInMount(const std::string& path, const MountRecord& mount);

    template <class Result, class Op>
    Result Dispatch(const char* path, Result failure, Op op, bool keep_case = false);

    std::string drive_;
    std::string folder_;
    std::vector<MountRecord> mounts_;
    IoService* service_ = nullptr;
    std::unique_ptr<IoService> owned_service_;
    std::vector<std::pair<std::string, std::string>> substitutions_;
};

// The program's file system; null until the application makes one.
VirtualFileSystem* TheFileSystem();
void SetTheFileSystem(VirtualFileSystem* file_system);
