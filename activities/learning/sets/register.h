#pragma once

class Registry;

// The sets module kind (no maker arguments).
void RegisterZbioryModules(Registry& config);
