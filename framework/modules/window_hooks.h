#pragma once
// The frame rate and the pointer belong to the main window, which this layer
// cannot reach; the main window installs a setter for each at start-up.
// Without a setter the requests do nothing.

#include <functional>

// fps -1 turns frame pacing off.
void SetFrameRateSetter(std::function<void(int fps)> setter);
void SetCursorHiddenSetter(std::function<void(bool hidden)> setter);

void RequestFrameRate(int fps);
void RequestCursorHidden(bool hidden);
