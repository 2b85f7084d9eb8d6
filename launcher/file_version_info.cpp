/*
 * Copies a file's version block into memory, takes the fixed part and the translation list out of
 * it, and later looks strings up in the kept block. A caller first reads the file, then asks for a
 * string by name and translation index; the index picks the language and code page that name the
 * string table.
 */
#include "launcher/file_version_info.h"

#include <cstdio>
#include <cstring>

FileVersionInfo ReadFileVersionInfo(const std::string& file) {
    FileVersionInfo info;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    if (size == 0) return info;
    std::vector<std::uint8_t> block(size);
    if (!GetFileVersionInfoA(file.c_str(), handle, size, block.data())) return info;
    LPVOID at = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &at, &length) || length < sizeof info.fixed)
        return info;
    std::memcpy(&info.fixed, at, sizeof info.fixed);
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &at, &length)) {
        const auto* bytes = static_cast<const std::uint8_t*>(at);
        // A tail shorter than four bytes is dropped: a length of 10 gives two pairs.
        for (UINT i = 0; i + 4 <= length; i += 4) {
            // Little-endian pairs of language and code page.
            info.translations.push_back({static_cast<WORD>(bytes[i] | bytes[i + 1] << 8),
                                         static_cast<WORD>(bytes[i + 2] | bytes[i + 3] << 8)});
        }
    }
    // Stored last, so every early return leaves the block empty and Empty() true. A file without
    // translations still gets here and counts as having a block.
    info.block = std::move(block);
    return info;
}

std::string QueryVersionString(const FileVersionInfo& info, const char* name,
                               std::size_t translation) {
    if (info.Empty() || translation >= info.translations.size()) return {};
    const VersionTranslation& t = info.translations[translation];
    const std::string query = "\\StringFileInfo\\" + [&] {
        // Eight hex digits and the zero: language 0x0415 with code page 0x04E2 gives "041504e2".
        char table[9];
        std::snprintf(table, sizeof table, "%04x%04x", t.language, t.code_page);
        return std::string(table);
    }() + "\\" + name;
    LPVOID at = nullptr;
    UINT length = 0;
    // A length of 0 is refused here because the subtraction below would wrap round.
    if (!VerQueryValueA(info.block.data(), query.c_str(), &at, &length) || length == 0) return {};
    // The length counts the zero.
    return std::string(static_cast<const char*>(at), length - 1);
}
