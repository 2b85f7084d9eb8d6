#pragma once

class Registry;

// The frog arithmetic module kind (first, last, number: the arithmetic mode).
void RegisterZabaModules(Registry& config);
