#pragma once

class Registry;

// The makers of the English lessons' module kinds.
void RegisterEnglishModules(Registry& config);
