#pragma once
// The crossword's module kind in the program's table of module makers.

class Registry;

void RegisterCrosswordModules(Registry& config);
