#pragma once

class Registry;

// The makers of PuzzleModule and BPuzzleModule.
void RegisterFlipPuzzleModules(Registry& config);
