#pragma once

class Registry;

// The makers of AnimkiModule and TollwenAnimkiModule.
void RegisterMemoryCardsModules(Registry& config);
