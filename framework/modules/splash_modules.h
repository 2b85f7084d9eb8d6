#pragma once
// Registers the makers of the logos, the picture splash, the info screens,
// the info pages and the scrolling credits in TheModuleMakers(), and installs
// the please-wait, level waiting and active waiting screens. The store is
// the program's, read when the screens are built.

class Registry;

void RegisterSplashModules(Registry& config);
