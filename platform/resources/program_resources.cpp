#include "platform/resources/program_resources.h"

#include "platform/resources/resource_container.h"
#include "platform/resources/resources.h"

namespace {

// The built-in configuration names the additional configuration file.
constexpr ResourceSource kProgramResources[] = {
    {"REGISTRY", "NAVO", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
     "[\\TROVIK]\r\nAdditionalReg=\"trovik.vkz\"\r\n"},
};

constexpr std::size_t kContainerSize = ResourceContainerSize(kProgramResources);

// Kept in a section of its own so that a reader of the executable file finds it.
[[gnu::section(".trovik_res"),
  gnu::used]] alignas(8) const std::array<std::uint8_t, kContainerSize> kProgramContainer =
    BuildResourceContainer<kContainerSize>(kProgramResources);

}  // namespace

std::span<const std::uint8_t> ProgramResourceContainer() { return kProgramContainer; }
