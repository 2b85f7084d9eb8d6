/*
 * Registers a maker whose factory builds the board game screen only when it is run; the factory
 * keeps a reference to the maker's Registry, which must outlive it.
 */
#include "activities/games/board_game/register.h"

#include "activities/games/board_game/chinol_screen.h"
#include "framework/modules/module_factory.h"

void RegisterBoardGameModules(Registry& /*config*/) {
    TheModuleMakers().Register(
        ScreenFactoryKind::kChinolScreen, [](Registry& config, const ModuleMakerArgs&) {
            return RefPtr<ScreenFactory>(
                MakeRef<FunctionScreenFactory>([&config] { return CreateChinolScreen(config); }));
        });
}
