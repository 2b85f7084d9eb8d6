#pragma once
// The program's command line as Windows gives it: the program's path in
// Windows form, quoted, then its arguments in Windows-1250, separated by
// blanks (an argument with a blank in it is quoted).

#include "platform/crt/win_types.h"

LPSTR GetCommandLineA();
