/*
 * Ties the clock module kind to a maker that builds a ZegarModule from the registry; the maker
 * arguments are left unread.
 */
#include "activities/learning/clock/register.h"

#include "activities/learning/clock/zegar_module.h"
#include "framework/modules/module_factory.h"

void RegisterZegarModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kZegarModule,
                               [](Registry& config, const ModuleMakerArgs&) {
                                   return RefPtr<Module>(MakeRef<ZegarModule>(config));
                               });
}
