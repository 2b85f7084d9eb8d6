/*
 * Gives the module factory one maker for each of the two labyrinth module kinds. The makers
 * capture nothing and take the config from their own call, so the Registry passed at registration
 * is not used.
 */
#include "activities/games/labyrinth/register.h"

#include "activities/games/labyrinth/lab_module.h"
#include "framework/modules/module_factory.h"

void RegisterLabyrinthModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kLabModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<LabModule>(config, args.first, args.last));
        });
    TheModuleMakers().Register(
        ModuleKind::kTollwenLabModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<TollwenLabModule>(config, args.first, args.last));
        });
}
