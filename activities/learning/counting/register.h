#pragma once

class Registry;

// The counting module kind (no maker arguments).
void RegisterLiczenieModules(Registry& config);
