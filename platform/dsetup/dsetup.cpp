/*
 * Forwards the set-up calls to the library g_library points at, which is borrowed and not owned. A
 * scoped replacement puts back the pointer it found, so nested scopes must end in reverse order.
 */
#include "platform/dsetup/dsetup.h"

namespace {

DirectXSetupLibrary* g_library = nullptr;

}  // namespace

BOOL FakeDirectXSetup::GetVersion(DWORD* version, DWORD* revision) {
    ++version_queries;
    if (version) *version = version_;
    if (revision) *revision = revision_;
    return TRUE;
}

INT FakeDirectXSetup::Install(HWND window, LPCSTR rootPath, DWORD flags) {
    // A null path is recorded as empty, because std::string cannot be built from a null pointer.
    installs.push_back({rootPath ? rootPath : "", flags, window != nullptr});
    return result_;
}

BOOL DirectXSetupGetVersion(DWORD* version, DWORD* revision) {
    return g_library ? g_library->GetVersion(version, revision) : FALSE;
}

INT DirectXSetupA(HWND window, LPSTR rootPath, DWORD flags) {
    return g_library ? g_library->Install(window, rootPath, flags) : DSETUPERR_BADWINDOWSVERSION;
}

void SetDirectXSetupLibrary(DirectXSetupLibrary* library) { g_library = library; }

ScopedDirectXSetupLibrary::ScopedDirectXSetupLibrary(DirectXSetupLibrary* library)
    : previous_(g_library) {
    g_library = library;
}

ScopedDirectXSetupLibrary::~ScopedDirectXSetupLibrary() { g_library = previous_; }
