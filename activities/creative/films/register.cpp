/*
 * Adds two makers to the shared table: one builds the film sequence and hands that same table on
 * to it, the other makes a film screen factory from the caller's name and text. Both use the
 * registry they are called with.
 */
#include "activities/creative/films/register.h"

#include "activities/creative/films/film_screen.h"
#include "framework/modules/module_factory.h"

void RegisterFilmsModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kFilmSequence,
                               [](Registry& config, const ModuleMakerArgs&) -> RefPtr<Module> {
                                   return BuildFilmSequence(config, TheModuleMakers());
                               });
    TheModuleMakers().Register(ScreenFactoryKind::kFilmScreenFactory,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<ScreenFactory> {
                                   return MakeRef<FilmScreenFactory>(config, args.name, args.text);
                               });
}
