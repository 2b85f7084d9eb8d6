/*
 * Holds registry keys as a flat list of full paths and passes each change through a store that can
 * refuse it. The public RegistryStore calls lock mutex_, load the content once, then either read
 * it or hand an edit to Apply, which saves the edited copy before swapping it in.
 * FileRegistryStore supplies Load and Save on a file. One atomic pointer selects the store in use,
 * with a default made on demand.
 */
#include "platform/registry/registry_store.h"

#include "platform/kernel/state_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/crt/codepage.h"
#include "platform/kernel/state_folder.h"
#include "platform/registry/registry_file.h"

// Leading separators go as well, and a path of nothing but separators becomes empty, which stands
// for the root itself.
std::string NormalRegistryPath(std::string_view path) {
    std::string out;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '\\') ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '\\') ++j;
        // i equals j only after trailing separators; without this test they would leave a "\" at
        // the end.
        if (j > i) {
            if (!out.empty()) out += '\\';
            out.append(path.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

}  // namespace

// Finds only keys with an entry of their own, not those implied by a key below them. The pointer
// is good until keys_ grows.
RegistryKeyData* RegistryContent::Find(RegistryRoot root, std::string_view path) {
    const std::string wanted = NormalRegistryPath(path);
    for (RegistryKeyData& key : keys_)
        if (key.root == root && SameName(key.path, wanted)) return &key;
    return nullptr;
}

// Find changes nothing, so the cast only spares a second copy of the search.
const RegistryKeyData* RegistryContent::FindKey(RegistryRoot root, std::string_view path) const {
    return const_cast<RegistryContent*>(this)->Find(root, path);
}

bool RegistryContent::KeyExists(RegistryRoot root, std::string_view path) const {
    const std::string wanted = NormalRegistryPath(path);
    if (wanted.empty()) return true;
    for (const RegistryKeyData& key : keys_) {
        if (key.root != root || key.path.size() < wanted.size()) continue;
        const std::string_view head = std::string_view(key.path).substr(0, wanted.size());
        // The match must end at a component: with "Soft\App" stored, "Soft" exists, but "So" does
        // not, as the next character is "f".
        if (SameName(head, wanted) &&
            (key.path.size() == wanted.size() || key.path[wanted.size()] == '\\'))
            return true;
    }
    return false;
}

const RegistryStoreValue* RegistryContent::FindValue(RegistryRoot root, std::string_view path,
                                                std::string_view name) const {
    const RegistryKeyData* key = FindKey(root, path);
    if (!key) return nullptr;
    for (const RegistryStoreValue& value : key->values)
        if (SameName(value.name, name)) return &value;
    return nullptr;
}

// An entry can be added and the result still be false: after "A\B", creating "A" adds its entry,
// but "A" existed already.
bool RegistryContent::CreateKey(RegistryRoot root, std::string_view path) {
    if (Find(root, path)) return false;
    // Asked before the push, since afterwards the answer would be true every time.
    const bool existed = KeyExists(root, path);
    keys_.push_back({root, NormalRegistryPath(path), {}});
    return !existed;
}

void RegistryContent::SetValue(RegistryRoot root, std::string_view path, std::string_view name,
                               DWORD type, std::string_view data) {
    RegistryKeyData* key = Find(root, path);
    if (!key) {
        CreateKey(root, path);
        // Find has just failed, so CreateKey appended the entry and it is the last one.
        key = &keys_.back();
    }
    for (RegistryStoreValue& value : key->values) {
        // Overwriting in place keeps the value's index and the spelling of its name.
        if (SameName(value.name, name)) {
            value.type = type;
            value.data.assign(data);
            return;
        }
    }
    key->values.push_back({std::string(name), type, std::string(data)});
}

// The key stays even when its last value goes; values after the deleted one move down one index.
bool RegistryContent::DeleteValue(RegistryRoot root, std::string_view path, std::string_view name) {
    RegistryKeyData* key = Find(root, path);
    if (!key) return false;
    for (auto it = key->values.begin(); it != key->values.end(); ++it) {
        if (SameName(it->name, name)) {
            key->values.erase(it);
            return true;
        }
    }
    return false;
}

// Runs under mutex_. Load is virtual, so the base constructor could not reach a derived version;
// hence the call at first use. The flag is set first, so a load that finds nothing is not
// repeated.
void RegistryStore::Loaded() {
    if (loaded_) return;
    loaded_ = true;
    Load(content_);
}

// A change is made on a copy and kept only when the store keeps it.
template <class Change>
DWORD RegistryStore::Apply(Change&& change) {
    // Callers hold mutex_ and have called Loaded(); otherwise the copy would lack the stored keys
    // and Save would write the file without them.
    if (ReadOnly()) return ERROR_ACCESS_DENIED;
    RegistryContent changed = content_;
    const DWORD result = change(changed);
    if (result != ERROR_SUCCESS) return result;
    if (!Save(changed)) return ERROR_ACCESS_DENIED;
    content_ = std::move(changed);
    return ERROR_SUCCESS;
}

bool RegistryStore::KeyExists(RegistryRoot root, std::string_view path) {
    std::lock_guard lock(mutex_);
    Loaded();
    return content_.KeyExists(root, path);
}

std::optional<RegistryStoreValue> RegistryStore::Value(RegistryRoot root, std::string_view path,
                                                  std::string_view name) {
    std::lock_guard lock(mutex_);
    Loaded();
    const RegistryStoreValue* value = content_.FindValue(root, path, name);
    if (!value) return std::nullopt;
    // A copy, because a pointer into content_ could dangle once the lock is released.
    return *value;
}

std::optional<RegistryStoreValue> RegistryStore::ValueAt(RegistryRoot root, std::string_view path,
                                                    std::size_t index) {
    std::lock_guard lock(mutex_);
    Loaded();
    const RegistryKeyData* key = content_.FindKey(root, path);
    // Running past the last value gives nullopt, which is how a caller counting up from 0 finds
    // the end.
    if (!key || index >= key->values.size()) return std::nullopt;
    return key->values[index];
}

DWORD RegistryStore::CreateKey(RegistryRoot root, std::string_view path, bool* created) {
    std::lock_guard lock(mutex_);
    Loaded();
    if (created) *created = false;
    // An existing key succeeds without a save, even in a read-only store. A key that exists only
    // through one below it gets no entry here.
    if (content_.KeyExists(root, path)) return ERROR_SUCCESS;
    const DWORD result = Apply([&](RegistryContent& c) {
        c.CreateKey(root, path);
        return ERROR_SUCCESS;
    });
    if (created) *created = result == ERROR_SUCCESS;
    return result;
}

DWORD RegistryStore::SetValue(RegistryRoot root, std::string_view path, std::string_view name,
                              DWORD type, std::string_view data) {
    std::lock_guard lock(mutex_);
    Loaded();
    // Saves the whole content on each call, even when the value is the same as before.
    return Apply([&](RegistryContent& c) {
        c.SetValue(root, path, name, type, data);
        return ERROR_SUCCESS;
    });
}

DWORD RegistryStore::DeleteValue(RegistryRoot root, std::string_view path, std::string_view name) {
    std::lock_guard lock(mutex_);
    Loaded();
    // Checked before Apply, so a missing value is reported as such even by a read-only store, and
    // nothing is saved.
    if (!content_.FindValue(root, path, name)) return ERROR_FILE_NOT_FOUND;
    return Apply([&](RegistryContent& c) {
        c.DeleteValue(root, path, name);
        return ERROR_SUCCESS;
    });
}

RegistryContent RegistryStore::Content() {
    std::lock_guard lock(mutex_);
    Loaded();
    return content_;
}

void FileRegistryStore::Load(RegistryContent& content) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A damaged file reads as empty; the next change replaces it.
    ParseRegistryFile(bytes, &content);
}

bool FileRegistryStore::Save(const RegistryContent& content) {
    if (path_.empty()) return false;
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    // The error is not looked at: if the folder is missing, the open below fails.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);

    const std::string temporary = TemporaryPath();
    // O_TRUNC drops what an earlier attempt may have left; O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string bytes = EncodeRegistryFile(content);
    std::size_t done = 0;
    bool ok = true;
    // write may take only part of the bytes, so it goes on from done; an interrupted call is
    // repeated, and a result of 0 counts as failure so that the loop ends.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            ok = false;
        }
    }
    // The data must be on disk before the rename makes it the registry.
    ok = ok && ::fsync(fd) == 0;
    // close stands left of && so that it runs after a failure too.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

namespace {

// Null means the default store. The pointer does not own what it points to.
std::atomic<RegistryStore*> g_store{nullptr};

}  // namespace

std::string RegistryFilePath() {
    const std::string folder = UserFolder("TROVIK_DATA_DIR", "XDG_DATA_HOME", ".local/share", "trovik");
    // An empty folder must stay empty: appending would name "/registry" at the top of the file
    // system.
    return folder.empty() ? std::string() : folder + "/registry";
}

RegistryStore& CurrentRegistryStore() {
    if (RegistryStore* store = g_store.load()) return *store;
    // Built once, even with several threads calling, so the path is fixed at first use and later
    // changes to the environment do not move it.
    static const std::unique_ptr<RegistryStore> program = []() -> std::unique_ptr<RegistryStore> {
        std::string path = RegistryFilePath();
        if (path.empty()) return std::make_unique<MemoryRegistryStore>();
        return std::make_unique<FileRegistryStore>(std::move(path));
    }();
    return *program;
}

void SetRegistryStore(RegistryStore* store) { g_store.store(store); }

// Remembers the store before replacing it, so nested scopes unwind in reverse order, back to null
// and the default.
ScopedRegistryStore::ScopedRegistryStore(RegistryStore* store) : previous_(g_store.load()) {
    SetRegistryStore(store);
}

ScopedRegistryStore::~ScopedRegistryStore() { SetRegistryStore(previous_); }
