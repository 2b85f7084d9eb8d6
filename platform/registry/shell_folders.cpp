/*
 * Answers one fixed key of the current user without the registry store. One function tells whether
 * a path is that key or leads to it; the others work out its single value from the documents
 * folder at each call, so nothing is kept. Lookup by name ends in lookup by index.
 */
#include "platform/registry/shell_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/kernel/state_folder.h"
#include "platform/registry/winreg.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

}  // namespace

std::string DocumentsFolder() {
    return UserFolder("TROVIK_DOCUMENTS_DIR", "XDG_DOCUMENTS_DIR", "Documents", "");
}

bool IsShellFoldersKey(RegistryRoot root, std::string_view path, bool or_above) {
    if (root != RegistryRoot::kCurrentUser) return false;
    const std::string wanted = NormalRegistryPath(path);
    const std::string_view key = kShellFoldersKey;
    if (SameName(wanted, key)) return true;
    if (!or_above) return false;
    // The size test guards the index, and the "\" test demands whole components: "Software\Micro"
    // is refused because the key goes on with "s".
    return wanted.empty() || (wanted.size() < key.size() && key[wanted.size()] == '\\' &&
                              SameName(wanted, key.substr(0, wanted.size())));
}

std::optional<RegistryStoreValue> ShellFolderValueAt(std::size_t index) {
    if (index != 0) return std::nullopt;
    const std::string folder = DocumentsFolder();
    if (folder.empty()) return std::nullopt;
    std::string text = WindowsPathOfLinux(folder);
    text += '\0';
    return RegistryStoreValue{"Personal", REG_SZ, std::move(text)};
}

std::optional<RegistryStoreValue> ShellFolderValue(std::string_view name) {
    if (!SameName(name, "Personal")) return std::nullopt;
    return ShellFolderValueAt(0);
}
