/*
 * Finds resource containers in file images and reads their entries. FindResourceContainer only
 * locates the bytes, and ParseResourceContainer then checks and splits them, so a caller with a
 * whole executable runs the two in that order. Read does no bounds check of its own; its callers
 * first prove the range, mostly through InRange. Nothing is copied out: the returned spans and
 * text views point into the caller's bytes, which must outlive them.
 */
#include "platform/resources/resource_container.h"

#include <cstring>

namespace {

// Assembles a little-endian number of at most 8 bytes; the bytes 34 12 give 0x1234. The caller
// must know that at + width stays within bytes.
std::uint64_t Read(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
    return v;
}

// A zero-terminated text at offset `at` that ends before `limit`.
bool TextAt(std::span<const std::uint8_t> bytes, std::uint64_t at, std::size_t limit,
            std::string_view* text) {
    if (at >= limit) return false;
    const auto* begin = reinterpret_cast<const char*>(bytes.data()) + static_cast<std::size_t>(at);
    // The search stops at limit, so a text that lacks its zero is refused instead of running on
    // into whatever follows.
    const void* nul = std::memchr(begin, 0, static_cast<std::size_t>(limit - at));
    if (!nul) return false;
    *text = std::string_view(begin, static_cast<const char*>(nul) - begin);
    return true;
}

// Compares size with the room left after offset rather than adding the two, because 64-bit values
// from a file could wrap around. With limit 100, offset 90 allows size 10 but not 11.
bool InRange(std::uint64_t offset, std::uint64_t size, std::uint64_t limit) {
    return offset <= limit && size <= limit - offset;
}

}  // namespace

bool ParseResourceContainer(std::span<const std::uint8_t> bytes,
                            std::vector<ResourceEntry>* entries) {
    entries->clear();
    if (bytes.size() < kResourceHeaderSize ||
        std::memcmp(bytes.data(), kResourceMagic, sizeof kResourceMagic) != 0) {
        return false;
    }
    const std::uint64_t total = Read(bytes, 8, 4);
    const std::uint64_t count = Read(bytes, 12, 4);
    // The stated total may be smaller than bytes, so trailing bytes are accepted. Dividing the
    // room after the header bounds count before it is used for reserve and for the entry reads: a
    // total of 56 leaves 40 bytes, hence at most 2 entries.
    if (total < kResourceHeaderSize || total > bytes.size() ||
        count > (total - kResourceHeaderSize) / kResourceEntrySize) {
        return false;
    }
    const auto limit = static_cast<std::size_t>(total);
    // Entries gather here and reach the caller only once all have passed, so a bad last entry does
    // not leave a partial list.
    std::vector<ResourceEntry> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kResourceHeaderSize + i * kResourceEntrySize;
        ResourceEntry e;
        const std::uint64_t language = Read(bytes, at + 8, 4);
        const std::uint64_t dataOffset = Read(bytes, at + 12, 4);
        const std::uint64_t dataSize = Read(bytes, at + 16, 4);
        if (!TextAt(bytes, Read(bytes, at, 4), limit, &e.type) ||
            !TextAt(bytes, Read(bytes, at + 4, 4), limit, &e.name) || language > 0xFFFF ||
            !InRange(dataOffset, dataSize, total)) {
            return false;
        }
        e.language = static_cast<std::uint16_t>(language);
        e.data =
            bytes.subspan(static_cast<std::size_t>(dataOffset), static_cast<std::size_t>(dataSize));
        out.push_back(e);
    }
    *entries = std::move(out);
    return true;
}

std::span<const std::uint8_t> FindResourceContainer(std::span<const std::uint8_t> image) {
    if (image.size() >= sizeof kResourceMagic &&
        std::memcmp(image.data(), kResourceMagic, sizeof kResourceMagic) == 0) {
        return image;
    }
    // Little-endian ELF, 32 or 64 bits: walk the section headers by name.
    if (image.size() < 0x40 ||
        std::memcmp(image.data(),
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        image[5] != 1) {
        return {};
    }
    // Byte 4 is the ELF class, 2 for 64 bits and 1 for 32. The same fields sit at different
    // offsets in each, and the 0x40 bytes required above cover the longer header.
    const bool wide = image[4] == 2;
    if (!wide && image[4] != 1) return {};
    const std::uint64_t shoff = wide ? Read(image, 0x28, 8) : Read(image, 0x20, 4);
    const std::uint64_t shentsize = Read(image, wide ? 0x3A : 0x2E, 2);
    const std::uint64_t shnum = Read(image, wide ? 0x3C : 0x30, 2);
    const std::uint64_t shstrndx = Read(image, wide ? 0x3E : 0x32, 2);
    const std::uint64_t minEntry = wide ? 0x28 : 0x18;
    // Makes the reads in section() valid for every index below shnum, since minEntry covers the
    // fields it takes from a header. A file without section headers also stops here, because no
    // shstrndx is below 0.
    if (shentsize < minEntry || shstrndx >= shnum ||
        !InRange(shoff, shnum * shentsize, image.size())) {
        return {};
    }
    // Returns the section's name as an offset into the name table, which is itself a section and
    // is fetched first.
    auto section = [&](std::uint64_t index, std::uint64_t* offset, std::uint64_t* size) {
        const auto at = static_cast<std::size_t>(shoff + index * shentsize);
        *offset = wide ? Read(image, at + 0x18, 8) : Read(image, at + 0x10, 4);
        *size = wide ? Read(image, at + 0x20, 8) : Read(image, at + 0x14, 4);
        return static_cast<std::uint32_t>(Read(image, at, 4));
    };
    std::uint64_t namesOffset = 0, namesSize = 0;
    section(shstrndx, &namesOffset, &namesSize);
    if (!InRange(namesOffset, namesSize, image.size())) return {};
    const std::size_t namesEnd = static_cast<std::size_t>(namesOffset + namesSize);
    for (std::uint64_t i = 0; i < shnum; ++i) {
        std::uint64_t offset = 0, size = 0;
        const std::uint32_t nameAt = section(i, &offset, &size);
        std::string_view name;
        // A section with an unreadable name is passed over, as a later one may still hold the
        // container.
        if (namesOffset + nameAt >= namesEnd ||
            !TextAt(image, namesOffset + nameAt, namesEnd, &name)) {
            continue;
        }
        if (name == kResourceSectionName && InRange(offset, size, image.size())) {
            return image.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        }
    }
    return {};
}
