/*
 * Adds one maker to the shared table, so that asking for kNutyModule builds a NutyModule from the
 * caller's registry and name.
 */
#include "activities/creative/note_composer/register.h"

#include "activities/creative/note_composer/nuty_screen.h"
#include "framework/modules/module_factory.h"

void RegisterNoteComposerModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kNutyModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<NutyModule>(config, args.name);
                               });
}
