#pragma once
// The engine's time base.

#include "platform/kernel/win_types.h"

// How NowMs reads time; the one instance is made by static construction.
class Clock {
  public:
    Clock();

    // Milliseconds: the performance counter x 1000 / frequency when the
    // machine has a counter, else timeGetTime. Callers keep the low 32 bits
    // and compare differences.
    DWORD NowMs() const;
    bool HasCounter() const { return has_counter_; }
    LONGLONG Frequency() const { return frequency_; }

  private:
    bool has_counter_ = false;
    LONGLONG frequency_ = 1000;
};

DWORD NowMs();
