#pragma once

class Registry;

// The maker of ColorModule.
void RegisterColouringBookModules(Registry& config);
