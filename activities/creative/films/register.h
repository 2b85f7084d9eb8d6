#pragma once
// The film screens' and the film sequence's kinds in the program's table of
// module makers.

class Registry;

void RegisterFilmsModules(Registry& config);
