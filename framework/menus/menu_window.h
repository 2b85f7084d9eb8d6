#pragma once
// The main window's title belongs to the main window, which the menus cannot
// reach; it installs a setter at start-up. Without one the call does nothing.
// (The pointer is hidden through RequestCursorHidden, framework/modules.)

#include <functional>

void SetWindowTitleSetter(std::function<void(const char* title)> setter);
void RequestWindowTitle(const char* title);
