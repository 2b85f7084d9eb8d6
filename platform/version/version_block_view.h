#pragma once
// Reads a version block (layout in platform/resources/README.md), checking
// every offset and size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/version/winver.h"

struct VersionStringEntry {
    std::string_view table;  // "041504E2"
    std::string_view key;
    std::string_view value;  // points into the block; a zero follows it
};

struct VersionBlockView {
    std::size_t size = 0;  // the block's own size, at most the bytes given
    VS_FIXEDFILEINFO fixed{};
    std::size_t translations_offset = 0;
    std::size_t translation_count = 0;
    std::vector<VersionStringEntry> strings;
};

// False when the bytes do not start with a well-formed block.
bool ParseVersionBlock(std::span<const std::uint8_t> bytes, VersionBlockView* view);
