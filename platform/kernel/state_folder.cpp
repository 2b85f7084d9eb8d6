/*
 * Turns environment settings into absolute per-user folders and maps fixed Windows paths into one
 * of them. UserFolder only computes a path, StateFolder also creates it, and StateFilePath appends
 * the last component of the Windows path. Failure travels up through them as an empty string.
 */
#include "platform/kernel/state_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/crt/codepage.h"

namespace {

// An unset variable and an empty one look the same, so both fall through to the next choice.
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

}  // namespace

std::string UserFolder(const char* override, const char* xdg, const char* home_default,
                       const char* sub) {
    std::string folder = Environment(override);
    if (folder.empty()) {
        std::string base = Environment(xdg);
        // The XDG rules ignore relative paths.
        if (base.empty() || base[0] != '/') {
            std::string home = HomeFolder();
            if (home.empty()) return {};
            base = home + "/" + home_default;
        }
        folder = *sub ? base + "/" + sub : base;
    }
    std::error_code error;
    // The program changes its current folder; a relative setting means the
    // folder it named at the time.
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error) return {};
    path = path.lexically_normal();
    // A trailing slash leaves an empty file name: "/a/b/" becomes "/a/b", while "/" stays as it
    // is.
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    return path.string();
}

std::string StateFolder() {
    const std::string folder = UserFolder("TROVIK_STATE_DIR", "XDG_STATE_HOME", ".local/state", "trovik");
    if (folder.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // This check decides, not the error from creating: a folder that already exists passes.
    if (!std::filesystem::is_directory(folder, error)) return {};
    return folder;
}

std::string StateFilePath(std::string_view windows_path) {
    // The colon counts as a separator too, so "c:x.log" gives "x.log".
    size_t cut = windows_path.find_last_of("\\/:");
    std::string_view name =
        cut == std::string_view::npos ? windows_path : windows_path.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return {};
    std::string folder = StateFolder();
    if (folder.empty()) return {};
    return folder + "/" + Cp1250ToUtf8(name);
}
