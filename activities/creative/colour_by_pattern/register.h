#pragma once

class Registry;

// The maker of WzoryKoloryModule.
void RegisterColourByPatternModules(Registry& config);
