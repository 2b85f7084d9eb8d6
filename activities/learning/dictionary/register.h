#pragma once
// The picture dictionary's module kind in the program's table of module makers.

class Registry;

void RegisterDictionaryModules(Registry& config);
