/*
 * Registers a maker for each of the two broken-picture modules with the module factory.
 * Registration creates no module: each lambda builds one when called, from the registry and the
 * first and last values of that call.
 */
#include "activities/games/broken_picture/register.h"

#include "activities/games/broken_picture/pieces_module.h"
#include "activities/games/broken_picture/tollwen_pieces.h"
#include "framework/modules/module_factory.h"

void RegisterBrokenPictureModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kPiecesModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<PiecesModule>(config, args.first, args.last));
        });
    TheModuleMakers().Register(
        ModuleKind::kTollwenPiecesModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<TollwenPiecesModule>(config, args.first, args.last));
        });
}
