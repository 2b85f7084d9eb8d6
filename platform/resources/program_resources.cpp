#include "platform/resources/program_resources.h"

#include "platform/resources/program_version.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/resources.h"
#include "platform/resources/version_block.h"

namespace {

constexpr VersionStringSource kVersionStrings[] = {
    {"FileVersion", kProgramFileVersionText},
    {"InternalName", kProgramInternalName},
    {"OriginalFilename", kProgramOriginalFilename},
};

constexpr VersionBlockSource kVersion = {
    {kProgramFileVersion[0], kProgramFileVersion[1], kProgramFileVersion[2],
     kProgramFileVersion[3]},
    {kProgramFileVersion[0], kProgramFileVersion[1], kProgramFileVersion[2],
     kProgramFileVersion[3]},
    0x0415,  // Polish
    1250,
    kVersionStrings,
};

constexpr auto kVersionBlock = BuildVersionBlock<VersionBlockSize(kVersion)>(kVersion);

// The built-in configuration names the additional configuration file. The
// launcher finds it by the internal name of the version block.
constexpr ResourceSource kProgramResources[] = {
    {"REGISTRY", kProgramInternalName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
     "[\\TROVIK]\r\nAdditionalReg=\"trovik.vkz\"\r\n"},
    {kVersionResourceType, kVersionResourceName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
     std::string_view(kVersionBlock.data(), kVersionBlock.size())},
};

constexpr std::size_t kContainerSize = ResourceContainerSize(kProgramResources);

// Kept in a section of its own so that a reader of the executable file finds it.
[[gnu::section(".trovik_res"),
  gnu::used]] alignas(8) const std::array<std::uint8_t, kContainerSize> kProgramContainer =
    BuildResourceContainer<kContainerSize>(kProgramResources);

}  // namespace

std::span<const std::uint8_t> ProgramResourceContainer() { return kProgramContainer; }
