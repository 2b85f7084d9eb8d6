/*
 * Ties the yeti module kind to a maker that builds a YetiModule from the registry and the name in
 * the maker arguments.
 */
#include "activities/games/yeti/register.h"

#include "activities/games/yeti/yeti_module.h"
#include "framework/modules/module_factory.h"

void RegisterYetiModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kYetiModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(MakeRef<YetiModule>(config, args.name));
                               });
}
