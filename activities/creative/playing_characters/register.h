#pragma once
// The playing characters' module kind in the program's table of module makers.

class Registry;

void RegisterPlayingCharactersModules(Registry& config);
