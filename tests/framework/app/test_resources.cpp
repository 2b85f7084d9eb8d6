// This test program's own resources, built in at link time in place of the
// real program's: several "REGISTRY" texts to choose from.

#include "platform/resources/program_resources.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/resources.h"

namespace {

constexpr ResourceSource kResources[] = {
    {"REGISTRY", "FIRST", 0,
     "[\\TROVIK]\r\nPicked=\"first\"\r\nTitle=\"Trovik test\"\r\nWindowed=1\r\n"
     "LangDefault=\"english\"\r\nAdditionalReg=\"trovik.vkz\"\r\n"},
    {"REGISTRY", "Second", 0, "[\\TROVIK]\r\nPicked=\"second\"\r\nTitle=\"Trovik test\"\r\n"},
    {"OTHER", "third", 0, "[\\TROVIK]\r\nPicked=\"other type\"\r\n"},
    {"REGISTRY", "third", 0, "[\\TROVIK]\r\nPicked=\"third\"\r\nTitle=\"Trovik test\"\r\n"},
    {"REGISTRY", "#5", 0, "[\\TROVIK]\r\nPicked=\"number\"\r\n"},
};

constexpr std::size_t kSize = ResourceContainerSize(kResources);
constexpr std::array<std::uint8_t, kSize> kContainer = BuildResourceContainer<kSize>(kResources);

}  // namespace

std::span<const std::uint8_t> ProgramResourceContainer() { return kContainer; }
