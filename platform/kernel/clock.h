#pragma once
// Time: the performance counter, the winmm millisecond timer and Sleep, all
// read through one replaceable clock so that tests can run on virtual time.

#include <atomic>

#include "platform/kernel/win_types.h"

// The counter runs at 10 MHz from the monotonic clock.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Milliseconds of the monotonic clock, 32 bits that wrap.
DWORD timeGetTime();
void Sleep(DWORD ms);
// Runs on the calling thread before every Sleep; the display shows there
// what was drawn before the program waits. Null: nothing.
void SetBeforeSleep(void (*hook)());

// The clock behind the calls above.
class KernelClock {
  public:
    virtual ~KernelClock() = default;
    // False when the machine has no performance counter.
    virtual bool Counter(LONGLONG& count) = 0;
    virtual bool Frequency(LONGLONG& frequency) = 0;
    virtual DWORD Milliseconds() = 0;
    virtual void Sleep(DWORD ms) = 0;
};

// Replaces the clock; null restores the real one. The clock must outlive
// its use (every thread reads it).
void SetKernelClock(KernelClock* clock);
KernelClock* GetKernelClock();

// A clock that moves only when told to. Sleep advances it by the time slept
// (and yields), so code that sleeps until a time has passed runs at once.
// Safe to use from several threads.
class VirtualClock : public KernelClock {
  public:
    static constexpr LONGLONG kFrequency = 10000000;

    explicit VirtualClock(ULONGLONG start_ms = 0) : ticks_(start_ms * (kFrequency / 1000)) {}

    void SetMs(ULONGLONG ms) { ticks_.store(ms * (kFrequency / 1000)); }
    void AdvanceMs(ULONGLONG ms) { ticks_.fetch_add(ms * (kFrequency / 1000)); }
    void AdvanceTicks(ULONGLONG ticks) { ticks_.fetch_add(ticks); }
    ULONGLONG Ms() const { return ticks_.load() / (kFrequency / 1000); }
    // Without a counter QueryPerformanceCounter and -Frequency fail.
    void SetHasCounter(bool has) { has_counter_.store(has); }
    // When false, Sleep only yields and time stands still.
    void SetSleepAdvances(bool advances) { sleep_advances_.store(advances); }

    bool Counter(LONGLONG& count) override;
    bool Frequency(LONGLONG& frequency) override;
    DWORD Milliseconds() override;
    void Sleep(DWORD ms) override;

  private:
    std::atomic<ULONGLONG> ticks_;
    std::atomic<bool> has_counter_{true};
    std::atomic<bool> sleep_advances_{true};
};

// Installs a clock for the life of the scope (a test's virtual clock).
class ScopedKernelClock {
  public:
    explicit ScopedKernelClock(KernelClock* clock) : previous_(GetKernelClock()) {
        SetKernelClock(clock);
    }
    ~ScopedKernelClock() { SetKernelClock(previous_); }
    ScopedKernelClock(const ScopedKernelClock&) = delete;
    ScopedKernelClock& operator=(const ScopedKernelClock&) = delete;

  private:
    KernelClock* previous_;
};
