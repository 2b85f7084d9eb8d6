/*
 * Finds a version block, copies it to the caller and answers queries over that copy.
 * GetFileVersionInfoSizeA and GetFileVersionInfoA both go through VersionBlockOf, which takes the
 * program's own resource or reads a file, and nothing is cached between the two calls.
 * VerQueryValueA parses the caller's copy again and returns pointers into it, so that buffer must
 * outlive the values.
 */
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/resources.h"
#include "platform/resources/version_block.h"
#include "platform/version/version_block_view.h"
#include "platform/version/winver.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

bool EndsWithExe(std::string_view name) {
    // A name that is just ".exe" does not count, as cutting it would leave nothing to look for.
    return name.size() > 4 && SameName(name.substr(name.size() - 4), ".exe");
}

std::string ExecutablePath() {
    std::string exe(4096, '\0');
    // readlink writes no closing zero, so its result sets the length. A failure gives an empty
    // path, which the callers check for.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe;
}

// A block that parses, cut to its own size.
std::optional<Bytes> CheckedBlock(std::span<const std::uint8_t> data) {
    VersionBlockView view;
    if (!ParseVersionBlock(data, &view)) return std::nullopt;
    // Copying frees the result from the source bytes, and cutting it makes the reported size the
    // block's own.
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(view.size));
}

std::optional<Bytes> OwnBlock() {
    DWORD size = 0;
    // Type 16 is RT_VERSION, and 1 is the usual name of a program's version resource.
    const void* data = LoadResourceData(MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &size);
    if (!data) return std::nullopt;
    return CheckedBlock({static_cast<const std::uint8_t*>(data), size});
}

// Tries the block's "OriginalFilename" first, then the name on disk. A program running as "trovik"
// answers to "trovik" and "TROVIK.EXE".
bool IsOwnFileName(std::string_view name) {
    if (const std::optional<Bytes> own = OwnBlock()) {
        VersionBlockView view;
        ParseVersionBlock(*own, &view);
        for (const VersionStringEntry& s : view.strings)
            if (SameName(s.key, "OriginalFilename") && SameName(s.value, name)) return true;
    }
    const std::string exe = ExecutablePath();
    // With no slash, rfind gives npos and the + 1 wraps to 0, so the whole text is the name.
    const std::string base = Utf8ToCp1250(exe.substr(exe.rfind('/') + 1), '?');
    if (base.empty()) return false;
    return SameName(name, base) || SameName(name, base + ".exe");
}

// The block of the resource container in a file's bytes.
std::optional<Bytes> BlockInImage(std::span<const std::uint8_t> image) {
    std::vector<ResourceEntry> entries;
    if (!ParseResourceContainer(FindResourceContainer(image), &entries)) return std::nullopt;
    const ResourceEntry* found = nullptr;
    for (const ResourceEntry& e : entries) {
        if (!SameName(e.type, kVersionResourceType) || !SameName(e.name, kVersionResourceName))
            continue;
        // The first match is taken, and a language-neutral one replaces it if it has another
        // language.
        if (!found || (e.language == LANG_NEUTRAL && found->language != LANG_NEUTRAL)) found = &e;
    }
    if (!found) return std::nullopt;
    return CheckedBlock(found->data);
}

// The Linux file a Windows path names, trying it without ".exe" first.
std::optional<std::string> FindFile(const std::string& windowsPath) {
    std::vector<std::string> tries;
    if (EndsWithExe(windowsPath)) tries.push_back(windowsPath.substr(0, windowsPath.size() - 4));
    tries.push_back(windowsPath);
    for (const std::string& t : tries) {
        ResolvedPath resolved;
        if (ResolvePath(FullWindowsPath(t), PathUse::kExisting, resolved) && resolved.kind == 2)
            return resolved.linux_path;
    }
    return std::nullopt;
}

std::optional<std::string> LocateFile(std::string_view name) {
    // A backslash, slash or colon makes it a path, which is looked up as given and not searched
    // for in folders.
    const bool bare = name.find_first_of("\\/:") == std::string_view::npos;
    if (!bare) return FindFile(std::string(name));
    const std::string exe = ExecutablePath();
    std::vector<std::string> folders;
    // Left out when the program's path could not be read; the current folder is still tried.
    if (!exe.empty()) folders.push_back(WindowsPathOfLinux(LinuxParentOf(exe)));
    folders.push_back(CurrentWindowsDirectory());
    for (std::string folder : folders) {
        // A drive root already ends in a backslash.
        if (folder.back() != '\\') folder += '\\';
        if (std::optional<std::string> found = FindFile(folder + std::string(name))) return found;
    }
    return std::nullopt;
}

// The version block of a file, with the last error set when there is none.
std::optional<Bytes> VersionBlockOf(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    const std::string_view name = fileName;
    std::optional<Bytes> block;
    // For the program's own name no file is opened, and a missing own block is not looked for on
    // disk afterwards.
    if (name.find_first_of("\\/:") == std::string_view::npos && IsOwnFileName(name)) {
        block = OwnBlock();
    } else {
        const std::optional<std::string> path = LocateFile(name);
        if (!path) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return std::nullopt;
        }
        std::ifstream in(*path, std::ios::binary);
        if (!in) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return std::nullopt;
        }
        // The extra parentheses keep this from being read as a function declaration.
        const Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        block = BlockInImage(image);
    }
    // A file without a version resource and one whose block does not parse give the same error.
    if (!block) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return block;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    // The handle carries nothing: GetFileVersionInfoA ignores its own.
    if (handle) *handle = 0;
    const std::optional<Bytes> block = VersionBlockOf(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::optional<Bytes> block = VersionBlockOf(fileName);
    if (!block) return FALSE;
    // A larger buffer is accepted, and the bytes past the block are left alone.
    if (size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    // The fixed part as this machine's record, for VerQueryValueA to point at.
    VersionBlockView view;
    // The result needs no check, since the block already passed CheckedBlock.
    ParseVersionBlock(*block, &view);
    std::memcpy(static_cast<std::uint8_t*>(data) + kVersionFixedInfoOffset, &view.fixed,
                sizeof view.fixed);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    if (!block || !subBlock || !buffer) return FALSE;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // The block gives its own size; GetFileVersionInfoA checked it.
    if (std::memcmp(bytes, kVersionBlockMagic, sizeof kVersionBlockMagic) != 0) return FALSE;
    std::uint32_t total = 0;
    for (int i = 0; i < 4; ++i) total |= static_cast<std::uint32_t>(bytes[8 + i]) << (8 * i);
    VersionBlockView view;
    if (!ParseVersionBlock({bytes, total}, &view)) return FALSE;

    std::vector<std::string_view> parts;
    const std::string_view path = subBlock;
    // Empty parts are dropped, so leading or doubled backslashes do not matter:
    // "\VarFileInfo\Translation" gives two parts, and "\" gives none.
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t j = std::min(path.find('\\', i), path.size());
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    auto give = [&](const void* at, std::size_t size) {
        *buffer = const_cast<void*>(at);
        if (length) *length = static_cast<UINT>(size);
        return TRUE;
    };
    if (parts.empty()) return give(bytes + kVersionFixedInfoOffset, sizeof(VS_FIXEDFILEINFO));
    // Two translations give a length of 8. A block with none falls through to FALSE.
    if (parts.size() == 2 && SameName(parts[0], "VarFileInfo") &&
        SameName(parts[1], "Translation") && view.translation_count > 0)
        return give(bytes + view.translations_offset, 4 * view.translation_count);
    if (parts.size() == 3 && SameName(parts[0], "StringFileInfo")) {
        // The first match wins. The parser found a zero after the value inside the block, so
        // counting it in the length stays within bounds.
        for (const VersionStringEntry& s : view.strings)
            if (SameName(s.table, parts[1]) && SameName(s.key, parts[2]))
                return give(s.value.data(), s.value.size() + 1);
    }
    return FALSE;
}
