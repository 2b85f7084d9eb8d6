// The launcher program, run from the CD root.

#include "launcher/launcher.h"
#include "launcher/launcher_messages.h"

int main() { return LauncherMain(LauncherInstance()); }
