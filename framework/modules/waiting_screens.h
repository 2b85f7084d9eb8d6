#pragma once
// The waiting screens the loading wrappers and level modules show are built
// elsewhere; their makers are installed here at start-up. A maker that is not
// installed gives no screen, which the screen switch treats as a screen that
// ended at once.

#include <functional>

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"
#include "framework/scene/screen.h"

struct WaitingScreenMakers {
    // The please-wait screen: ends on its first frame with (1, -1).
    std::function<RefPtr<Screen>()> pleaseWait;
    // The level modules' waiting screen: ends on its first frame with (1, -1).
    std::function<RefPtr<Screen>()> levelWait;
    // The active waiting screen of a picture and a parameter: ends with (1, 0).
    std::function<RefPtr<Screen>(const String& picture, int parameter)> activeWaiting;
    // Shows the pointer again after the active waiting screen hid it.
    std::function<void()> showCursor;
};

void SetWaitingScreenMakers(WaitingScreenMakers makers);
const WaitingScreenMakers& TheWaitingScreenMakers();

// Calls of the installed makers; null without one.
RefPtr<Screen> BuildPleaseWaitScreen();
RefPtr<Screen> BuildLevelWaitScreen();
RefPtr<Screen> BuildActiveWaitingScreen(const String& picture, int parameter);
