/*
 * Routes file operations to mounted file systems and keeps the current drive and folder that
 * relative paths start from. A path is normalised, rewritten by the substitutions, then offered by
 * Dispatch to the covering mounts in the order they were mounted, until one gives something other
 * than the failure value. Mount order is therefore search order. The mounts use one IoService,
 * either handed in or owned here. The program-wide pointer is a plain reference that owns nothing.
 */
#include "engine/files/virtual_file_system.h"

#include <utility>

#include "engine/config/strings.h"
#include "engine/files/io_service.h"
#include "engine/files/normalize_path.h"
#include "engine/files/read_ahead_buffer.h"
#include "platform/files/files.h"

namespace {

VirtualFileSystem* the_file_system = nullptr;

// Mode "w" empties a log left by an earlier run. A null or empty name gives a null handle, which
// the users of MountRecord::log test before writing or closing.
std::FILE* OpenLog(const char* log_name) {
    if (!log_name || !*log_name) return nullptr;
    return std::fopen(log_name, "w");
}

}  // namespace

VirtualFileSystem* TheFileSystem() { return the_file_system; }
// Takes no ownership: the caller keeps the object alive. Its destructor clears the pointer if it
// still refers to that object.
void SetTheFileSystem(VirtualFileSystem* file_system) { the_file_system = file_system; }

VirtualFileSystem::VirtualFileSystem(const char* current_folder, IoService* service)
    : service_(service) {
    // service_ is the pointer used everywhere; owned_service_ only holds the lifetime when the
    // caller brought no service.
    if (!service_) {
        owned_service_ = std::make_unique<IoService>();
        service_ = owned_service_.get();
    }
    // Nothing is mounted yet, so this goes through the disk check in SetCurrentDirectory. A folder
    // that fails it leaves drive and folder empty.
    if (current_folder && *current_folder) SetCurrentDirectory(current_folder);
}

std::unique_ptr<VirtualFileSystem> VirtualFileSystem::VirtualFileSystemWithDisk(
    std::unique_ptr<FileSystem> disk, IoService* service, const char* log_name) {
    // No folder is passed here because the current one comes from the disk itself, once it is
    // mounted and attached.
    auto vfs = std::make_unique<VirtualFileSystem>(nullptr, service);
    // Taken before the move below empties disk; the object itself stays at the same address.
    FileSystem* fs = disk.get();
    vfs->mounts_.push_back(MountRecord{std::move(disk), std::string(), OpenLog(log_name)});
    fs->Attach(vfs->service_, "");
    const std::string current = fs->CurrentDirectory();
    if (!current.empty()) vfs->SetCurrentDirectory(current.c_str());
    return vfs;
}

VirtualFileSystem::~VirtualFileSystem() {
    // Unmounts from last to first, and before the members are destroyed. Left to member order,
    // owned_service_ would go before mounts_, since it is declared later, and the file systems
    // would outlive the service they were attached to.
    while (!mounts_.empty()) {
        MountRecord& m = mounts_.back();
        m.file_system.reset();
        if (m.log) std::fclose(m.log);
        mounts_.pop_back();
    }
    if (the_file_system == this) the_file_system = nullptr;
}

bool VirtualFileSystem::Mount(const char* prefix, const char* log_name,
                              std::unique_ptr<FileSystem> file_system) {
    if (!file_system) return false;
    std::string p = NormalizePath(prefix);
    if (p.empty()) return false;
    // Prefixes are kept without a closing separator, because FindMount looks for the separator in
    // the path just after the prefix. "C:\DATA\" is stored as "C:\DATA".
    if (p.back() == '\\') p.pop_back();
    FileSystem* fs = file_system.get();
    mounts_.push_back(MountRecord{std::move(file_system), p, OpenLog(log_name)});
    fs->Attach(service_, mounts_.back().prefix.c_str());
    return true;
}

// The result points into the mount record, so copy it if it must outlast a later Mount, which can
// move the records.
const char* VirtualFileSystem::MountPrefixOf(const FileSystem* file_system) const {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
        if (it->file_system.get() == file_system) return it->prefix.c_str();
    }
    return nullptr;
}

// False means either that path is no folder or that it is already the current one, so it can't be
// read as an error alone.
bool VirtualFileSystem::SetCurrentDirectory(const char* path) {
    if (!path || !*path) return false;
    // Before anything is mounted the folder can only be checked on the disk;
    // the archive set-up needs its current folder before it mounts at ".".
    bool is_folder = false;
    if (mounts_.empty()) {
        const std::string full = NormalizePath(path);
        const DWORD attributes =
            full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(full.c_str());
        is_folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    } else {
        is_folder = IsDirectory(path);
    }
    if (!is_folder) return false;

    // Resolved against the old folder, which must stay unchanged until both parts are ready.
    // Substitutions affect the mount check above but not the stored text. "C:\DATA" becomes
    // "C:\DATA\" and splits into drive "C:" and folder "\DATA\", so that joining the two gives the
    // full path again.
    std::string full = NormalizePath(path);
    if (full.empty()) return false;
    if (full.back() != '\\') full.push_back('\\');
    const size_t colon = full.find(':');
    std::string drive = colon == std::string::npos ? std::string() : full.substr(0, colon + 1);
    std::string folder = colon == std::string::npos ? full : full.substr(colon + 1);
    if (drive == drive_ && folder == folder_) return false;
    drive_ = std::move(drive);
    folder_ = std::move(folder);
    return true;
}

std::string VirtualFileSystem::CurrentDirectory() { return drive_ + folder_; }

std::string VirtualFileSystem::NormalizePath(const char* path) const {
    return ::NormalizePath(path ? path : "", drive_, folder_);
}

void VirtualFileSystem::AddPathSubstitution(const char* from, const char* to) {
    substitutions_.emplace_back(from ? from : "", to ? to : "");
}

void VirtualFileSystem::ClearPathSubstitutions() { substitutions_.clear(); }

// Dispatch calls this again with the last index plus one to go on to the next covering mount. An
// empty prefix covers any path.
int VirtualFileSystem::FindMount(const std::string& path, size_t first) const {
    for (size_t i = first; i < mounts_.size(); ++i) {
        const std::string& prefix = mounts_[i].prefix;
        if (prefix.empty()) return static_cast<int>(i);
        // The prefix must end at a separator: C:\DATA does not cover C:\DATABASE.
        if (path.compare(0, prefix.size(), prefix) == 0 &&
            (path.size() == prefix.size() || path[prefix.size()] == '\\')) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string VirtualFileSystem::PrepareForMounts(const char* path, bool keep_case) const {
    std::string p = NormalizePath(path);
    if (p.empty()) return p;
    if (!substitutions_.empty()) {
        String s(p);
        // Substitutions run in the order they were added, each on the result of the one before:
        // with A to B and then B to C, an A ends up as C.
        for (const auto& [from, to] : substitutions_) s.ReplaceAll(from.c_str(), to.c_str());
        // A rewritten path is returned in its upper-case form even when keep_case is set, since
        // the caller's spelling no longer corresponds to it.
        if (s.Str() != p) return s.Str();
    }
    // Upper-casing keeps every byte in place, so mount prefixes match either form.
    return keep_case ? ::NormalizePathKeepingCase(path ? path : "", drive_, folder_) : p;
}

// Expects a path that FindMount matched to this mount. "C:\DATA\SUB\" under "C:\DATA" gives "SUB",
// and the mount's own root gives an empty string. Under the empty prefix the drive stays:
// "C:\DATA\" gives "C:\DATA".
std::string VirtualFileSystem::PathInMount(const std::string& path, const MountRecord& mount) {
    std::string rest = path.substr(mount.prefix.size());
    if (!mount.prefix.empty() && !rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    if (!rest.empty() && rest.back() == '\\') rest.pop_back();
    return rest;
}

template <class Result, class Op>
Result VirtualFileSystem::Dispatch(const char* path, Result failure, Op op, bool keep_case) {
    const std::string p = PrepareForMounts(path);
    if (p.empty()) return failure;
    // Mounts are always chosen by the upper-case form p; only the text handed to the mount may
    // keep the caller's case.
    const std::string spelled = keep_case ? PrepareForMounts(path, true) : p;
    for (int i = FindMount(p, 0); i >= 0; i = FindMount(p, static_cast<size_t>(i) + 1)) {
        MountRecord& mount = mounts_[static_cast<size_t>(i)];
        Result r = op(mount, PathInMount(spelled, mount));
        if (r != failure) return r;
    }
    return failure;
}

// The listing comes from the first mount that returns a finder; results of several mounts are not
// merged.
std::unique_ptr<Finder> VirtualFileSystem::FindFirst(const char* path) {
    return Dispatch(path, std::unique_ptr<Finder>(), [](MountRecord& m, const std::string& p) {
        return m.file_system->FindFirst(p.c_str());
    });
}

std::unique_ptr<Stream> VirtualFileSystem::OpenRead(const char* path, int flags) {
    return Dispatch(path, std::unique_ptr<Stream>(), [flags](MountRecord& m, const std::string& p) {
        std::unique_ptr<Stream> stream = m.file_system->OpenRead(p.c_str(), flags);
        if (m.log) {
            // A successful open writes the name twice, a failed one writes it once in parentheses.
            // One call can leave lines in several logs, as the search moves on after a failure.
            if (stream) {
                std::fprintf(m.log, "%s\n", p.c_str());
                std::fprintf(m.log, "%s\n", p.c_str());
            } else {
                std::fprintf(m.log, "(%s)\n", p.c_str());
            }
            // Read while the program runs, and kept when it is killed.
            std::fflush(m.log);
        }
        return stream;
    });
}

std::unique_ptr<Stream> VirtualFileSystem::OpenWrite(const char* path, int flags) {
    return Dispatch(
        path, std::unique_ptr<Stream>(),
        [flags](MountRecord& m, const std::string& p) {
            return m.file_system->OpenWrite(p.c_str(), flags);
        },
        true);
}

int VirtualFileSystem::MakeDirectory(const char* path) {
    return Dispatch(
        path, -1,
        [](MountRecord& m, const std::string& p) { return m.file_system->MakeDirectory(p.c_str()); },
        true);
}

int VirtualFileSystem::RemoveDirectory(const char* path) {
    return Dispatch(path, -1, [](MountRecord& m, const std::string& p) {
        return m.file_system->RemoveDirectory(p.c_str());
    });
}

// Stops at the first mount that reports anything but -1, so a file of the same name in a later
// mount stays.
int VirtualFileSystem::DeleteFile(const char* path) {
    return Dispatch(path, -1, [](MountRecord& m, const std::string& p) {
        return m.file_system->DeleteFile(p.c_str());
    });
}

void VirtualFileSystem::Flush() {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) it->file_system->Flush();
}

bool VirtualFileSystem::IsDirectory(const char* path) {
    return Dispatch(path, false, [](MountRecord& m, const std::string& p) {
        return m.file_system->IsDirectory(p.c_str());
    });
}

std::unique_ptr<ReadAheadBuffer> VirtualFileSystem::OpenPrefetched(const char* path, int size,
                                                                   int extra, int margin) {
    std::unique_ptr<Stream> stream = OpenRead(path, kOpenStreamed);
    if (!stream) return nullptr;
    return std::make_unique<ReadAheadBuffer>(std::move(stream), size, extra, margin);
}

int64_t VirtualFileSystem::Copy(const char* destination, const char* source, int chunk_size) {
    // Checked before the cast to size_t below, which would turn a negative size into a huge
    // allocation.
    if (chunk_size <= 0) return -1;
    // The source is opened first, so a missing source returns before the destination is opened for
    // writing.
    std::unique_ptr<Stream> in = OpenRead(source, kOpenRead);
    if (!in) return -1;
    std::unique_ptr<Stream> out = OpenWrite(destination, kOpenWrite);
    if (!out) return -1;
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk_size));
    int64_t total = 0;
    for (;;) {
        const uint32_t n = in->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (n == 0) break;
        // Counts what Write reports. With full reads, 10000 bytes in chunks of 4096 go as 4096,
        // 4096 and 1808, and the next read of 0 ends the loop.
        total += out->Write(buffer.data(), n);
    }
    return total;
}
