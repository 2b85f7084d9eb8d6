// A program without any "REGISTRY" resource.

#include "platform/resources/program_resources.h"
#include "platform/resources/resource_container.h"

namespace {

constexpr ResourceSource kResources[] = {
    {"OTHER", "FIRST", 0, "[\\TROVIK]\r\nTitle=\"Trovik test\"\r\n"},
};
// The builder below takes this size as a template argument, so it must be a compile-time constant,
// computed from the same array that is then packed.
constexpr std::size_t kSize = ResourceContainerSize(kResources);
constexpr std::array<std::uint8_t, kSize> kContainer = BuildResourceContainer<kSize>(kResources);

}  // namespace

std::span<const std::uint8_t> ProgramResourceContainer() { return kContainer; }
