/*
 * Enters a maker for HasloModule in the module table; unlike a levelled module it takes only the
 * configuration and a name.
 */
#include "activities/games/password/register.h"

#include "activities/games/password/haslo_screen.h"
#include "framework/modules/module_factory.h"

void RegisterPasswordModules(Registry&) {
    TheModuleMakers().Register(ModuleKind::kHasloModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(MakeRef<HasloModule>(config, args.name));
                               });
}
