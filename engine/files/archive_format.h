#pragma once
// The archive file: a directory tree inside one file. Numbers are unsigned
// 32-bit little-endian; offsets are absolute file offsets.
//
//   preamble    0: two words nobody reads, 8: root record offset - 12
//   directory   D: entries in use, D+4: slot count N, D+8: N slots of 16 bytes,
//               D+8+16N: name pool capacity, D+12+16N: pool bytes used,
//               D+16+16N: the pool (zero-terminated names)
//   slot        0: name offset in the pool, 4: kind, 8: data or record offset,
//               12: file size, or 16 * (the folder's N) + 4
//
// A name sits in the first free slot of its probe sequence: from its hash
// modulo N downwards, wrapping from 0 to N - 1. At most N - 1 slots are used.

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr uint32_t kArchivePreambleSize = 12;
constexpr uint32_t kArchiveSlotSize = 16;
// Directory record bytes before the slot table and between table and pool.
constexpr uint32_t kArchiveRecordHead = 8;
constexpr uint32_t kArchivePoolHead = 8;
// Tables of this many slots or more are read slot by slot.
constexpr uint32_t kArchiveLargeTable = 2000;

enum ArchiveSlotKind : uint32_t {
    kArchiveSlotFree = 0,
    kArchiveSlotFile = 1,
    kArchiveSlotDirectory = 2,
};

// Kinds with bit 2 set are folders.
inline bool IsArchiveDirectoryKind(uint32_t kind) { return (kind & 2) != 0; }

struct ArchiveSlot {
    uint32_t name_offset = 0;
    uint32_t kind = kArchiveSlotFree;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The product of the name's bytes (unsigned) modulo 2^32.
inline uint32_t ArchiveNameHash(std::string_view name) {
    if (name.empty()) return 0;
    uint32_t h = static_cast<unsigned char>(name[0]);
    for (size_t i = 1; i < name.size(); ++i) h *= static_cast<unsigned char>(name[i]);
    return h;
}

// Slot n of a probe sequence of a table of slots entries.
inline uint32_t ArchiveProbeNext(uint32_t slot, uint32_t slots) {
    return slot == 0 ? slots - 1 : slot - 1;
}

// Scrambling with a key: the byte at file position p is XORed with the low
// byte of p + the key's low byte. Key 0 leaves the bytes alone. Applying it
// twice restores the bytes.
inline void ScrambleArchiveBytes(void* data, size_t n, uint64_t position, uint32_t key) {
    if (key == 0) return;
    auto* bytes = static_cast<unsigned char*>(data);
    const uint64_t k = key & 0xFF;
    for (size_t i = 0; i < n; ++i) bytes[i] ^= static_cast<unsigned char>(position + i + k);
}

inline uint32_t LoadArchiveWord(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

inline void StoreArchiveWord(void* p, uint32_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}
