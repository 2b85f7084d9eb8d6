/*
 * Tells whether the system is NT and how large a sector is on the volume behind a path. The path
 * is made absolute and cut to its root, whose letter picks a cache slot; on a miss the disk is
 * asked. Failures give 512 without caching it, so the next call asks again.
 */
#include "engine/files/system_info.h"

#include <array>
#include <atomic>
#include <string>

#include "platform/crt/codepage.h"
#include "platform/files/files.h"
#include "platform/files/version.h"

namespace {
// Per drive letter A..Z; 0 = not known yet.
std::array<std::atomic<uint32_t>, 26> g_sector_sizes{};
}  // namespace

bool IsWindowsNT() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

uint32_t SectorSizeOf(const char* path) {
    constexpr uint32_t kDefault = 512;
    if (!path) return kDefault;
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0) return kDefault;
    std::string full(needed, '\0');
    // The first call counted the terminating null, but a successful second one does not, so a
    // length of needed or more means the path did not fit.
    const DWORD length = GetFullPathNameA(path, needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return kDefault;
    full.resize(length);
    const size_t slash = full.find('\\');
    // For c:\data\a.bin the root is c:\, upper-cased below to give slot 2.
    std::string root = slash == std::string::npos ? full + "\\" : full.substr(0, slash + 1);
    root[0] = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(root[0])));
    const int letter = root[0] - 'A';
    if (letter >= 0 && letter < 26) {
        if (const uint32_t known = g_sector_sizes[letter].load()) return known;
    }
    DWORD sectors_per_cluster = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root.c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                           &clusters) ||
        bytes_per_sector == 0)
        return kDefault;
    if (letter >= 0 && letter < 26) g_sector_sizes[letter].store(bytes_per_sector);
    return bytes_per_sector;
}

void ForgetSectorSizes() {
    for (auto& size : g_sector_sizes) size.store(0);
}
