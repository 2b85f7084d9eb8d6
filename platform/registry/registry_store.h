#pragma once
// Where the registry calls keep their values: one store of byte strings
// keyed by (root, key path, value name). The program's store is a file in
// the user's data folder, rewritten atomically on every change; tests put an
// in-memory or a read-only store in its place.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

enum class RegistryRoot : std::uint8_t { kCurrentUser = 1, kLocalMachine = 2 };

struct RegistryStoreValue {
    std::string name;
    DWORD type = 0;
    std::string data;  // the bytes as stored
    friend bool operator==(const RegistryStoreValue&, const RegistryStoreValue&) = default;
};

struct RegistryKeyData {
    RegistryRoot root = RegistryRoot::kLocalMachine;
    std::string path;                   // components joined by "\", spelled as first created
    std::vector<RegistryStoreValue> values;  // in the order they were first set
    friend bool operator==(const RegistryKeyData&, const RegistryKeyData&) = default;
};

// The keys that were created, in creation order. A key also exists when a
// key below it was created. Paths and names compare without regard to case.
class RegistryContent {
  public:
    bool KeyExists(RegistryRoot root, std::string_view path) const;
    const RegistryKeyData* FindKey(RegistryRoot root, std::string_view path) const;
    const RegistryStoreValue* FindValue(RegistryRoot root, std::string_view path,
                                   std::string_view name) const;
    // True when the key was not there before.
    bool CreateKey(RegistryRoot root, std::string_view path);
    // Creates the key when needed; a value of that name keeps its place.
    void SetValue(RegistryRoot root, std::string_view path, std::string_view name, DWORD type,
                  std::string_view data);
    bool DeleteValue(RegistryRoot root, std::string_view path, std::string_view name);

    const std::vector<RegistryKeyData>& Keys() const { return keys_; }
    friend bool operator==(const RegistryContent&, const RegistryContent&) = default;

  private:
    RegistryKeyData* Find(RegistryRoot root, std::string_view path);
    std::vector<RegistryKeyData> keys_;
};

// "a\\b\" gives "a\b": empty components are dropped.
std::string NormalRegistryPath(std::string_view path);

class RegistryStore {
  public:
    virtual ~RegistryStore() = default;
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    virtual bool ReadOnly() const { return false; }

    bool KeyExists(RegistryRoot root, std::string_view path);
    std::optional<RegistryStoreValue> Value(RegistryRoot root, std::string_view path,
                                       std::string_view name);
    std::optional<RegistryStoreValue> ValueAt(RegistryRoot root, std::string_view path,
                                         std::size_t index);
    // ERROR_SUCCESS, or ERROR_ACCESS_DENIED when the store cannot be changed
    // (read-only, or the file could not be written: the change is undone).
    DWORD CreateKey(RegistryRoot root, std::string_view path, bool* created);
    DWORD SetValue(RegistryRoot root, std::string_view path, std::string_view name, DWORD type,
                   std::string_view data);
    // ERROR_FILE_NOT_FOUND when there is no such value.
    DWORD DeleteValue(RegistryRoot root, std::string_view path, std::string_view name);

    RegistryContent Content();

  protected:
    RegistryStore() = default;
    explicit RegistryStore(RegistryContent content) : content_(std::move(content)) {}
    // Fills the content before its first use.
    virtual void Load(RegistryContent& /*content*/) {}
    // Keeps the content after a change; false undoes the change.
    virtual bool Save(const RegistryContent& /*content*/) { return true; }

  private:
    void Loaded();
    template <class Change>
    DWORD Apply(Change&& change);

    std::mutex mutex_;
    RegistryContent content_;
    bool loaded_ = false;
};

class MemoryRegistryStore : public RegistryStore {
  public:
    MemoryRegistryStore() = default;
    explicit MemoryRegistryStore(RegistryContent content) : RegistryStore(std::move(content)) {}
};

// An account without full access: keys open for reading only, every change
// fails with ERROR_ACCESS_DENIED.
class ReadOnlyRegistryStore : public RegistryStore {
  public:
    ReadOnlyRegistryStore() = default;
    explicit ReadOnlyRegistryStore(RegistryContent content) : RegistryStore(std::move(content)) {}
    bool ReadOnly() const override { return true; }
};

// The content of a file (see README.md), read at first use. A missing or
// damaged file reads as empty. Every change rewrites the file through a
// temporary file next to it that is renamed over it; when that fails the
// old file stays as it was.
class FileRegistryStore : public RegistryStore {
  public:
    explicit FileRegistryStore(std::string linux_path) : path_(std::move(linux_path)) {}
    const std::string& Path() const { return path_; }
    // The temporary file's path.
    std::string TemporaryPath() const { return path_ + ".new"; }

  protected:
    void Load(RegistryContent& content) override;
    bool Save(const RegistryContent& content) override;

  private:
    std::string path_;
};

// The program's registry file: $TROVIK_DATA_DIR/registry, else
// $XDG_DATA_HOME/trovik/registry, else ~/.local/share/trovik/registry.
// Empty when there is no home folder.
std::string RegistryFilePath();

// The store the registry calls use. By default a FileRegistryStore of
// RegistryFilePath() (an in-memory one when that is empty), made at first use.
RegistryStore& CurrentRegistryStore();
// Replaces the store; null restores the default. The store must outlive its use.
void SetRegistryStore(RegistryStore* store);

class ScopedRegistryStore {
  public:
    explicit ScopedRegistryStore(RegistryStore* store);
    ~ScopedRegistryStore();
    ScopedRegistryStore(const ScopedRegistryStore&) = delete;
    ScopedRegistryStore& operator=(const ScopedRegistryStore&) = delete;

  private:
    RegistryStore* previous_;
};
