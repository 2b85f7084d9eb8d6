#pragma once
// The colour mixing's module kind in the program's table of module makers.

class Registry;

void RegisterColourMixingModules(Registry& config);
