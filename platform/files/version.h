#pragma once
// The system version. This machine reports the NT family; a switch makes it
// report the 95/98 family so that both code paths can be tested. In the 95/98
// mode overlapped reads of files fail, as they do there.

#include "platform/kernel/win_types.h"

constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

BOOL GetVersionExA(LPOSVERSIONINFOA info);

// Test switch: true makes the system report the 95/98 family.
void SetWindows9xFamily(bool on);
bool IsWindows9xFamily();

class ScopedWindows9xFamily {
  public:
    explicit ScopedWindows9xFamily(bool on = true) : previous_(IsWindows9xFamily()) {
        SetWindows9xFamily(on);
    }
    ~ScopedWindows9xFamily() { SetWindows9xFamily(previous_); }
    ScopedWindows9xFamily(const ScopedWindows9xFamily&) = delete;
    ScopedWindows9xFamily& operator=(const ScopedWindows9xFamily&) = delete;

  private:
    bool previous_;
};
