/*
 * Registers the maker for the counting kind. The module keeps a reference to the registry the
 * maker receives, so that registry must outlive it.
 */
#include "activities/learning/counting/register.h"

#include "activities/learning/counting/liczenie_module.h"
#include "framework/modules/module_factory.h"

void RegisterLiczenieModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kLiczenieModule,
                               [](Registry& config, const ModuleMakerArgs&) {
                                   return RefPtr<Module>(MakeRef<LiczenieModule>(config));
                               });
}
