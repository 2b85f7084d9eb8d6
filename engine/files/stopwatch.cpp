/*
 * Measures intervals by unsigned subtraction, so 0xFFFFFFF0 to 0x10 gives 32.
 */
#include "engine/files/stopwatch.h"

#include "platform/kernel/clock.h"

void Stopwatch::Restart() { start_ = timeGetTime(); }

DWORD Stopwatch::ElapsedMs() const { return timeGetTime() - start_; }
