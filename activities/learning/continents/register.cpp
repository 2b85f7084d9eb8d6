/*
 * Registers the maker for the continents map kind. MapaModule keeps a reference to the registry
 * passed to the maker, so that registry must outlive it.
 */
#include "activities/learning/continents/register.h"

#include "activities/learning/continents/mapa_module.h"
#include "framework/modules/module_factory.h"

void RegisterContinentsModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kMapaModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(MakeRef<MapaModule>(config, args.name));
                               });
}
