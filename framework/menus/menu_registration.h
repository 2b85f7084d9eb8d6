#pragma once
// Registers the makers of the menus, the level menus and the language choice
// in a table of module makers (the program's by default). The sub-menu's
// entries take their flip puzzles from the same table.

class ModuleMakers;

void RegisterMenuModules();
void RegisterMenuModules(ModuleMakers& makers);
