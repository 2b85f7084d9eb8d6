/*
 * Ties the tangram's module kind to a function that creates the module from the registry and level
 * range passed at that time.
 */
#include "activities/games/tangram/register.h"

#include "activities/games/tangram/tangram_module.h"
#include "framework/modules/module_factory.h"

void RegisterTangramModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kTangramModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<TangramModule>(config, args.first, args.last));
        });
}
