/*
 * Parses a version block into a view, checking sizes before reading. The result is built aside and
 * moved out at the end, so a failed parse leaves an empty view. Its texts point into the given
 * bytes, which must outlive it.
 */
#include "platform/version/version_block_view.h"

#include <cstring>

#include "platform/resources/version_block.h"

namespace {

// Little-endian, byte by byte, so alignment does not matter. The caller makes sure four bytes are
// there.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A zero-terminated text at `at` inside the first `limit` bytes; moves past it.
bool Text(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t* at,
          std::string_view* text) {
    if (*at >= limit) return false;
    const auto* begin = reinterpret_cast<const char*>(bytes.data()) + *at;
    const void* nul = std::memchr(begin, 0, limit - *at);
    if (!nul) return false;
    *text = std::string_view(begin, static_cast<const char*>(nul) - begin);
    *at += text->size() + 1;
    return true;
}

}  // namespace

bool ParseVersionBlock(std::span<const std::uint8_t> bytes, VersionBlockView* view) {
    *view = VersionBlockView();
    // The 8 bytes are the two counts, translations and strings, of a block that has neither.
    constexpr std::size_t kSmallest = kVersionTranslationsOffset + 8;
    if (bytes.size() < kSmallest ||
        std::memcmp(bytes.data(), kVersionBlockMagic, sizeof kVersionBlockMagic) != 0)
        return false;
    // Bytes after the block's own size are allowed and ignored.
    const std::size_t total = Read32(bytes, 8);
    if (total < kSmallest || total > bytes.size()) return false;

    VersionBlockView out;
    out.size = total;
    DWORD* fields[] = {
        &out.fixed.dwSignature,     &out.fixed.dwStrucVersion,     &out.fixed.dwFileVersionMS,
        &out.fixed.dwFileVersionLS, &out.fixed.dwProductVersionMS, &out.fixed.dwProductVersionLS,
        &out.fixed.dwFileFlagsMask, &out.fixed.dwFileFlags,        &out.fixed.dwFileOS,
        &out.fixed.dwFileType,      &out.fixed.dwFileSubtype,      &out.fixed.dwFileDateMS,
        &out.fixed.dwFileDateLS};
    // The list above must keep the block's field order: entry i is read 4 * i bytes in.
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = Read32(bytes, kVersionFixedInfoOffset + 4 * i);
    if (out.fixed.dwSignature != VS_FFI_SIGNATURE) return false;

    const std::size_t translations = Read32(bytes, kVersionTranslationsOffset);
    std::size_t at = kVersionTranslationsOffset + 4;
    // Dividing avoids an overflowing product, and the 4 keeps room for the string count. With 10
    // bytes left after that, 2 translations pass and 3 fail.
    if (translations > (total - at - 4) / 4) return false;
    out.translations_offset = at;
    out.translation_count = translations;
    at += 4 * translations;

    const std::size_t strings = Read32(bytes, at);
    at += 4;
    // Each string takes at least three bytes.
    if (strings > (total - at) / 3) return false;
    out.strings.reserve(strings);
    for (std::size_t i = 0; i < strings; ++i) {
        VersionStringEntry e;
        if (!Text(bytes, total, &at, &e.table) || !Text(bytes, total, &at, &e.key) ||
            !Text(bytes, total, &at, &e.value))
            return false;
        out.strings.push_back(e);
    }
    *view = std::move(out);
    return true;
}
