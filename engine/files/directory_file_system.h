#pragma once

#include <memory>
#include <string>

#include "engine/files/file_system.h"

// A folder of the disk as a file system. Paths given to it are put behind
// its root folder (for opens, deletes and folder changes).
class DirectoryFileSystem : public FileSystem {
  public:
    // root may be null or empty; it gets a trailing "\".
    explicit DirectoryFileSystem(const char* root);

    // A finder on path joined with "*.*"; null when nothing is found.
    std::unique_ptr<Finder> FindFirst(const char* path) override;
    int MakeDirectory(const char* path) override;
    int RemoveDirectory(const char* path) override;
    int DeleteFile(const char* path) override;
    // The current folder with a trailing "\".
    std::string CurrentDirectory() override;
    bool IsDirectory(const char* path) override;
    // A new DiskFileStream on root + path (of Kind -2 when it did not open).
    std::unique_ptr<Stream> Open(const char* path, int flags) override;
    // Takes the service; without a root of its own it takes the prefix.
    void Attach(IoService* service, const char* mount_prefix) override;

    IoService* Service() const { return service_; }
    const std::string& Root() const { return root_; }

  private:
    std::string Rooted(const char* path) const;

    IoService* service_ = nullptr;
    std::string root_;
};
