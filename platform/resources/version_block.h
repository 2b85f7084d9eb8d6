#pragma once
// The version block: a resource of type #16 (RT_VERSION) named #1 in the
// neutral language, laid out as README.md next to this file describes. The
// writer works at compile time (the program's own block) and at run time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr char kVersionBlockMagic[8] = {'T', 'R', 'V', 'K', 'V', 'E', 'R', '1'};
inline constexpr char kVersionResourceType[] = "#16";
inline constexpr char kVersionResourceName[] = "#1";
inline constexpr std::size_t kVersionFixedInfoOffset = 12;
inline constexpr std::size_t kVersionFixedInfoSize = 52;  // 13 numbers
inline constexpr std::size_t kVersionTranslationsOffset =
    kVersionFixedInfoOffset + kVersionFixedInfoSize;

struct VersionStringSource {
    std::string_view key;
    std::string_view value;
};

// A block with one translation, as the program has.
struct VersionBlockSource {
    std::uint16_t file_version[4];  // major, minor, build, revision
    std::uint16_t product_version[4];
    std::uint16_t language;   // e.g. 0x0415, Polish
    std::uint16_t code_page;  // e.g. 1250
    std::span<const VersionStringSource> strings;
};

namespace version_detail {
constexpr void Put32(char* out, std::size_t& at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
constexpr void PutText(char* out, std::size_t& at, std::string_view text) {
    for (char c : text) out[at++] = c;
    out[at++] = 0;
}
constexpr std::uint32_t High(const std::uint16_t (&v)[4]) {
    return (static_cast<std::uint32_t>(v[0]) << 16) | v[1];
}
constexpr std::uint32_t Low(const std::uint16_t (&v)[4]) {
    return (static_cast<std::uint32_t>(v[2]) << 16) | v[3];
}
}  // namespace version_detail

// The name of the string table of a translation: "041504E2".
constexpr std::array<char, 8> VersionTableName(std::uint16_t language, std::uint16_t code_page) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint32_t both = (static_cast<std::uint32_t>(language) << 16) | code_page;
    std::array<char, 8> name{};
    for (int i = 0; i < 8; ++i) name[i] = kHex[(both >> (28 - 4 * i)) & 0xF];
    return name;
}

constexpr std::size_t VersionBlockSize(const VersionBlockSource& s) {
    std::size_t size = kVersionTranslationsOffset + 4 + 4 + 4;
    for (const VersionStringSource& str : s.strings)
        size += 9 + str.key.size() + 1 + str.value.size() + 1;
    return size;
}

// Writes VersionBlockSize(s) bytes to out.
constexpr void WriteVersionBlock(const VersionBlockSource& s, char* out) {
    using version_detail::Put32;
    std::size_t at = 0;
    for (char c : kVersionBlockMagic) out[at++] = c;
    Put32(out, at, static_cast<std::uint32_t>(VersionBlockSize(s)));
    // The fixed information, in the order of VS_FIXEDFILEINFO.
    Put32(out, at, 0xFEEF04BDu);  // signature
    Put32(out, at, 0x00010000u);  // structure version 1.0
    Put32(out, at, version_detail::High(s.file_version));
    Put32(out, at, version_detail::Low(s.file_version));
    Put32(out, at, version_detail::High(s.product_version));
    Put32(out, at, version_detail::Low(s.product_version));
    Put32(out, at, 0x3Fu);        // flags mask
    Put32(out, at, 0);            // flags
    Put32(out, at, 0x00040004u);  // Windows NT, 32-bit
    Put32(out, at, 1);            // an application
    Put32(out, at, 0);            // subtype
    Put32(out, at, 0);            // date
    Put32(out, at, 0);
    Put32(out, at, 1);
    Put32(out, at,
          static_cast<std::uint32_t>(s.language) | (static_cast<std::uint32_t>(s.code_page) << 16));
    Put32(out, at, static_cast<std::uint32_t>(s.strings.size()));
    const std::array<char, 8> table = VersionTableName(s.language, s.code_page);
    for (const VersionStringSource& str : s.strings) {
        version_detail::PutText(out, at, std::string_view(table.data(), table.size()));
        version_detail::PutText(out, at, str.key);
        version_detail::PutText(out, at, str.value);
    }
}

template <std::size_t Size>
constexpr std::array<char, Size> BuildVersionBlock(const VersionBlockSource& s) {
    std::array<char, Size> out{};
    WriteVersionBlock(s, out.data());
    return out;
}

inline std::string VersionBlockBytes(const VersionBlockSource& s) {
    std::string out(VersionBlockSize(s), '\0');
    WriteVersionBlock(s, out.data());
    return out;
}
