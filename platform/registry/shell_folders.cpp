#include "platform/registry/shell_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/registry/winreg.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

}  // namespace

std::string DocumentsFolder() {
    std::string folder = Environment("TROVIK_DOCUMENTS_DIR");
    if (folder.empty()) {
        folder = Environment("XDG_DOCUMENTS_DIR");
        if (folder.empty() || folder[0] != '/') {
            const std::string home = HomeFolder();
            if (home.empty()) return {};
            folder = home + "/Documents";
        }
    }
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error) return {};
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    return path.string();
}

bool IsShellFoldersKey(RegistryRoot root, std::string_view path, bool or_above) {
    if (root != RegistryRoot::kCurrentUser) return false;
    const std::string wanted = NormalRegistryPath(path);
    const std::string_view key = kShellFoldersKey;
    if (SameName(wanted, key)) return true;
    if (!or_above) return false;
    return wanted.empty() || (wanted.size() < key.size() && key[wanted.size()] == '\\' &&
                              SameName(wanted, key.substr(0, wanted.size())));
}

std::optional<RegistryValue> ShellFolderValueAt(std::size_t index) {
    if (index != 0) return std::nullopt;
    const std::string folder = DocumentsFolder();
    if (folder.empty()) return std::nullopt;
    std::string text = WindowsPathOfLinux(folder);
    text += '\0';
    return RegistryValue{"Personal", REG_SZ, std::move(text)};
}

std::optional<RegistryValue> ShellFolderValue(std::string_view name) {
    if (!SameName(name, "Personal")) return std::nullopt;
    return ShellFolderValueAt(0);
}
