#pragma once

class Registry;

// The continents map's module kind in the program's module table.
void RegisterContinentsModules(Registry& config);
