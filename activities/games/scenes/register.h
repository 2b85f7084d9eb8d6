#pragma once
// The scenes' module kind in the program's table of module makers.

class Registry;

void RegisterScenesModules(Registry& config);
