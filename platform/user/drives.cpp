#include "platform/user/drives.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"

namespace {

std::mutex tableMutex;
std::string tableFile = "/proc/mounts";

// The mount table writes blanks and backslashes in octal ("\040").
bool Octal(char c) { return c >= '0' && c <= '7'; }

std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte (\377 is 255). For \040 the
        // sum is 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three such digits is copied
        // as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' &&
            Octal(field[i + 1]) && Octal(field[i + 2]) && Octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> CdRoots() {
    std::string file;
    {
        // Only the file name is copied under the lock, so SetMountTableFile never waits for the
        // reading.
        std::lock_guard<std::mutex> lock(tableMutex);
        file = tableFile;
    }
    std::vector<std::string> roots;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        if (type != "iso9660" && type != "udf") continue;
        // Unescaping has to follow the split into fields, or a blank in a mount point would cut it
        // in two.
        std::string root = WindowsPathOfLinux(Unescape(mountPoint));
        if (root.back() != '\\') root += '\\';
        roots.push_back(std::move(root));
    }
    return roots;
}

std::vector<std::string> AllRoots() {
    std::vector<std::string> roots = {"C:\\"};
    for (std::string& r : CdRoots()) roots.push_back(std::move(r));
    return roots;
}

// Lets "C:" and "C:\" compare equal to the stored roots, which end in a backslash.
std::string WithBackslash(std::string_view root) {
    std::string r(root);
    if (r.empty() || r.back() != '\\') r += '\\';
    return r;
}

}  // namespace

DWORD GetLogicalDriveStringsA(DWORD size, LPSTR buffer) {
    std::string list;
    for (const std::string& r : AllRoots()) {
        list += r;
        list += '\0';
    }
    const DWORD length = static_cast<DWORD>(list.size());
    if (!buffer || size < length + 1) return length + 1;
    list.copy(buffer, list.size());
    buffer[length] = '\0';
    return length;
}

UINT GetDriveTypeA(LPCSTR root) {
    if (!root) return DRIVE_NO_ROOT_DIR;
    const std::string wanted = WithBackslash(root);
    if (CompareNoCaseCp1250(wanted, "C:\\") == 0) return DRIVE_FIXED;
    for (const std::string& r : CdRoots()) {
        if (CompareNoCaseCp1250(r, wanted) == 0) return DRIVE_CDROM;
    }
    return DRIVE_NO_ROOT_DIR;
}

void SetMountTableFile(const char* linuxPath) {
    std::lock_guard<std::mutex> lock(tableMutex);
    // Null restores the system's own table.
    tableFile = linuxPath ? linuxPath : "/proc/mounts";
}
