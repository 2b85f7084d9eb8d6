/*
 * Maps file system calls onto Win32 calls for one disk folder. Opens, deletes and folder changes
 * go through Rooted, while searches and IsDirectory take the path as given. Attach supplies the
 * service that streams later ask this object for when they queue a read, so it has to come before
 * such reads.
 */
#include "engine/files/directory_file_system.h"

#include "engine/files/directory_finder.h"
#include "engine/files/disk_file_stream.h"
#include "platform/files/files.h"

namespace {
void EnsureTrailingBackslash(std::string& path) {
    // An empty path stays empty: a lone "\" would turn relative paths into paths from the drive's
    // root.
    if (!path.empty() && path.back() != '\\') path += '\\';
}
}  // namespace

DirectoryFileSystem::DirectoryFileSystem(const char* root) : root_(root ? root : "") {
    EnsureTrailingBackslash(root_);
}

std::string DirectoryFileSystem::Rooted(const char* path) const {
    return root_ + (path ? path : "");
}

std::unique_ptr<Finder> DirectoryFileSystem::FindFirst(const char* path) {
    // The root is not put in front of a search path.
    std::string pattern = path ? path : "";
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    pattern += "*.*";
    auto finder = std::make_unique<DirectoryFinder>(pattern.c_str());
    if (!finder->IsValid()) return nullptr;
    return finder;
}

int DirectoryFileSystem::MakeDirectory(const char* path) {
    return CreateDirectoryA(Rooted(path).c_str(), nullptr) ? 0 : -1;
}

int DirectoryFileSystem::RemoveDirectory(const char* path) {
    return RemoveDirectoryA(Rooted(path).c_str()) ? 0 : -1;
}

int DirectoryFileSystem::DeleteFile(const char* path) {
    return DeleteFileA(Rooted(path).c_str()) ? 0 : -1;
}

std::string DirectoryFileSystem::CurrentDirectory() {
    // As long as the folder's name needs: it may change between the two calls.
    std::string text;
    for (;;) {
        const DWORD needed = GetCurrentDirectoryA(0, nullptr);
        if (needed == 0) return {};
        text.assign(needed, '\0');
        const DWORD length = GetCurrentDirectoryA(needed, text.data());
        if (length == 0) return {};
        // The first call counts the terminator, the second does not when the text fits: "C:\data"
        // needs 8 and returns 7. A result of 8 or more means the folder's name grew, so the loop
        // asks again.
        if (length < needed) {
            text.resize(length);
            break;
        }
    }
    EnsureTrailingBackslash(text);
    return text;
}

bool DirectoryFileSystem::IsDirectory(const char* path) {
    std::string name = path ? path : "";
    if (!name.empty() && name.back() == '\\') name.pop_back();
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<Stream> DirectoryFileSystem::Open(const char* path, int flags) {
    // The stream keeps a plain pointer to this object, which must outlive it.
    return std::make_unique<DiskFileStream>(this, Rooted(path).c_str(), flags);
}

void DirectoryFileSystem::Attach(IoService* service, const char* mount_prefix) {
    service_ = service;
    // A root once set is kept, so a second Attach changes the service only.
    if (root_.empty() && mount_prefix) {
        root_ = mount_prefix;
        EnsureTrailingBackslash(root_);
    }
}
