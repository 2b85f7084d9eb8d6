/*
 * Adds a maker to the shared module table; the lambda uses the registry handed over when a module
 * is made, not the one given here.
 */
#include "activities/creative/colour_mixing/register.h"

#include "activities/creative/colour_mixing/mix_screen.h"
#include "framework/modules/module_factory.h"

void RegisterColourMixingModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kMixModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<MixModule>(config, args.name);
                               });
}
