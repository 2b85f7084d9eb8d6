#pragma once

class Registry;

// The magic square module kind (no maker arguments).
void RegisterKwadratModules(Registry& config);
