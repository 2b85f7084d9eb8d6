/*
 * Builds the container in one string: a zeroed header and entry table first, then each entry's
 * type, name and data, appended while their offsets are patched into the table.
 */
#pragma once
// Writes a bare resource container, laid out as the program's reader expects
// it, for tests that read other programs' resources as data.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/resource_container.h"

struct TestResourceEntry {
    std::string type, name;
    std::uint16_t language;
    std::string data;
};

inline std::string ResourceContainerBytes(const std::vector<TestResourceEntry>& entries) {
    // Stores v little-endian over bytes that must already exist; it does not grow the string.
    auto put32 = [](std::string& out, std::size_t at, std::size_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out(kResourceHeaderSize + kResourceEntrySize * entries.size(), '\0');
    std::memcpy(out.data(), kResourceMagic, sizeof kResourceMagic);
    put32(out, 12, entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = kResourceHeaderSize + kResourceEntrySize * i;
        // The string's size before each append is the absolute offset of what is appended next.
        put32(out, at, out.size());
        out += entries[i].type + '\0';
        put32(out, at + 4, out.size());
        out += entries[i].name + '\0';
        put32(out, at + 8, entries[i].language);
        put32(out, at + 12, out.size());
        put32(out, at + 16, entries[i].data.size());
        out += entries[i].data;
    }
    // The total size is known only once the last entry's data is in.
    put32(out, 8, out.size());
    return out;
}
