#pragma once
// The shell-folders key of HKEY_CURRENT_USER, which the system answers
// itself: its value "Personal" is the user's documents folder.

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry_store.h"

inline constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The documents folder (a Linux path): $TROVIK_DOCUMENTS_DIR, else
// $XDG_DOCUMENTS_DIR, else ~/Documents. Empty without a home folder. It is
// not created here.
std::string DocumentsFolder();

// The key itself, or (with `or_above`) one of the keys above it.
bool IsShellFoldersKey(RegistryRoot root, std::string_view path, bool or_above = false);
// The key's values, by name or by index: "Personal" (REG_SZ, the documents
// folder in Windows form with its zero).
std::optional<RegistryStoreValue> ShellFolderValue(std::string_view name);
std::optional<RegistryStoreValue> ShellFolderValueAt(std::size_t index);
