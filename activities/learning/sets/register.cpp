/*
 * Registers a maker for the sets kind; the module is created when that maker is called, using the
 * registry it receives.
 */
#include "activities/learning/sets/register.h"

#include "activities/learning/sets/zbiory_module.h"
#include "framework/modules/module_factory.h"

void RegisterZbioryModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kZbioryModule,
                               [](Registry& config, const ModuleMakerArgs&) {
                                   return RefPtr<Module>(MakeRef<ZbioryModule>(config));
                               });
}
