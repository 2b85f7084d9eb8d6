#pragma once
// The song board's and the instrument board's module kinds in the program's
// table of module makers.

class Registry;

void RegisterSongBoardsModules(Registry& config);
