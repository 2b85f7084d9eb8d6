#pragma once
// The board game's module kinds in the program's table of module makers.

class Registry;

void RegisterBoardGameModules(Registry& config);
