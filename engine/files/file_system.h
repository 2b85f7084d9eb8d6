#pragma once

#include <memory>
#include <string>

#include "engine/files/finder.h"
#include "engine/files/stream.h"

class IoService;

// Open flags (bits).
enum FileOpenFlags : int {
    kOpenRead = 0x4,
    kOpenWrite = 0x8,
    kOpenAsync = 0x10,       // overlapped reads on NT
    kOpenUnbuffered = 0x20,  // sector-aligned reads straight from the disk
    kOpenTruncate = 0x40,    // with write: an existing file starts empty
    kOpenStreamed = kOpenRead | kOpenAsync | kOpenUnbuffered,
};

// Every file access of the program goes through a FileSystem. Paths are
// Windows-style texts in the program's code page. A file system is owned by
// whoever created it.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // A finder on the first entry of the folder at path, or null.
    virtual std::unique_ptr<Finder> FindFirst(const char* path);
    // Open (path, flags | read); the stream is kept only when it is a file.
    virtual std::unique_ptr<Stream> OpenRead(const char* path, int flags);
    // Open (path, flags | write); the stream is kept only when it is a file.
    virtual std::unique_ptr<Stream> OpenWrite(const char* path, int flags);
    // 0, or -1 on failure.
    virtual int MakeDirectory(const char* path);
    virtual int RemoveDirectory(const char* path);
    virtual int DeleteFile(const char* path);
    // Text of the current folder, or empty when the file system has none.
    virtual std::string CurrentDirectory();
    virtual void Flush() {}
    // True when OpenRead (path, read) gives a stream.
    virtual bool Exists(const char* path);
    virtual bool IsDirectory(const char* path);

    // Mountable file systems (disk folders, archives) provide these two.
    // A new stream of whatever kind, unchecked; null when none can be made.
    virtual std::unique_ptr<Stream> Open(const char* path, int flags);
    // Called by the virtual file system when it mounts this one, with its
    // IoService and the prefix under which this file system is mounted.
    virtual void Attach(IoService* service, const char* mount_prefix);

  protected:
    // Open with the given flags, keeping the stream only when its Kind is 1.
    std::unique_ptr<Stream> OpenFile(const char* path, int flags);
};
