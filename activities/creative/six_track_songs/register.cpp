/*
 * Hands the module table a function that builds a MuzykaSamograjModule from the registry and name
 * it is given, so registering alone creates no module.
 */
#include "activities/creative/six_track_songs/register.h"

#include "activities/creative/six_track_songs/muzyka_samograj.h"
#include "framework/modules/module_factory.h"

void RegisterSixTrackSongsModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kMuzykaSamograjModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<MuzykaSamograjModule>(config, args.name);
                               });
}
