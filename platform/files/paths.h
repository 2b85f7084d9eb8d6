#pragma once
// Windows paths on the Linux file system. The virtual drive C: is the Linux
// root; every component is looked up without regard to case (Windows-1250
// folding) through a cache of directory listings. Names are converted between
// Windows-1250 and UTF-8 here and nowhere else.

#include <cstdint>
#include <string>
#include <string_view>

// The absolute form of a Windows path, as GetFullPathNameA gives it: drive
// letter in upper case, backslashes, "." and ".." steps removed (never above
// the root). A trailing backslash is kept. Empty for an empty or UNC path.
std::string FullWindowsPath(std::string_view path);

// The Windows form of an absolute Linux path: "/home/u" gives "C:\home\u".
std::string WindowsPathOfLinux(std::string_view linux_path);

// The current directory in Windows form, without a trailing backslash except
// at the root ("C:\").
std::string CurrentWindowsDirectory();

enum class PathUse {
    kExisting,   // every component must exist
    kMayCreate,  // the last component may be missing; it then keeps the caller's spelling
};

struct ResolvedPath {
    std::string linux_path;  // UTF-8, absolute
    bool exists = false;     // the last component was found on disk
    int kind = 0;            // of an existing one: 1 folder, 2 other, 0 not known
    uint32_t error = 0;      // ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when resolving failed
};

// Maps a Windows path to a Linux path. Returns false (with error set) when a
// component is missing, or the drive is not C:.
bool ResolvePath(std::string_view windows_path, PathUse use, ResolvedPath& out);

// The program changed the entries of this Linux folder.
void ForgetDirectoryListing(std::string_view linux_dir);
// Drops the listings of every folder on the way to linux_path (after a
// system call found the cached names stale).
void ForgetListingsAlong(std::string_view linux_path);
void ForgetAllDirectoryListings();

// The Linux folder that holds linux_path ("/a/b" gives "/a", "/a" gives "/").
std::string LinuxParentOf(std::string_view linux_path);
