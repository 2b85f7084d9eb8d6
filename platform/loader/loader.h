#pragma once
// Other programs' files loaded as data (LoadLibraryExA with
// LOAD_LIBRARY_AS_DATAFILE), and resource tables held in memory, with
// resource and string look-ups in them. The launcher reads the main
// program's resources this way and keeps its own message texts in a table
// of its own. The program's own resources stay with FindResourceExA
// (platform/resources/resources.h).
//
// A string of a string table is the resource of type "#6" (RT_STRING) named
// "#<id>" in its language; its data is the Windows-1250 text without a zero.

#include <cstdint>
#include <span>
#include <string>

#include "platform/crt/win_types.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/resources.h"

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
// The file holds no resource container.
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr char kStringResourceType[] = "#6";

constexpr WORD LANG_ENGLISH = 0x09;
constexpr WORD LANG_POLISH = 0x15;
constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr WORD PRIMARYLANGID(WORD language) { return static_cast<WORD>(language & 0x3FF); }

// The file named by a Windows path, as data: the resource container in it
// (an executable's ".trovik_res" section, or a bare container). Only
// LOAD_LIBRARY_AS_DATAFILE is served; null (with the last error) when the
// file is missing or holds no well-formed container.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);

// A module over a container in memory that outlives it (a table built into
// the program). FreeLibrary releases it. Null when the bytes are no container.
HMODULE OpenResourceModule(std::span<const std::uint8_t> container);

// The user's language: LC_ALL, LC_MESSAGES or LANG; "pl..." is Polish
// (0x0415), anything else US English (0x0409).
WORD GetUserDefaultUILanguage();

// The resource of that type and name. A specific language is looked for
// exactly, then in the neutral language. The neutral language lets the
// system choose, as Windows does: the user's language, a language with the
// same primary language, neutral, US English, else any language. Names and
// types compare as FindResourceExA compares them. Null for a null module.
const ResourceEntry* FindResourceInModule(HMODULE module, LPCSTR type, LPCSTR name, WORD language);

// The text of string id in the module's string table, chosen by language as
// above. False when there is none.
bool LoadModuleString(HMODULE module, UINT id, WORD language, std::string* text);
