#include "activities/creative/web_page/page_folders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/config/registry.h"
#include "engine/files/virtual_file_system.h"
#include "platform/crt/codepage.h"
#include "platform/registry/shell_folders.h"
#include "platform/registry/winreg.h"

namespace {

// The "Personal" value of the shell folders, empty when it cannot be read.
// The value is read whole: a long documents path must not be cut short.
String PersonalFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) != 0) return String();
    DWORD type = 0;
    DWORD size = 0;
    String result;
    if (RegQueryValueExA(key, "Personal", nullptr, &type, nullptr, &size) == 0 && size > 0) {
        std::vector<char> buffer(size + 1, '\0');
        if (RegQueryValueExA(key, "Personal", nullptr, &type,
                             reinterpret_cast<LPBYTE>(buffer.data()), &size) == 0)
            result = String(buffer.data());
    }
    RegCloseKey(key);
    return result;
}

// The drive of the Windows folder: the program's only drive.
String WindowsDrive() { return String("C:"); }

}  // namespace

String FindDocumentsFolder(Registry& config) {
    String path = PersonalFolder();
    if (path.IsEmpty()) {
        path = WindowsDrive();
        path.Append("\\");
        path.Append(config.GetString("\\TROVIK\\WWWEDIT\\DocsPath", "Moje Dokumenty").c_str());
    }
    VirtualFileSystem* files = TheFileSystem();
    if (files && !files->IsDirectory(path.c_str())) files->MakeDirectory(path.c_str());
    return path;
}

String MakePageFolder(Registry& config) {
    const String docs = FindDocumentsFolder(config);
    const String prefix = config.GetString("\\TROVIK\\WWWEDIT\\PageDir", "");
    const int length = prefix.Length();
    const std::string scan = docs.Str() + "\\";
    int largest = 0;
    VirtualFileSystem* files = TheFileSystem();
    if (files) {
        for (std::unique_ptr<Finder> finder = files->FindFirst(scan.c_str()); finder && finder->IsValid();
             finder->Next()) {
            const char* name = finder->Name();
            if (!(finder->Attributes() & 0x10)) continue;
            if (static_cast<int>(std::strlen(name)) <= length) continue;
            if (length > 0 && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, length,
                                             prefix.c_str(), length) != CSTR_EQUAL)
                continue;
            const int n = std::atoi(name + length);
            if (n > largest) largest = n;
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02d", largest + 1);
    const String folder(scan + prefix.Str() + number);
    if (files) files->MakeDirectory(folder.c_str());
    return folder;
}
