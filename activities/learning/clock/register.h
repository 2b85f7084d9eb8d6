#pragma once

class Registry;

// The clock module kind (no maker arguments).
void RegisterZegarModules(Registry& config);
