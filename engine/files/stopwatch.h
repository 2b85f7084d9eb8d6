#pragma once
// Elapsed milliseconds of the winmm timer since the last restart.

#include "platform/kernel/win_types.h"

class Stopwatch {
  public:
    Stopwatch() { Restart(); }

    void Restart();
    // Correct across the 32-bit wrap of the timer.
    DWORD ElapsedMs() const;

  private:
    DWORD start_ = 0;
};
