#pragma once

class Registry;

// The makers of PictModule and TollwenPictModule.
void RegisterSpotDifferenceModules(Registry& config);
