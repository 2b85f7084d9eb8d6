/*
 * Answers time queries and sleeps through the installed clock, or through the system's monotonic
 * clock when none is installed. The choice is made anew in each call, so a replacement takes
 * effect at the next one. The shared pointers are stored with release and loaded with acquire, so
 * a reading thread sees the clock as set up before installation.
 */
#include "platform/kernel/clock.h"

#include <time.h>

#include <thread>

namespace {

class RealKernelClock : public KernelClock {
  public:
    bool Counter(LONGLONG& count) override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Ticks of 100 ns: 2 s and 500 ns give 20,000,005.
        count = static_cast<LONGLONG>(now.tv_sec) * VirtualClock::kFrequency + now.tv_nsec / 100;
        return true;
    }

    bool Frequency(LONGLONG& frequency) override {
        frequency = VirtualClock::kFrequency;
        return true;
    }

    DWORD Milliseconds() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Computed in 64 bits, then cut to 32: 4,294,968 s gives 704, so compare times by unsigned
        // difference.
        return static_cast<DWORD>(static_cast<ULONGLONG>(now.tv_sec) * 1000 +
                                  static_cast<ULONGLONG>(now.tv_nsec) / 1000000);
    }

    void Sleep(DWORD ms) override {
        if (ms == 0) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

// Constant-initialised: the clock works during static construction.
constinit RealKernelClock g_real_clock;
constinit std::atomic<KernelClock*> g_clock{nullptr};
constinit std::atomic<void (*)()> g_before_sleep{nullptr};

KernelClock& CurrentClock() {
    // Loaded once, so a clock removed meanwhile cannot turn the tested pointer null.
    KernelClock* clock = g_clock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : g_real_clock;
}

}  // namespace

void SetKernelClock(KernelClock* clock) { g_clock.store(clock, std::memory_order_release); }
KernelClock* GetKernelClock() { return g_clock.load(std::memory_order_acquire); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    LONGLONG value = 0;
    bool ok = CurrentClock().Counter(value);
    count->QuadPart = ok ? value : 0;
    return ok ? TRUE : FALSE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    LONGLONG value = 0;
    bool ok = CurrentClock().Frequency(value);
    frequency->QuadPart = ok ? value : 0;
    return ok ? TRUE : FALSE;
}

DWORD timeGetTime() { return CurrentClock().Milliseconds(); }

void SetBeforeSleep(void (*hook)()) { g_before_sleep.store(hook, std::memory_order_release); }

void Sleep(DWORD ms) {
    // Runs even for Sleep(0), and before the clock is looked up.
    if (void (*hook)() = g_before_sleep.load(std::memory_order_acquire)) hook();
    CurrentClock().Sleep(ms);
}

bool VirtualClock::Counter(LONGLONG& count) {
    // Written even when the result is false; QueryPerformanceCounter then reports 0.
    count = static_cast<LONGLONG>(ticks_.load());
    return has_counter_.load();
}

bool VirtualClock::Frequency(LONGLONG& frequency) {
    frequency = kFrequency;
    return has_counter_.load();
}

DWORD VirtualClock::Milliseconds() { return static_cast<DWORD>(Ms()); }

void VirtualClock::Sleep(DWORD ms) {
    // Sleeps add up: two threads sleeping 5 ms each move time by 10 ms, or 100,000 ticks.
    if (sleep_advances_.load()) AdvanceMs(ms);
    std::this_thread::yield();
}
