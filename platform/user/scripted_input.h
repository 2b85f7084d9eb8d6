#pragma once
// The headless message queue: windows are made without SDL and the input
// comes from a script of events that tests set up, so window code runs
// without SDL video. The same translation as for SDL's events turns each
// scripted event into messages.

#include <string>
#include <vector>

#include "platform/user/user.h"

struct ScriptedEvent {
    enum Kind {
        kMouseMove,   // x, y in window pixels (full screen: of the desktop)
        kButtonDown,  // button 1 left, 3 right, at x, y
        kButtonUp,
        kText,     // text, UTF-8
        kKeyDown,  // key: a virtual-key code; repeat: held down
        kFocusGained,
        kFocusLost,
        kCloseRequest,  // the user closes the window
        kMoved,         // the window's client area moved to x, y
        // Nothing arrives until the program has found the queue empty once
        // (PeekMessageA answered FALSE, or WaitMessage was called).
        kIdle,
    };
    Kind kind = kIdle;
    int x = 0;
    int y = 0;
    int button = 0;
    WPARAM key = 0;
    bool repeat = false;
    std::string text;

    static ScriptedEvent MouseMove(int x, int y) { return {kMouseMove, x, y}; }
    static ScriptedEvent ButtonDown(int button, int x, int y) {
        return {kButtonDown, x, y, button};
    }
    static ScriptedEvent ButtonUp(int button, int x, int y) { return {kButtonUp, x, y, button}; }
    static ScriptedEvent Text(std::string utf8) {
        ScriptedEvent e{kText};
        e.text = std::move(utf8);
        return e;
    }
    static ScriptedEvent KeyDown(WPARAM key, bool repeat = false) {
        ScriptedEvent e{kKeyDown};
        e.key = key;
        e.repeat = repeat;
        return e;
    }
    static ScriptedEvent Of(Kind kind) { return {kind}; }
    static ScriptedEvent Moved(int x, int y) { return {kMoved, x, y}; }
};

// From now on new windows are windowless (full screen they cover a desktop
// of the given size) and input comes only from the script. Empties the
// queue and drops any script left from before.
void UseScriptedInput(SIZE desktop = SIZE{1024, 768});
// Back to SDL windows and SDL input (the default). Windows that exist stay.
void UseSdlInput();
bool IsScriptedInput();

// Appends to the script, from any thread; wakes WaitMessage. Events go to
// the most recently shown window that exists.
void AppendScript(const std::vector<ScriptedEvent>& events);
// Events not yet delivered.
int ScriptEventsLeft();
