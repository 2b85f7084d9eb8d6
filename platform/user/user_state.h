#pragma once
// Shared by the window and the message-queue code of this folder only.

#include <string>
#include <utility>
#include <vector>

#include "platform/user/scripted_input.h"
#include "platform/user/user.h"

struct WindowRecord {
    HWND hwnd = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<std::pair<std::string, HANDLE>> properties;
    bool visible = false;
    bool shownOnce = false;
    bool destroying = false;
    std::string title;  // Windows-1250
};

// The record of a live window, or null. Main thread.
WindowRecord* FindWindowRecord(HWND window);
// Any thread.
bool IsLiveWindow(HWND window);
// Calls the window's procedure at once; 0 for a window that is gone.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The live window whose SDL window that is, or null.
HWND LiveWindowShowing(const void* sdlWindow);
// Where input goes: the most recently shown live window, or null.
HWND InputWindow();

// Queue side, called by the window code.
void PostToQueueFront(const MSG& msg);
void DropMessagesFor(HWND window);
// A window became visible: the program becomes active when it was not.
void ActivateFor(HWND window);
// The last window went away: the next one shown activates the program again.
void DeactivateQuietly();
SIZE ScriptDesktop();

// Input in window pixels -> messages, shared by SDL's events and the script.
void TranslateInput(HWND window, const ScriptedEvent& event);

// Appends a message that input produced.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Takes in SDL's pending events (SDL input only; nothing without SDL video).
void PumpSdlEvents();
// Blocks until SDL has an event; false when SDL's video is not running.
bool WaitForSdlEvent();
// Makes a blocked WaitForSdlEvent return (any thread).
void WakeSdlWait();
// Focus gained or lost: WM_ACTIVATEAPP posted when the state changes.
void SetActiveFromInput(HWND window, bool active);
