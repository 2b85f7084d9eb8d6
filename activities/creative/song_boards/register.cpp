/*
 * Puts one maker each for the two song board module kinds into the table of module makers; a
 * module comes into being only when its maker is called.
 */
#include "activities/creative/song_boards/register.h"

#include "activities/creative/song_boards/muzyka_alfabet.h"
#include "activities/creative/song_boards/muzyka_angielski.h"
#include "framework/modules/module_factory.h"

void RegisterSongBoardsModules(Registry& /*config*/) {
    // The maker gets its configuration and name at call time, so nothing from the registering call
    // is captured.
    TheModuleMakers().Register(ModuleKind::kMuzykaAlfabetModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<MuzykaAlfabetModule>(config, args.name);
                               });
    TheModuleMakers().Register(ModuleKind::kMuzykaAngielskiModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<MuzykaAngielskiModule>(config, args.name);
                               });
}
