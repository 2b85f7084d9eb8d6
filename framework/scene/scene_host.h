#pragma once
// What the scene asks of the program around it: the application's size, the
// current screen and the main window's timers. The main window installs its
// host; until then the scene sees a 640 x 480 application without a screen
// and timers are dropped.

#include "engine/config/ref_counted.h"

class Screen;
class TimerClient;

class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual int AppWidth() = 0;
    virtual int AppHeight() = 0;
    virtual RefPtr<Screen> CurrentScreen() = 0;
    // Timer entries hold their target weakly.
    virtual void AddTimerOnce(TimerClient* target, int intervalMs, int value) = 0;
    virtual void AddTimerRepeating(TimerClient* target, int intervalMs, int value) = 0;
    // value -1 removes every entry of the target.
    virtual bool RemoveTimers(TimerClient* target, int value) = 0;
};

SceneHost* TheSceneHost();
void SetTheSceneHost(SceneHost* host);

int SceneAppWidth();
int SceneAppHeight();
// Null without a host or a screen.
RefPtr<Screen> SceneCurrentScreen();
