#pragma once

class Registry;

// The makers of LabModule and TollwenLabModule.
void RegisterLabyrinthModules(Registry& config);
