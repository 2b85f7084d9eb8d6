#pragma once
// Win32 resource calls over the resources built into the program (see
// resource_container.h). Names and types are texts or integer ids; an id is
// also found by its "#<number>" spelling. A null module means the program.

#include <cstdint>

#include "platform/crt/win_types.h"

struct ResourceModule;
using HMODULE = ResourceModule*;
using HINSTANCE = HMODULE;
struct ResourceInfo;
using HRSRC = const ResourceInfo*;
using HGLOBAL = const void*;

constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD SUBLANG_NEUTRAL = 0x00;
constexpr WORD MAKELANGID(WORD primary, WORD sub) {
    return static_cast<WORD>((sub << 10) | primary);
}

inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// The resource of that type and name in that language, else the same one in
// the neutral language; null when there is none.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Calls back with the name of every resource of the type: named ones first,
// then integer ids, each in table order; stops when the callback returns
// FALSE. FALSE when the type has no resource.
using ENUMRESNAMEPROCA = BOOL (*)(HMODULE module, LPCSTR type, LPSTR name, LPARAM param);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA callback, LPARAM param);

// FindResourceExA, LoadResource, LockResource and SizeofResource in one:
// the bytes, or null and size 0 when the resource is missing.
const void* LoadResourceData(LPCSTR type, LPCSTR name, WORD language, DWORD* size);
