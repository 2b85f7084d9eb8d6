#pragma once
// The note composer's module kind in the program's table of module makers.

class Registry;

void RegisterNoteComposerModules(Registry& config);
