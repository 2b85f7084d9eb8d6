#pragma once
// The web page maker's module kind in the program's table of module makers.

class Registry;

void RegisterWebPageModules(Registry& config);
