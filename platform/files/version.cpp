/*
 * Answers the system version from one process-wide atomic switch. The switch starts off, giving
 * version 5.1 build 2600 of the NT family; SetWindows9xFamily(true) turns later answers into 4.10
 * build 2222.
 */
#include "platform/files/version.h"

#include <atomic>
#include <cstring>

#include "platform/kernel/kernel_object.h"

namespace {
std::atomic<bool> g_windows9x{false};
}

void SetWindows9xFamily(bool on) { g_windows9x.store(on); }
bool IsWindows9xFamily() { return g_windows9x.load(); }

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller fills in the size, so it is carried over the clearing.
    const DWORD size = info->dwOSVersionInfoSize;
    std::memset(info, 0, sizeof *info);
    info->dwOSVersionInfoSize = size;
    if (g_windows9x.load()) {
        info->dwMajorVersion = 4;
        info->dwMinorVersion = 10;
        info->dwBuildNumber = 2222;
        info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    } else {
        info->dwMajorVersion = 5;
        info->dwMinorVersion = 1;
        info->dwBuildNumber = 2600;
        info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    }
    return TRUE;
}
