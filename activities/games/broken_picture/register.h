#pragma once

class Registry;

// The makers of PiecesModule and TollwenPiecesModule.
void RegisterBrokenPictureModules(Registry& config);
