// The registry file as the program reads it back at start: any bytes must
// parse or be refused without harm, and what parses must write back the same.
// Each input is also tried with a correct checksum, so that the fuzzer gets
// past it to the records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/registry_file.h"

namespace {

void Check(std::string_view bytes) {
    RegistryContent content;
    if (!ParseRegistryFile(bytes, &content)) return;
    RegistryContent again;
    if (!ParseRegistryFile(EncodeRegistryFile(content), &again) || !(again == content))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (size >= 4) {
        std::string sealed(bytes.substr(0, size - 4));
        const std::uint32_t sum = RegistryFileChecksum(sealed);
        for (int i = 0; i < 4; ++i) sealed += static_cast<char>((sum >> (8 * i)) & 0xFF);
        Check(sealed);
    }
    return 0;
}
