#pragma once
// The program-wide access functions over the application's main window, for
// activities (ParentInCurrentScreen and RemoveElementByName are the scene's, in screen.h). Without a main window they answer empty and do nothing.

#include "engine/config/ref_counted.h"
#include "platform/crt/win_types.h"

class ProgramCursor;
class Screen;
class Sprite;
class TimerClient;

// Screen position of the client origin when windowed, else (0, 0).
POINT WindowOriginOnScreen();
void SetFrameRate(int fps);
// The current screen counts as not shown yet (its state sounds keep silent
// until its next frame).
void ResetFramesShown();
RefPtr<Screen> CurrentScreenRef();
RefPtr<ProgramCursor> CurrentCursorRef();
void AddTimerOnce(TimerClient* target, int intervalMs, int value);
void AddTimerRepeating(TimerClient* target, int intervalMs, int value);
// Value -1 removes every entry of the target.
bool RemoveTimers(TimerClient* target, int value);
