#pragma once
// The dress-up module kind in the program's table of module makers.

class Registry;

void RegisterDressUpModules(Registry& config);
