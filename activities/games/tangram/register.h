#pragma once

class Registry;

// The maker of TangramModule.
void RegisterTangramModules(Registry& config);
