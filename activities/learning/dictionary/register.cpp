/*
 * Adds the dictionary's maker to the module table; the maker uses the configuration handed over at
 * creation, not the one given at registration.
 */
#include "activities/learning/dictionary/register.h"

#include "activities/learning/dictionary/dict_screen.h"
#include "framework/modules/module_factory.h"

void RegisterDictionaryModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kDictModule,
                               [](Registry& config, const ModuleMakerArgs&) -> RefPtr<Module> {
                                   return MakeRef<DictModule>(config);
                               });
}
