#pragma once
// The container in which the program's resources are built into its
// executable. The program reads its own copy from memory; the launcher reads
// another program's file as data and finds the container in it. The byte
// layout is described in README.md next to this file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

inline constexpr char kResourceMagic[8] = {'T', 'R', 'V', 'K', 'R', 'E', 'S', '1'};
inline constexpr std::size_t kResourceHeaderSize = 16;
inline constexpr std::size_t kResourceEntrySize = 20;
// Name of the ELF section that holds the container in an executable.
inline constexpr const char kResourceSectionName[] = ".trovik_res";

// One resource as it is written into a container. Integer ids are written
// as "#" followed by the decimal number, as Win32 spells them.
struct ResourceSource {
    std::string_view type;
    std::string_view name;
    std::uint16_t language;
    std::string_view data;
};

// One resource as it is read back; the views point into the container.
struct ResourceEntry {
    std::string_view type;
    std::string_view name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;
};

namespace resource_detail {
constexpr void Put32(std::uint8_t* out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    out[at + 2] = static_cast<std::uint8_t>(v >> 16);
    out[at + 3] = static_cast<std::uint8_t>(v >> 24);
}
constexpr std::size_t PutText(std::uint8_t* out, std::size_t at, std::string_view text) {
    for (char c : text) out[at++] = static_cast<std::uint8_t>(c);
    out[at++] = 0;
    return at;
}
}  // namespace resource_detail

template <std::size_t N>
constexpr std::size_t ResourceContainerSize(const ResourceSource (&sources)[N]) {
    std::size_t size = kResourceHeaderSize + N * kResourceEntrySize;
    for (const ResourceSource& s : sources) {
        size += s.type.size() + 1 + s.name.size() + 1 + s.data.size();
    }
    return size;
}

// Lays the resources out as a container; usable at compile time, so the
// program's table becomes constant data of the executable.
template <std::size_t Size, std::size_t N>
constexpr std::array<std::uint8_t, Size> BuildResourceContainer(
    const ResourceSource (&sources)[N]) {
    using resource_detail::Put32;
    std::array<std::uint8_t, Size> out{};
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(kResourceMagic[i]);
    Put32(out.data(), 8, static_cast<std::uint32_t>(Size));
    Put32(out.data(), 12, static_cast<std::uint32_t>(N));
    std::size_t at = kResourceHeaderSize + N * kResourceEntrySize;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t entry = kResourceHeaderSize + i * kResourceEntrySize;
        Put32(out.data(), entry, static_cast<std::uint32_t>(at));
        at = resource_detail::PutText(out.data(), at, sources[i].type);
        Put32(out.data(), entry + 4, static_cast<std::uint32_t>(at));
        at = resource_detail::PutText(out.data(), at, sources[i].name);
        Put32(out.data(), entry + 8, sources[i].language);
        Put32(out.data(), entry + 12, static_cast<std::uint32_t>(at));
        Put32(out.data(), entry + 16, static_cast<std::uint32_t>(sources[i].data.size()));
        for (char c : sources[i].data) out[at++] = static_cast<std::uint8_t>(c);
    }
    return out;
}

// Reads a container that starts at bytes[0]. False (and no entries) when the
// bytes are no well-formed container: every offset and size is checked.
bool ParseResourceContainer(std::span<const std::uint8_t> bytes,
                            std::vector<ResourceEntry>* entries);

// The container inside an executable image: the ELF section of that name, or
// the image itself when it is a bare container. Empty when there is none.
std::span<const std::uint8_t> FindResourceContainer(std::span<const std::uint8_t> image);
