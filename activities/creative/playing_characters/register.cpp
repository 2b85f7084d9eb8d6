/*
 * Hands the module table a function that builds a MuzykaGrajkiModule from the registry and name it
 * is given, so registering alone creates no module.
 */
#include "activities/creative/playing_characters/register.h"

#include "activities/creative/playing_characters/muzyka_grajki.h"
#include "framework/modules/module_factory.h"

void RegisterPlayingCharactersModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kMuzykaGrajkiModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<MuzykaGrajkiModule>(config, args.name);
                               });
}
