/*
 * Builds an absolute path and resolves its dot steps in place, scanning from left to right;
 * NormalizePath then upper-cases the result.
 */
#include "engine/files/normalize_path.h"

#include "platform/crt/codepage.h"

namespace {

// A "\" right after the first ":" (a drive-relative "C:x" means "C:\x").
void EnsureRootAfterDrive(std::string& s) {
    const size_t colon = s.find(':');
    if (colon != std::string::npos && (colon + 1 >= s.size() || s[colon + 1] != '\\')) {
        s.insert(colon + 1, 1, '\\');
    }
}

}  // namespace

std::string NormalizePathKeepingCase(std::string_view path, std::string_view current_drive,
                                     std::string_view current_folder) {
    if (path.empty()) return {};

    std::string s;
    if (path.find(':') == std::string_view::npos) {
        s.append(current_drive);
        // With drive "C:" and folder "\DATA\", "a.txt" becomes "C:\DATA\a.txt".
        if (path.front() != '\\') s.append(current_folder);
    }
    s.append(path);
    EnsureRootAfterDrive(s);

    size_t pos = 0;
    for (;;) {
        const size_t dot = s.find('.', pos);
        if (dot == std::string::npos) break;
        const bool after_separator = dot > 0 && s[dot - 1] == '\\';
        if (dot + 1 < s.size() && s[dot + 1] == '.') {
            // ".." inside a name, or climbing above the root: no such path.
            if (!after_separator || dot < 2) return {};
            // In "C:\A\..\B" dot is 5 and start is 2; erasing 5 characters leaves "C:\B". In
            // "C:\.." no separator is found before the step, so the path is refused. dot is at
            // least 2 here, which keeps dot - 2 from wrapping.
            const size_t start = s.rfind('\\', dot - 2);
            if (start == std::string::npos) return {};
            s.erase(start, dot + 2 - start);
            pos = start;
        } else if (after_separator) {
            s.erase(dot - 1, 2);
            pos = dot - 1;
        } else {
            pos = dot + 1;
        }
    }

    // Removing the last step can leave a bare drive: "C:\A\.." has become "C:" and needs its "\"
    // back.
    EnsureRootAfterDrive(s);
    return s;
}

std::string NormalizePath(std::string_view path, std::string_view current_drive,
                          std::string_view current_folder) {
    std::string s = NormalizePathKeepingCase(path, current_drive, current_folder);
    CharUpperBuffA(s.data(), static_cast<unsigned long>(s.size()));
    return s;
}
