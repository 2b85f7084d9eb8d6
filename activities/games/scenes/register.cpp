/*
 * Enters a maker for ScenkiModule in the module table, passing on the first and last level
 * numbers.
 */
#include "activities/games/scenes/register.h"

#include "activities/games/scenes/scenki.h"
#include "framework/modules/module_factory.h"

void RegisterScenesModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kScenkiModule, [](Registry& config, const ModuleMakerArgs& args) {
        return RefPtr<Module>(MakeRef<ScenkiModule>(config, args.first, args.last));
    });
}
