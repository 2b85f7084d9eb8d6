/*
 * Prepares the process before the program proper runs: it picks the configuration resource to
 * load, splits the command line into program folder and arguments, and sets the current directory.
 * Both directory functions change the same process-wide setting, and SwitchToDataCd first looks at
 * where it stands, so their order matters: once the current folder is on a CD drive, it stays
 * there. Failed lookups mostly show as empty results, which leave the directory alone.
 */
#include "framework/app/start_up.h"

#include <algorithm>
#include <string_view>

#include "engine/files/config_files.h"
#include "platform/crt/codepage.h"
#include "platform/files/files.h"
#include "platform/user/command_line.h"
#include "platform/user/drives.h"

namespace {

constexpr char kResourceType[] = "REGISTRY";
// The launcher's and the program's files, which mark the data CD.
constexpr char kLauncherFile[] = "start";
constexpr char kProgramFile[] = "trovik\\trovik";
constexpr char kProductFolder[] = "trovik";

// A numeric id is not a pointer to text and must not be copied as a string; returning FALSE ends
// the enumeration there.
BOOL CollectName(HMODULE, LPCSTR, LPSTR name, LPARAM param) {
    if (IS_INTRESOURCE(name)) return FALSE;
    reinterpret_cast<std::vector<String>*>(param)->emplace_back(name);
    return TRUE;
}

bool LoadResource(Registry& registry, const String& name) {
    return LoadConfigResource(registry, name.c_str(), false,
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

// The sizing call counts the terminating null, the second call does not: "C:\GAMES" needs 9 and
// returns 8. A result not below the buffer size means that the text did not fit, and gives an
// empty string.
std::string CurrentDirectory() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::string text(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, text.data());
    text.resize(length < needed ? length : 0);
    return text;
}

// The system returns the roots separated by nulls. "C:\" and "D:\" arrive as 8 characters with
// their nulls, and the loop cuts them at positions 3 and 7.
std::vector<std::string> DriveRoots() {
    const DWORD needed = GetLogicalDriveStringsA(0, nullptr);
    std::string list(needed, '\0');
    const DWORD length = GetLogicalDriveStringsA(needed, list.data());
    list.resize(length < needed ? length : 0);
    std::vector<std::string> roots;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        const size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at) roots.push_back(list.substr(at, stop - at));
        at = stop + 1;
    }
    return roots;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareNoCaseCp1250(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

std::vector<String> CollectRegistryResource(HINSTANCE instance) {
    std::vector<String> names;
    EnumResourceNamesA(instance, kResourceType, CollectName, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Tries the argument as a resource name, then as a zero-based index, then falls back to the first
// resource. So "2" loads a resource named 2 if there is one, else the third; a match that fails to
// load also falls through.
void SelectConfigResource(Registry& registry, HINSTANCE instance, const char* commandLine) {
    const std::vector<String> names = CollectRegistryResource(instance);
    // Without any resource there is nothing to load.
    if (names.empty()) return;
    const String line(commandLine);
    if (line.IsEmpty()) {
        LoadResource(registry, names.front());
        return;
    }
    for (const String& name : names) {
        if (CompareNoCaseCp1250(name.View(), line.View()) == 0 && LoadResource(registry, name)) {
            return;
        }
    }
    if (line.IsWholeInt()) {
        const int index = line.ToIntAuto();
        if (index >= 0 && index < static_cast<int>(names.size()) &&
            LoadResource(registry, names[static_cast<size_t>(index)])) {
            return;
        }
    }
    LoadResource(registry, names.front());
}

// The root must end in a backslash, since the file names are simply appended.
bool HasDataFiles(const std::string& root) {
    for (const char* file : {kLauncherFile, kProgramFile}) {
        if (GetFileAttributesA((root + file).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    }
    return true;
}

void SwitchToDataCd() {
    const std::vector<std::string> roots = DriveRoots();
    // The current folder's drive: the longest root it lies under.
    const std::string current = CurrentDirectory() + "\\";
    const std::string* currentRoot = nullptr;
    for (const std::string& root : roots) {
        if (StartsWithNoCase(current, root) &&
            (!currentRoot || root.size() > currentRoot->size())) {
            currentRoot = &root;
        }
    }
    if (currentRoot && GetDriveTypeA(currentRoot->c_str()) == DRIVE_CDROM) return;
    // Takes the first CD drive that holds both marker files; with none, the current directory
    // stays as it was.
    for (const std::string& root : roots) {
        if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM && HasDataFiles(root)) {
            SetCurrentDirectoryA((root + kProductFolder).c_str());
            return;
        }
    }
}

std::string ProgramFolderOf(const char* commandLine) {
    std::string_view text = commandLine ? commandLine : "";
    std::string_view path;
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        path = text.substr(0, text.find('"'));
    } else {
        path = text.substr(0, text.find(' '));
    }
    const size_t last = path.find_last_of("\\/");
    if (last == std::string_view::npos) return {};
    const size_t first = path.find_first_of("\\/");
    // A folder directly under the root keeps its separator: "C:\a.exe" gives "C:\", because "C:"
    // alone would mean the current folder of that drive. "C:\trovik\a.exe" gives "C:\trovik".
    return std::string(path.substr(0, first == last ? last + 1 : last));
}

// Skips the program name by the same quoting rule as ProgramFolderOf, then the blanks after it:
// "C:\a b.exe" in quotes followed by 2 gives "2". Without a closing quote the whole line counts as
// the name and nothing is left.
std::string ArgumentsOf(const char* commandLine) {
    std::string_view text = commandLine ? commandLine : "";
    size_t end;
    if (!text.empty() && text.front() == '"') {
        end = text.find('"', 1);
        end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
        end = std::min(text.find(' '), text.size());
    }
    text.remove_prefix(end);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return std::string(text);
}

void SwitchToExeDirectory() {
    const std::string folder = ProgramFolderOf(GetCommandLineA());
    // A command line with a bare program name has no folder, and the current directory is kept.
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}
