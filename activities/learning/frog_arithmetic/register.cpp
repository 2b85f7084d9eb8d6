/*
 * Makes the frog module kind available: its maker hands first, last and number to ZabaModule in
 * that order, with the Registry it receives when it runs.
 */
#include "activities/learning/frog_arithmetic/register.h"

#include "activities/learning/frog_arithmetic/zaba_module.h"
#include "framework/modules/module_factory.h"

void RegisterZabaModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kZabaModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(MakeRef<ZabaModule>(
                                       config, args.first, args.last, args.number));
                               });
}
