/*
 * Ties two module kinds to functions that create the modules on request. The registry parameter is
 * unused: each maker receives its registry when called, along with the first and last level.
 */
#include "activities/games/spot_difference/register.h"

#include "activities/games/spot_difference/pict_module.h"
#include "framework/modules/module_factory.h"

void RegisterSpotDifferenceModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kPictModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<PictModule>(config, args.first, args.last));
        });
    TheModuleMakers().Register(
        ModuleKind::kTollwenPictModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<TollwenPictModule>(config, args.first, args.last));
        });
}
