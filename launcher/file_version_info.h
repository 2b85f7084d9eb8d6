#pragma once
// A file's version block read through the version functions.

#include <string>
#include <vector>

#include "platform/version/winver.h"

struct VersionTranslation {
    WORD language = 0;
    WORD code_page = 0;
};

struct FileVersionInfo {
    std::vector<std::uint8_t> block;  // empty: the file has no version block
    VS_FIXEDFILEINFO fixed{};
    std::vector<VersionTranslation> translations;

    bool Empty() const { return block.empty(); }
    // Major << 16 | minor.
    DWORD FileVersionHigh() const { return fixed.dwFileVersionMS; }
};

// The version block of a file given by a Windows path; empty when it has none.
FileVersionInfo ReadFileVersionInfo(const std::string& file);

// The string of that name in the table of the translation at that index;
// empty when there is none.
std::string QueryVersionString(const FileVersionInfo& info, const char* name,
                               std::size_t translation);
