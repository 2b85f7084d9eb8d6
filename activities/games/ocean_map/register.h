#pragma once

class Registry;

// The ocean map's module kind in the program's module table.
void RegisterOceanMapModules(Registry& config);
