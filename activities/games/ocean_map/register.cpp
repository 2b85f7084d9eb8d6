/*
 * Enters a maker for OceanModule in the module table; the configuration it uses is the one passed
 * when a module is made.
 */
#include "activities/games/ocean_map/register.h"

#include "activities/games/ocean_map/ocean_module.h"
#include "framework/modules/module_factory.h"

void RegisterOceanMapModules(Registry& /*config*/) {
    TheModuleMakers().Register(
        ModuleKind::kOceanModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<OceanModule>(config, args.name, args.first, args.last));
        });
}
