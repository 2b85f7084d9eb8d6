/*
 * Enters the colouring book's maker in the module table; the picture range comes with the
 * arguments of each making.
 */
#include "activities/creative/colouring_book/register.h"

#include "activities/creative/colouring_book/color_module.h"
#include "framework/modules/module_factory.h"

void RegisterColouringBookModules(Registry&) {
    TheModuleMakers().Register(
        ModuleKind::kColorModule, [](Registry& config, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<ColorModule>(config, args.first, args.last));
        });
}
