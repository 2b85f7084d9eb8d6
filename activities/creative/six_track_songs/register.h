#pragma once
// The six-track songs' module kind in the program's table of module makers.

class Registry;

void RegisterSixTrackSongsModules(Registry& config);
