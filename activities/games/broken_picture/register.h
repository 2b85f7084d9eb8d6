#pragma once

class Registry;

// The maker of PiecesModule.
void RegisterBrokenPictureModules(Registry& config);
