/*
 * Ties three English module kinds to their classes. Each maker builds a new module from the
 * Registry passed when the maker runs, not from the one given at registration, and ignores its
 * ModuleMakerArgs.
 */
#include "activities/learning/english/register.h"

#include "activities/learning/english/funny_modules.h"
#include "framework/modules/module_factory.h"

void RegisterEnglishModules(Registry& /*config*/) {
    ModuleMakers& makers = TheModuleMakers();
    makers.Register(ModuleKind::kFunnyModule, [](Registry& config, const ModuleMakerArgs&) {
        return RefPtr<Module>(MakeRef<FunnyModule>(config));
    });
    makers.Register(ModuleKind::kFunnyColorModule, [](Registry& config, const ModuleMakerArgs&) {
        return RefPtr<Module>(MakeRef<FunnyColorModule>(config));
    });
    makers.Register(ModuleKind::kFunnyAlphabetModule, [](Registry& config, const ModuleMakerArgs&) {
        return RefPtr<Module>(MakeRef<FunnyAlphabetModule>(config));
    });
}
