/*
 * Registers a maker for the magic square kind, so a module is built only when the maker runs, with
 * the registry passed to it then.
 */
#include "activities/learning/magic_square/register.h"

#include "activities/learning/magic_square/kwadrat_module.h"
#include "framework/modules/module_factory.h"

void RegisterKwadratModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kKwadratModule,
                               [](Registry& config, const ModuleMakerArgs&) {
                                   return RefPtr<Module>(MakeRef<KwadratModule>(config));
                               });
}
