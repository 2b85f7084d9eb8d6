/*
 * Turns a RegistryContent into one byte string and back. Encoding writes a magic, the key count,
 * each key with its values, and last a checksum of all that. Parsing tests magic and checksum
 * first, then walks the body in the same order through a Reader and fills a separate content,
 * which reaches the caller only when every byte was used up.
 */
#include "platform/registry/registry_file.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace {

// No terminating zero, so sizeof is the 8 bytes that are written and compared.
constexpr char kMagic[8] = {'T', 'R', 'V', 'K', 'R', 'E', 'G', '1'};

// Low byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutBytes(std::string& out, std::string_view bytes) {
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

// Reads forward through the bytes; every read checks what is left.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool Byte(std::uint8_t* v) {
        if (rest_.empty()) return false;
        *v = static_cast<std::uint8_t>(rest_[0]);
        rest_.remove_prefix(1);
        return true;
    }
    bool U32(std::uint32_t* v) {
        if (rest_.size() < 4) return false;
        *v = 0;
        // The inner cast to an unsigned byte matters: a negative char would sign-extend and set
        // the higher bytes too.
        for (int i = 0; i < 4; ++i)
            *v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(rest_[i])) << (8 * i);
        rest_.remove_prefix(4);
        return true;
    }
    // The view points into the reader's input, so it is good only as long as those bytes live.
    bool Bytes(std::string_view* v) {
        std::uint32_t size = 0;
        if (!U32(&size) || size > rest_.size()) return false;
        *v = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

}  // namespace

std::uint32_t RegistryFileChecksum(std::string_view bytes) {
    // crc32_z takes the whole length at once (crc32 takes an unsigned int).
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0),
                              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

std::string EncodeRegistryFile(const RegistryContent& content) {
    std::string out(kMagic, sizeof kMagic);
    Put32(out, static_cast<std::uint32_t>(content.Keys().size()));
    for (const RegistryKeyData& key : content.Keys()) {
        out += static_cast<char>(key.root);
        PutBytes(out, key.path);
        Put32(out, static_cast<std::uint32_t>(key.values.size()));
        for (const RegistryStoreValue& value : key.values) {
            PutBytes(out, value.name);
            Put32(out, value.type);
            PutBytes(out, value.data);
        }
    }
    // The checksum is computed before Put32 appends, so it covers everything except itself.
    Put32(out, RegistryFileChecksum(out));
    return out;
}

bool ParseRegistryFile(std::string_view bytes, RegistryContent* content) {
    *content = RegistryContent();
    // The least size is 16: magic 8, key count 4, checksum 4. It also keeps the subtraction below
    // from wrapping.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    Reader(bytes.substr(body.size())).U32(&stored);
    if (stored != RegistryFileChecksum(body)) return false;

    Reader in(body.substr(sizeof kMagic));
    RegistryContent out;
    std::uint32_t keys = 0;
    if (!in.U32(&keys)) return false;
    // Each count is checked against the bytes it needs, read by read.
    for (std::uint32_t k = 0; k < keys; ++k) {
        std::uint8_t root = 0;
        std::string_view path;
        std::uint32_t values = 0;
        if (!in.Byte(&root) || (root != 1 && root != 2) || !in.Bytes(&path) || !in.U32(&values))
            return false;
        const auto r = static_cast<RegistryRoot>(root);
        // Keeps keys that have no values. A key listed twice is merged into its first entry.
        out.CreateKey(r, path);
        for (std::uint32_t v = 0; v < values; ++v) {
            std::string_view name, data;
            std::uint32_t type = 0;
            if (!in.Bytes(&name) || !in.U32(&type) || !in.Bytes(&data)) return false;
            out.SetValue(r, path, name, type, data);
        }
    }
    if (!in.AtEnd()) return false;
    *content = std::move(out);
    return true;
}
