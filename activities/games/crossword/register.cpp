/*
 * Registers a maker under kCrossModule that builds a CrossModule from the config and the first and
 * last level arguments.
 */
#include "activities/games/crossword/register.h"

#include "activities/games/crossword/crossword.h"
#include "framework/modules/module_factory.h"

void RegisterCrosswordModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kCrossModule, [](Registry& config, const ModuleMakerArgs& args) {
        return RefPtr<Module>(MakeRef<CrossModule>(config, args.first, args.last));
    });
}
