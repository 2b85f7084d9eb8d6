/*
 * Puts a lambda into the module maker table; it builds the module from the registry handed to the
 * lambda, not the function's own.
 */
#include "activities/creative/web_page/register.h"

#include "activities/creative/web_page/www_edit_screen.h"
#include "framework/modules/module_factory.h"

void RegisterWebPageModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kWwwEditModule,
                               [](Registry& config, const ModuleMakerArgs&) -> RefPtr<Module> {
                                   return MakeRef<WwwEditModule>(config);
                               });
}
