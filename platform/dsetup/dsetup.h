#pragma once
// The DirectX set-up library: its version query and its installer. This
// machine has no such library (it reports the NT family, on which the
// launcher never installs): the query fails and leaves its results alone,
// the installer fails with DSETUPERR_BADWINDOWSVERSION. Tests put a fake
// with a version and an installer result in its place.

#include <string>
#include <vector>

#include "platform/crt/win_types.h"

// The full DirectX run-time: core, display and sound drivers.
constexpr DWORD DSETUP_DDRAWDRV = 0x00000008;
constexpr DWORD DSETUP_DSOUNDDRV = 0x00000010;
constexpr DWORD DSETUP_DXCORE = 0x00010000;
constexpr DWORD DSETUP_DIRECTX = DSETUP_DXCORE | DSETUP_DDRAWDRV | DSETUP_DSOUNDDRV;

constexpr INT DSETUPERR_SUCCESS_RESTART = 1;
constexpr INT DSETUPERR_SUCCESS = 0;
constexpr INT DSETUPERR_BADWINDOWSVERSION = -1;
constexpr INT DSETUPERR_OUTOFDISKSPACE = -6;

// Version 4.06 with revision 2 is DirectX 6.1.
BOOL DirectXSetupGetVersion(DWORD* version, DWORD* revision);
INT DirectXSetupA(HWND window, LPSTR rootPath, DWORD flags);

class DirectXSetupLibrary {
  public:
    virtual ~DirectXSetupLibrary() = default;
    virtual BOOL GetVersion(DWORD* version, DWORD* revision) = 0;
    virtual INT Install(HWND window, LPCSTR rootPath, DWORD flags) = 0;
};

// An installed version and the result the installer gives; keeps every
// installer call.
class FakeDirectXSetup : public DirectXSetupLibrary {
  public:
    struct InstallCall {
        std::string root_path;
        DWORD flags = 0;
        bool window = false;
    };
    FakeDirectXSetup(DWORD version, DWORD revision, INT result)
        : version_(version), revision_(revision), result_(result) {}

    BOOL GetVersion(DWORD* version, DWORD* revision) override;
    INT Install(HWND window, LPCSTR rootPath, DWORD flags) override;

    int version_queries = 0;
    std::vector<InstallCall> installs;

  private:
    DWORD version_;
    DWORD revision_;
    INT result_;
};

// Null restores the missing library. The library must outlive its use.
void SetDirectXSetupLibrary(DirectXSetupLibrary* library);

class ScopedDirectXSetupLibrary {
  public:
    explicit ScopedDirectXSetupLibrary(DirectXSetupLibrary* library);
    ~ScopedDirectXSetupLibrary();
    ScopedDirectXSetupLibrary(const ScopedDirectXSetupLibrary&) = delete;
    ScopedDirectXSetupLibrary& operator=(const ScopedDirectXSetupLibrary&) = delete;

  private:
    DirectXSetupLibrary* previous_;
};
