#include "activities/creative/web_page/page_folders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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

namespace {

// The number at the start of text by atoi's rules (blanks, a sign, digits),
// saturated instead of overflowing.
long long LeadingNumber(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = std::min(kLimit + 1, n * 10 + (*text - '0'));
    return negative ? -n : n;
}

}  // namespace

String MakePageFolder(Registry& config) {
    const String docs = FindDocumentsFolder(config);
    const String prefix = config.GetString("\\TROVIK\\WWWEDIT\\PageDir", "");
    const int length = prefix.Length();
    const std::string scan = docs.Str() + "\\";
    long long largest = 0;
    VirtualFileSystem* files = TheFileSystem();
    if (!files || !files->IsDirectory(docs.c_str())) return String();
    for (std::unique_ptr<Finder> finder = files->FindFirst(scan.c_str()); finder && finder->IsValid();
         finder->Next()) {
        const char* name = finder->Name();
        if (!(finder->Attributes() & 0x10)) continue;
        if (static_cast<int>(std::strlen(name)) <= length) continue;
        if (length > 0 && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, length,
                                         prefix.c_str(), length) != CSTR_EQUAL)
            continue;
        largest = std::max(largest, LeadingNumber(name + length));
    }
    // A name that is taken but is no folder (a file "08") does not stop the
    // numbering; a folder that cannot be made at all gives no page folder.
    constexpr int kTries = 100;
    for (long long n = largest + 1; n <= std::numeric_limits<int>::max() && n <= largest + kTries; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(n));
        const String folder(scan + prefix.Str() + number);
        if (files->MakeDirectory(folder.c_str()) == 0) return folder;
        if (!files->Exists(folder.c_str()) && !files->IsDirectory(folder.c_str())) break;
    }
    return String();
}
