#pragma once

class Registry;

// The maker of HasloModule.
void RegisterPasswordModules(Registry& config);
