/*
 * Checks the millisecond timer, the performance counter and Sleep, first on the real clock and
 * then on a VirtualClock. A ScopedKernelClock puts the virtual clock in place for its scope, after
 * which the same calls read from it. The counter runs at 10000000 ticks a second, so one
 * millisecond is 10000 ticks throughout.
 */
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The result of the call is ignored: count starts at zero, so a failed reading would show up as 0.
LONGLONG Counter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

TEST(KernelClockTest, RealClockIsMonotonicAndItsTwoReadingsAgree) {
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    const LONGLONG c0 = Counter();
    const auto start = std::chrono::steady_clock::now();
    Sleep(30);
    // The bound is one millisecond below the sleep to leave room for rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
    EXPECT_GE(Counter() - c0, 29 * 10000);
    // The timer is the counter in milliseconds, cut to 32 bits.
    const DWORD before = timeGetTime();
    const DWORD counter_ms = static_cast<DWORD>(Counter() / 10000);
    const DWORD after = timeGetTime();
    // The counter is read between two timer readings and must lie between them. Unsigned
    // subtraction keeps this true even if the 32-bit timer wraps in the meantime.
    EXPECT_LE(counter_ms - before, after - before);
}

struct VirtualCase {
    ULONGLONG ms;
    DWORD timer;  // timeGetTime: the low 32 bits
};

TEST(KernelClockTest, VirtualClockDrivesEveryReading) {
    const VirtualCase cases[] = {
        {0, 0},
        {1234, 1234},
        {0xFFFFFFFFull, 0xFFFFFFFFu},
        {0x100000005ull, 5},  // the timer wraps, the counter does not
    };
    VirtualClock clock;
    ScopedKernelClock use(&clock);
    for (const VirtualCase& c : cases) {
        SCOPED_TRACE(c.ms);
        clock.SetMs(c.ms);
        EXPECT_EQ(timeGetTime(), c.timer);
        EXPECT_EQ(Counter(), static_cast<LONGLONG>(c.ms) * 10000);
    }
}

TEST(KernelClockTest, VirtualSleepAdvancesTimeUnlessTold) {
    VirtualClock clock(100);
    ScopedKernelClock use(&clock);
    Sleep(25);
    EXPECT_EQ(timeGetTime(), 125u);
    clock.SetSleepAdvances(false);
    Sleep(25);
    EXPECT_EQ(timeGetTime(), 125u);
    clock.AdvanceTicks(5000);  // half a millisecond
    // The timer cuts fractions off: 125.5 ms still reads 125, and the next 5000 ticks complete
    // 126.
    EXPECT_EQ(timeGetTime(), 125u);
    clock.AdvanceTicks(5000);
    EXPECT_EQ(timeGetTime(), 126u);
}

TEST(KernelClockTest, VirtualClockWithoutCounterFailsTheCounterCalls) {
    VirtualClock clock(50);
    clock.SetHasCounter(false);
    ScopedKernelClock use(&clock);
    LARGE_INTEGER value{};
    // A value other than zero shows that the failing call writes 0 instead of leaving the output
    // alone.
    value.QuadPart = 99;
    EXPECT_FALSE(QueryPerformanceFrequency(&value));
    EXPECT_EQ(value.QuadPart, 0);
    EXPECT_FALSE(QueryPerformanceCounter(&value));
    EXPECT_EQ(timeGetTime(), 50u);
}

TEST(KernelClockTest, ScopedClockRestoresThePreviousOne) {
    VirtualClock outer(1000);
    VirtualClock inner(2000);
    {
        ScopedKernelClock use_outer(&outer);
        {
            ScopedKernelClock use_inner(&inner);
            EXPECT_EQ(timeGetTime(), 2000u);
        }
        EXPECT_EQ(timeGetTime(), 1000u);
    }
    // Null means that no replacement clock is installed, which is the state before the outer scope
    // began.
    EXPECT_EQ(GetKernelClock(), nullptr);
}

}  // namespace
