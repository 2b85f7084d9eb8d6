/*
 * Checks the millisecond clock and the stopwatch mostly against a virtual kernel clock, so large
 * times and 32-bit wraps need no real waiting. A scoped object puts the virtual clock in place
 * before the Clock or Stopwatch under test is built, and the test then moves time by hand. One
 * test uses the real clock instead and brackets a reading between two others.
 */
#include "engine/files/clock.h"

#include <gtest/gtest.h>

#include "engine/files/stopwatch.h"
#include "platform/kernel/clock.h"

namespace {

struct NowCase {
    const char* name;
    ULONGLONG ms;
    ULONGLONG extra_ticks;  // below a millisecond
    DWORD expected;
};

TEST(ClockTest, NowMsIsTheCounterInMilliseconds) {
    const NowCase cases[] = {
        {"zero", 0, 0, 0},
        {"a second and a half", 1500, 9999, 1500},
        {"keeps the low 32 bits", 0x100000010ull, 0, 0x10},
        // 5e12 ms is 5e16 ticks: ticks x 1000 would not fit in 64 bits.
        {"a counter far from zero", 5000000000000ull, 0, static_cast<DWORD>(5000000000000ull)},
    };
    VirtualClock virtual_clock;
    ScopedKernelClock use(&virtual_clock);
    const Clock clock;
    ASSERT_TRUE(clock.HasCounter());
    for (const NowCase& c : cases) {
        SCOPED_TRACE(c.name);
        virtual_clock.SetMs(c.ms);
        // A millisecond is 10000 ticks, so 9999 more must still read 1500: the result is cut down,
        // not rounded.
        virtual_clock.AdvanceTicks(c.extra_ticks);
        EXPECT_EQ(clock.NowMs(), c.expected);
        EXPECT_EQ(NowMs(), c.expected) << "the program's own clock";
    }
}

TEST(ClockTest, WithoutACounterNowMsIsTheTimer) {
    VirtualClock virtual_clock(777);
    virtual_clock.SetHasCounter(false);
    ScopedKernelClock use(&virtual_clock);
    const Clock clock;
    EXPECT_FALSE(clock.HasCounter());
    EXPECT_EQ(clock.Frequency(), 1000);
    EXPECT_EQ(clock.NowMs(), 777u);
    // The full sum is 0x100000000 + 780, and only its low 32 bits are returned.
    virtual_clock.AdvanceMs(0x100000000ull + 3);
    EXPECT_EQ(clock.NowMs(), 780u);
}

// Both read the same monotonic clock: a NowMs reading lies between two
// timer readings taken around it.
TEST(ClockTest, RealNowMsAgreesWithTheTimer) {
    for (int i = 0; i < 3; ++i) {
        const DWORD before = timeGetTime();
        const DWORD now = NowMs();
        const DWORD after = timeGetTime();
        // Unsigned differences stay right if the timer wraps between readings, and a reading
        // earlier than the first would give a huge value and fail.
        EXPECT_LE(now - before, after - before);
        Sleep(10);
    }
}

struct StopwatchCase {
    const char* name;
    ULONGLONG start_ms;
    ULONGLONG advance_ms;
};

TEST(StopwatchTest, ElapsedIsTheTimerSinceTheRestart) {
    const StopwatchCase cases[] = {
        {"nothing passed", 500, 0},
        {"some time", 500, 1234},
        {"across the timer's wrap", 0xFFFFFFF0ull, 0x20},
        {"from the wrap itself", 0x100000000ull, 99},
    };
    VirtualClock virtual_clock;
    ScopedKernelClock use(&virtual_clock);
    for (const StopwatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        virtual_clock.SetMs(c.start_ms);
        Stopwatch watch;
        // In the wrap case the timer goes from 0xFFFFFFF0 to 0x10, and the 32-bit difference is
        // still 0x20.
        virtual_clock.AdvanceMs(c.advance_ms);
        EXPECT_EQ(watch.ElapsedMs(), c.advance_ms);
        watch.Restart();
        EXPECT_EQ(watch.ElapsedMs(), 0u);
        Sleep(7);  // virtual: moves the clock
        EXPECT_EQ(watch.ElapsedMs(), 7u);
    }
}

}  // namespace
