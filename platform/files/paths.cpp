/*
 * Turns Windows paths in Windows-1250 into Linux paths, matching names without regard to case, and
 * turns Linux paths back into Windows ones. A path is first made full by FullWindowsPath;
 * ResolvePath then walks it from the root, one component at a time, through a process-wide tree of
 * cached folder listings. One mutex guards that tree and is held for the whole walk. A name found
 * in a loaded listing costs no disk access, while a miss checks whether the folder has changed and
 * may read it again. The Forget functions mark listings so that the next lookup reads them afresh.
 */
#include "platform/files/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/crt/codepage.h"

namespace {

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;

// Folders whose listing was read less than this long after their last change
// may have changed again within the same timestamp tick; a miss in them always
// reads the folder again.
constexpr int64_t kRacyNs = 2'000'000'000;

// One 64-bit number lets times be compared and subtracted directly; widening tv_sec first keeps
// the multiplication in 64 bits.
int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

struct DirNode;

// A pointer to an entry holds only until its folder is loaded again, because Load rebuilds the
// entries. The child node lives on the heap and is handed over to the new entry, so its address
// outlasts a reload.
struct DirEntry {
    std::string name;  // on-disk spelling, UTF-8
    std::string text;  // the same in Windows-1250
    int kind = 0;      // 1 folder, 2 other, 0 not known
    std::unique_ptr<DirNode> child;
};

struct DirNode {
    std::string path;  // Linux path with a trailing '/'
    // When false, entries may still hold the previous listing: Lookup reads the folder again
    // before using it, while FindCached still walks through it.
    bool loaded = false;
    bool racy = false;
    // Compared together with inode and device, so that a different folder put at the same path is
    // noticed even when its time is equal.
    int64_t mtime = 0;
    ino_t inode = 0;
    dev_t device = 0;
    // Folded Windows-1250 name -> entries (several when names differ only in case).
    std::unordered_map<std::string, std::vector<DirEntry>> entries;
};

class ListingCache {
  public:
    ListingCache() { root_.path = "/"; }

    // Hold this around every other call: lookups share the scratch key, and the pointers they
    // return lead into the tree.
    std::mutex& Lock() { return lock_; }

    // The node of a folder, making empty nodes along the way as needed; null
    // when a step cannot be found.
    DirNode* Root() { return &root_; }

    // Finds one Windows-1250 component in a folder, or returns null. A hit is returned without
    // asking the disk; on a miss the folder is read again if it may have changed, then searched
    // once more. That second read invalidates entry pointers taken earlier from the same folder.
    DirEntry* Lookup(DirNode& dir, std::string_view component) {
        key_.assign(component);
        for (char& c : key_) c = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(c)));
        const std::string& key = key_;
        if (!dir.loaded) Load(dir);
        if (DirEntry* e = Find(dir, key, component)) return e;
        if (MayHaveChanged(dir)) {
            Load(dir);
            return Find(dir, key, component);
        }
        return nullptr;
    }

    // Creates the node unloaded, so the folder is not read until something is looked up in it.
    DirNode* ChildNode(DirNode& parent, DirEntry& entry) {
        if (!entry.child) {
            entry.child = std::make_unique<DirNode>();
            entry.child->path = parent.path + entry.name + "/";
        }
        return entry.child.get();
    }

    // The cached node of a Linux folder, or null when it is not cached.
    DirNode* FindCached(std::string_view linux_dir) {
        DirNode* node = &root_;
        size_t i = 0;
        while (i < linux_dir.size()) {
            while (i < linux_dir.size() && linux_dir[i] == '/') ++i;
            if (i >= linux_dir.size()) break;
            size_t j = linux_dir.find('/', i);
            if (j == std::string_view::npos) j = linux_dir.size();
            const std::string_view name = linux_dir.substr(i, j - i);
            i = j;
            DirNode* next = nullptr;
            // Listings are keyed by the folded Windows-1250 name, so the Linux name is converted
            // the same way to find the bucket; the exact on-disk name then picks the entry within
            // it.
            const std::string text = Utf8ToCp1250(name, '?');
            auto it = node->entries.find(UpperCp1250(text));
            if (it == node->entries.end()) return nullptr;
            for (DirEntry& e : it->second)
                if (e.name == name) next = e.child.get();
            if (!next) return nullptr;
            node = next;
        }
        return node;
    }

    void Forget(std::string_view linux_dir) {
        if (DirNode* node = FindCached(linux_dir)) node->loaded = false;
    }

    // Marks the root and each cached folder down the path. For "/a/b/c" that is "/", "/a", "/a/b"
    // and "/a/b/c", stopping at the first one without a node. Marking leaves the entries in place,
    // which is what lets the next, longer prefix still be found.
    void ForgetAlong(std::string_view linux_path) {
        DirNode* node = &root_;
        node->loaded = false;
        size_t i = 0;
        while (node && i < linux_path.size()) {
            while (i < linux_path.size() && linux_path[i] == '/') ++i;
            size_t j = linux_path.find('/', i);
            if (j == std::string_view::npos) j = linux_path.size();
            node = FindCached(linux_path.substr(0, j));
            if (node) node->loaded = false;
            i = j;
        }
    }

    void ForgetAll() { ForgetTree(root_); }

  private:
    static DirEntry* Find(DirNode& dir, const std::string& key, std::string_view component) {
        auto it = dir.entries.find(key);
        if (it == dir.entries.end()) return nullptr;
        // The exact spelling wins. Otherwise the first entry is taken, and as Load sorts by
        // on-disk name, the choice among "README" and "Readme" does not depend on the order the
        // disk returns them.
        for (DirEntry& e : it->second)
            if (e.text == component) return &e;
        return &it->second.front();
    }

    static bool MayHaveChanged(const DirNode& dir) {
        if (dir.racy) return true;
        struct stat st;
        // A folder that cannot be examined counts as changed, so the reload empties its listing.
        if (stat(dir.path.c_str(), &st) != 0) return true;
        return Ns(st.st_mtim) != dir.mtime || st.st_ino != dir.inode || st.st_dev != dir.device;
    }

    static void Load(DirNode& dir) {
        std::unordered_map<std::string, std::vector<DirEntry>> old;
        old.swap(dir.entries);
        dir.loaded = true;
        struct stat st;
        // The time is taken before the names are read. A change made during the reading then
        // leaves a newer time on disk than the one stored, and a later miss notices it.
        if (stat(dir.path.c_str(), &st) != 0) {
            // The listing stays empty but marked racy, so each later miss tries the folder again
            // and finds it once it appears.
            dir.racy = true;
            return;
        }
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        dir.mtime = Ns(st.st_mtim);
        dir.inode = st.st_ino;
        dir.device = st.st_dev;
        // A folder changed at 10.0 s and read at 11.5 s is racy, as 1.5 s is under the limit; read
        // at 13 s it is not, and later misses cost just one stat. A change time in the future
        // gives a negative difference and also counts as racy.
        dir.racy = Ns(now) - dir.mtime < kRacyNs;
        DIR* d = opendir(dir.path.c_str());
        if (!d) return;
        while (dirent* de = readdir(d)) {
            const std::string_view name = de->d_name;
            if (name == "." || name == "..") continue;
            DirEntry entry;
            entry.name = name;
            // Links stay at 0, since the directory record does not tell what they point to.
            if (de->d_type == DT_DIR)
                entry.kind = 1;
            else if (de->d_type != DT_UNKNOWN && de->d_type != DT_LNK)
                entry.kind = 2;
            entry.text = Utf8ToCp1250(name, '?');
            dir.entries[UpperCp1250(entry.text)].push_back(std::move(entry));
        }
        closedir(d);
        // Keep the nodes of sub-folders that are still there.
        for (auto& [key, list] : old) {
            // Without this step a reload would throw away the cached listings of the whole
            // subtree.
            auto it = dir.entries.find(key);
            if (it == dir.entries.end()) continue;
            for (DirEntry& was : list) {
                if (!was.child) continue;
                for (DirEntry& now_entry : it->second)
                    if (now_entry.name == was.name) now_entry.child = std::move(was.child);
            }
        }
        for (auto& [key, list] : dir.entries)
            std::sort(list.begin(), list.end(),
                      [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    }

    static void ForgetTree(DirNode& node) {
        node.loaded = false;
        for (auto& [key, list] : node.entries)
            for (DirEntry& e : list)
                if (e.child) ForgetTree(*e.child);
    }

    std::mutex lock_;
    DirNode root_;
    std::string key_;  // scratch for the folded name being looked up
};

ListingCache& Cache() {
    static ListingCache cache;
    return cache;
}

bool IsDriveSpec(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::string WindowsPathOfLinux(std::string_view linux_path) {
    std::string out = "C:";
    std::string_view rest = linux_path;
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    out += '\\';
    std::string text = Utf8ToCp1250(rest, '?');
    for (char& c : text)
        if (c == '/') c = '\\';
    while (!text.empty() && text.back() == '\\') text.pop_back();
    out += text;
    return out;
}

std::string CurrentWindowsDirectory() {
    std::string buf(256, '\0');
    // The buffer doubles while the path does not fit; any other failure falls back to the drive's
    // root.
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "C:\\";
        buf.resize(buf.size() * 2);
    }
    // c_str() ends the text at the terminator and leaves out the buffer's unused tail.
    return WindowsPathOfLinux(buf.c_str());
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Appends the components of text to out ("X:" and components so far),
// dropping "." steps and climbing for "..", never above the root.
void AppendComponents(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(text[i])) ++i;
        size_t j = i;
        while (j < text.size() && !IsSeparator(text[j])) ++j;
        const std::string_view part = text.substr(i, j - i);
        if (part == "..") {
            // From "C:\a" the last backslash is at index 2, so the cut leaves "C:"; a further ".."
            // finds no backslash and changes nothing.
            const size_t slash = out.rfind('\\');
            if (slash != std::string::npos && slash >= 2) out.resize(slash);
        } else if (!part.empty() && part != ".") {
            out += '\\';
            out += part;
        }
        i = j;
    }
}

}  // namespace

// Returns an empty string for an empty path or one starting with two separators. Otherwise the
// result is an upper-case drive letter, a colon and a backslash at least, which ResolvePath relies
// on when it skips three characters. With the current folder "C:\games", both "x" and "c:x" give
// "C:\games\x", "\x" gives "C:\x" and "D:x" gives "D:\x".
std::string FullWindowsPath(std::string_view path) {
    if (path.empty()) return {};
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return {};

    std::string out;
    out.reserve(path.size() + 8);
    if (IsDriveSpec(path)) {
        const char drive = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(path[0])));
        const std::string_view rest = path.substr(2);
        if (rest.empty() || !IsSeparator(rest[0])) {
            // Drive-relative: from the current folder when it is on that drive
            // (C:), else from the drive's root.
            const std::string cwd = CurrentWindowsDirectory();
            out.assign(1, drive);
            out += ':';
            if (cwd[0] == drive) AppendComponents(out, std::string_view(cwd).substr(2));
        } else {
            out.assign(1, drive);
            out += ':';
        }
        AppendComponents(out, rest);
    } else {
        const std::string cwd = CurrentWindowsDirectory();
        out = cwd.substr(0, 2);
        if (!IsSeparator(path[0])) AppendComponents(out, std::string_view(cwd).substr(2));
        AppendComponents(out, path);
    }
    // The root, and a path given with a trailing separator, end in one.
    if (out.size() == 2 || IsSeparator(path.back())) out += '\\';
    return out;
}

// On success linux_path has the on-disk spelling of the names found. With kMayCreate a missing
// last component also succeeds, with exists left unset and that name spelled as the caller gave
// it.
bool ResolvePath(std::string_view windows_path, PathUse use, ResolvedPath& out) {
    out = ResolvedPath{};
    const std::string full = FullWindowsPath(windows_path);
    if (full.empty() || full[0] != 'C') {
        out.error = kPathNotFound;
        return false;
    }
    ListingCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.Lock());
    DirNode* dir = cache.Root();
    std::string linux_path = "/";
    linux_path.reserve(full.size() + 16);
    int kind = 1;  // the root
    const std::string_view rest = std::string_view(full).substr(3);
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = rest.find('\\', i);
        if (j == std::string_view::npos) j = rest.size();
        const std::string_view part = rest.substr(i, j - i);
        i = j + 1;
        if (part.empty()) continue;
        // A trailing separator does not hide the last component: for "dir\" the next index is 4,
        // the length, so "dir" counts as last.
        const bool last = i >= rest.size();
        DirEntry* entry = cache.Lookup(*dir, part);
        if (!entry) {
            if (last && use == PathUse::kMayCreate) {
                if (linux_path.back() != '/') linux_path += '/';
                linux_path += Cp1250ToUtf8(part);
                out.linux_path = std::move(linux_path);
                return true;
            }
            // For "C:\data\x.txt", a missing "data" gives 3 and a missing "x.txt" gives 2.
            out.error = last ? kFileNotFound : kPathNotFound;
            return false;
        }
        if (linux_path.back() != '/') linux_path += '/';
        linux_path += entry->name;
        // Can be 0, not known, for links and for file systems that do not report types.
        kind = entry->kind;
        if (!last) dir = cache.ChildNode(*dir, *entry);
    }
    out.linux_path = std::move(linux_path);
    out.exists = true;
    out.kind = kind;
    return true;
}

void ForgetDirectoryListing(std::string_view linux_dir) {
    ListingCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.Lock());
    cache.Forget(linux_dir);
}

void ForgetListingsAlong(std::string_view linux_path) {
    ListingCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.Lock());
    cache.ForgetAlong(linux_path);
}

void ForgetAllDirectoryListings() {
    ListingCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.Lock());
    cache.ForgetAll();
}

// Trailing slashes are dropped first, so "/a/b/" gives "/a". "/a", "/" and a name without a slash
// all give "/".
std::string LinuxParentOf(std::string_view linux_path) {
    while (linux_path.size() > 1 && linux_path.back() == '/') linux_path.remove_suffix(1);
    const size_t slash = linux_path.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return "/";
    return std::string(linux_path.substr(0, slash));
}
