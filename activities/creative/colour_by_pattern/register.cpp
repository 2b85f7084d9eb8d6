/*
 * Registers a maker that builds the module from the picture range and name in its arguments; no
 * module exists until the maker runs.
 */
#include "activities/creative/colour_by_pattern/register.h"

#include "activities/creative/colour_by_pattern/pattern_module.h"
#include "framework/modules/module_factory.h"

void RegisterColourByPatternModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kWzoryKoloryModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(
                MakeRef<WzoryKoloryModule>(config, args.first, args.last, args.name));
        });
}
