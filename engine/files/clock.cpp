/*
 * Turns the performance counter, or timeGetTime without one, into milliseconds; the free NowMs
 * asks the single instance, which probes the counter once.
 */
#include "engine/files/clock.h"

#include "platform/kernel/clock.h"

namespace {
const Clock g_clock;
}

Clock::Clock() {
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        has_counter_ = true;
        frequency_ = frequency.QuadPart;
    }
}

DWORD Clock::NowMs() const {
    LARGE_INTEGER count{};
    if (!has_counter_ || !QueryPerformanceCounter(&count)) return timeGetTime();
    // count * 1000 / frequency, without letting the product overflow 64 bits.
    const ULONGLONG ticks = static_cast<ULONGLONG>(count.QuadPart);
    const ULONGLONG frequency = static_cast<ULONGLONG>(frequency_);
    // Whole seconds and the remainder convert apart: 25,000,000 ticks at 10,000,000 per second
    // give 2000 + 500 = 2500.
    return static_cast<DWORD>(ticks / frequency * 1000 + ticks % frequency * 1000 / frequency);
}

DWORD NowMs() { return g_clock.NowMs(); }
