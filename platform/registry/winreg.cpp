/*
 * Serves the registry calls from the current RegistryStore, with the shell-folders key answered
 * separately. Calls that take a key first turn it into root, path and write permission through
 * Resolve; only closing works on the handle itself. Handles are heap objects listed in g_handles
 * from NewHandle until RegCloseKey, and being in that set, under g_handles_mutex, is what makes
 * one valid.
 */
#include "platform/registry/winreg.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/registry/registry_store.h"
#include "platform/registry/shell_folders.h"

// What an opened handle points to. It holds a path, not a pointer into the store, so changes to
// the store cannot leave it dangling.
struct RegistryKey {
    RegistryRoot root;
    std::string path;
    bool writable;
};

namespace {

// Asking for either right makes the handle writable.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Handles that were opened and not yet closed, so that a stale or foreign
// handle is refused rather than followed.
std::mutex g_handles_mutex;
std::unordered_set<const RegistryKey*> g_handles;

// A copy of a handle's fields, still usable when another thread closes the handle during the call.
struct OpenKey {
    RegistryRoot root;
    std::string path;
    bool writable;
};

std::optional<OpenKey> Resolve(HKEY key) {
    if (key == HKEY_CURRENT_USER) return OpenKey{RegistryRoot::kCurrentUser, {}, true};
    if (key == HKEY_LOCAL_MACHINE) return OpenKey{RegistryRoot::kLocalMachine, {}, true};
    std::lock_guard lock(g_handles_mutex);
    // The pointer is looked up by its value and followed only when found. The lock is still held
    // for the copy, so RegCloseKey cannot delete the object in between.
    if (!g_handles.contains(key)) return std::nullopt;
    return OpenKey{key->root, key->path, key->writable};
}

// A null or empty sub-key means the base key itself. Under a root the base is empty, and
// normalizing removes the leading "\" this leaves: "\Soft" becomes "Soft".
std::string Join(const std::string& base, LPCSTR sub) {
    if (!sub || !*sub) return base;
    return NormalRegistryPath(base + "\\" + sub);
}

// The object belongs to the set from here on; RegCloseKey deletes it.
HKEY NewHandle(RegistryRoot root, std::string path, bool writable) {
    auto* key = new RegistryKey{root, std::move(path), writable};
    std::lock_guard lock(g_handles_mutex);
    g_handles.insert(key);
    return key;
}

// Null and "" give the same empty name and so reach the same value.
std::string_view NameOf(LPCSTR name) { return name ? std::string_view(name) : std::string_view(); }

// The shell-folders key and the keys above it exist even when the store is empty.
bool KeyExists(RegistryRoot root, const std::string& path) {
    return IsShellFoldersKey(root, path, true) || CurrentRegistryStore().KeyExists(root, path);
}

// Copies value data into a caller's buffer of *size bytes.
LONG GiveData(const std::string& bytes, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    // With neither buffer nor size the caller learns only that the value exists.
    if (!size) return ERROR_SUCCESS;
    const auto need = static_cast<DWORD>(bytes.size());
    if (data && *size < need) {
        *size = need;
        // Nothing is copied, but the size needed is given: 10 bytes of data with *size 4 sets
        // *size to 10. A null buffer gets the same size with ERROR_SUCCESS.
        return ERROR_MORE_DATA;
    }
    if (data && need > 0) std::memcpy(data, bytes.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> base = Resolve(key);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = Join(base->path, subKey);
    if (!KeyExists(base->root, path)) return ERROR_FILE_NOT_FOUND;
    const bool write = (desired & kWriteRights) != 0;
    // The system's own keys open with any rights; their values cannot be changed.
    if (write && CurrentRegistryStore().ReadOnly() && !IsShellFoldersKey(base->root, path, true))
        return ERROR_ACCESS_DENIED;
    *result = NewHandle(base->root, std::move(path), write);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> base = Resolve(key);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = Join(base->path, subKey);
    const bool write = (desired & kWriteRights) != 0;
    RegistryStore& store = CurrentRegistryStore();
    DWORD how = REG_OPENED_EXISTING_KEY;
    if (KeyExists(base->root, path)) {
        if (write && store.ReadOnly() && !IsShellFoldersKey(base->root, path, true))
            return ERROR_ACCESS_DENIED;
    } else {
        bool created = false;
        // A missing key needs a change to the store, so a read-only store refuses it whatever
        // rights were asked for.
        const DWORD made = store.CreateKey(base->root, path, &created);
        if (made != ERROR_SUCCESS) return static_cast<LONG>(made);
        how = REG_CREATED_NEW_KEY;
    }
    // Written on success only, as is the handle; after a failure *result stays null.
    if (disposition) *disposition = how;
    *result = NewHandle(base->root, std::move(path), write);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    {
        std::lock_guard lock(g_handles_mutex);
        // Of two threads closing the same handle, only the one whose erase removes it goes on to
        // delete.
        if (g_handles.erase(key) == 0) return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    const std::optional<OpenKey> open = Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    // GiveData tests this too, but here it comes before the lookup and before *type is written.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    // Only the exact key is answered here; values of the keys above it come from the store.
    const std::optional<RegistryStoreValue> value =
        IsShellFoldersKey(open->root, open->path)
            ? ShellFolderValue(NameOf(valueName))
            : CurrentRegistryStore().Value(open->root, open->path, NameOf(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // Set even when the data then turns out not to fit.
    if (type) *type = value->type;
    return GiveData(value->data, data, size);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    const std::optional<OpenKey> open = Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    // The shell-folders key can be opened for writing, so a writable handle alone is not enough.
    if (!open->writable || IsShellFoldersKey(open->root, open->path)) return ERROR_ACCESS_DENIED;
    if (!data && size > 0) return ERROR_INVALID_PARAMETER;
    // Size 0 stores an empty value, and data may then be null.
    const std::string_view bytes =
        size > 0 ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
    return static_cast<LONG>(
        CurrentRegistryStore().SetValue(open->root, open->path, NameOf(valueName), type, bytes));
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    const std::optional<OpenKey> open = Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!open->writable || IsShellFoldersKey(open->root, open->path)) return ERROR_ACCESS_DENIED;
    return static_cast<LONG>(
        CurrentRegistryStore().DeleteValue(open->root, open->path, NameOf(valueName)));
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
    const std::optional<OpenKey> open = Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    const std::optional<RegistryStoreValue> value =
        IsShellFoldersKey(open->root, open->path)
            ? ShellFolderValueAt(index)
            : CurrentRegistryStore().ValueAt(open->root, open->path, index);
    if (!value) return ERROR_NO_MORE_ITEMS;
    // *nameSize counts the terminating zero on entry but not on return: "Personal" has 8
    // characters, so 8 is refused and becomes 9, while 9 succeeds and becomes 8.
    if (*nameSize <= value->name.size()) {
        *nameSize = static_cast<DWORD>(value->name.size() + 1);
        return ERROR_MORE_DATA;
    }
    // Tested before the name is copied, so a call that fails leaves the name buffer untouched.
    if (data && *dataSize < value->data.size()) {
        *dataSize = static_cast<DWORD>(value->data.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, value->name.data(), value->name.size());
    name[value->name.size()] = '\0';
    *nameSize = static_cast<DWORD>(value->name.size());
    if (type) *type = value->type;
    // Cannot fail after the checks above: it copies the data if there is a buffer and sets the
    // size if asked.
    return GiveData(value->data, data, dataSize);
}
