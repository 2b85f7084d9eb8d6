/*
 * Registers one maker for each of the two pairs module kinds, so that calling a maker builds the
 * module from the configuration and the first and last level in its arguments.
 */
#include "activities/games/memory_cards/register.h"

#include "activities/games/memory_cards/animki_module.h"
#include "framework/modules/module_factory.h"

void RegisterMemoryCardsModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kAnimkiModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<AnimkiModule>(config, args.first, args.last));
        });
    TheModuleMakers().Register(
        ModuleKind::kTollwenAnimkiModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<TollwenAnimkiModule>(config, args.first, args.last));
        });
}
