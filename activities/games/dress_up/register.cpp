/*
 * Registers a maker under kSzafaModule that builds a SzafaModule from the config it is handed,
 * args.name and args.number.
 */
#include "activities/games/dress_up/register.h"

#include "activities/games/dress_up/szafa_screen.h"
#include "framework/modules/module_factory.h"

void RegisterDressUpModules(Registry& /*config*/) {
    TheModuleMakers().Register(
        ModuleKind::kSzafaModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<SzafaModule>(config, args.name, args.number));
        });
}
