/*
 * Registers with the module factory the two functions that build the puzzle modules from a level
 * range, plus a section name for the second edition. They use the Registry passed when a module is
 * made.
 */
#include "activities/games/flip_puzzle/register.h"

#include "activities/games/flip_puzzle/puzzle_module.h"
#include "framework/modules/module_factory.h"

void RegisterFlipPuzzleModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kPuzzleModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<PuzzleModule>(config, args.first, args.last));
        });
    TheModuleMakers().Register(
        ModuleKind::kBPuzzleModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<BPuzzleModule>(config, args.first, args.last, args.name));
        });
}
