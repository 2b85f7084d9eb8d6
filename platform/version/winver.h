#pragma once
// Version information: the program reads its own version block, the
// launcher reads another program's from its file. The block is a resource of
// our resource container (platform/resources/README.md).

#include "platform/kernel/win_types.h"

using PUINT = UINT*;

// The fixed part, in the block's order.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;  // major << 16 | minor
    DWORD dwFileVersionLS;  // build << 16 | revision
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// The file is a Windows path. A name without a folder is the program itself
// when it is the program's file name (its "OriginalFilename", or the name it
// runs under, with or without ".exe"); otherwise it is looked for in the
// program's folder, then in the current folder. A name ending in ".exe" is
// found without it first ("trovik\trovik.exe" is trovik/trovik on disk).
// 0 when the file has no version block (GetLastError tells why).
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// FALSE when size is smaller than GetFileVersionInfoSizeA gives.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// Over a block from GetFileVersionInfoA: "\" gives the VS_FIXEDFILEINFO,
// "\VarFileInfo\Translation" the translations (pairs of 16-bit language and
// code page; the length in bytes), "\StringFileInfo\041504e2\InternalName" a
// zero-terminated text (the length counts the zero). Names compare without
// regard to case. FALSE when the block has no such value.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
