#pragma once

class Registry;

// The yeti hunt's module kind in the program's module table.
void RegisterYetiModules(Registry& config);
