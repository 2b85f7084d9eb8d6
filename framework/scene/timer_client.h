#pragma once
// Targets of the main window's timers. Timer entries hold them weakly
// (through the counted object behind the interface), so a target that went
// away is simply not called.

#include "engine/config/ref_counted.h"

class TimerClient : public CountedInterface {
public:
    // elapsedMs: since the timer was added.
    virtual void OnTimer(int elapsedMs, int value) = 0;

protected:
    ~TimerClient() = default;
};
