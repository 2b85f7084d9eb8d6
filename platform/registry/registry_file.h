#pragma once
// The registry file's bytes (layout in README.md next to this file).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/registry_store.h"

std::string EncodeRegistryFile(const RegistryContent& content);
// False (and empty content) when the bytes are no well-formed registry file.
bool ParseRegistryFile(std::string_view bytes, RegistryContent* content);
// The checksum that ends a file: CRC-32 (as zlib's) of the bytes before it.
std::uint32_t RegistryFileChecksum(std::string_view bytes);
