/*
 * Runs a FramePacer on a virtual clock and checks the sleep it settles on, how fast it gets there
 * and its two bounds, kMostCredit and the period. The clock is put in use before the pacer is
 * made, so the test alone decides how long a frame takes.
 */
#include "framework/app/frame_pacer.h"

#include <gtest/gtest.h>

#include "platform/kernel/clock.h"

namespace {

struct Case {
    const char* name;
    int fps;
    int workMs;       // what each frame takes before it is paced
    int settledLow;   // the sleep after 200 frames lies in [low, high]
    int settledHigh;
};

TEST(FramePacer, SleepSettlesTowardThePeriod) {
    const Case cases[] = {
        {"no rate: never sleeps", 0, 5, -10, 0},
        {"quick frames sleep the rest of the period", 50, 5, 14, 16},
        {"frames longer than the period run on credit", 50, 30, -10, -10},
        {"a frame exactly the period long", 100, 10, -10, -9},
        {"the sleep never exceeds the period", 10, 0, 99, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start lies 256 ms below 2^32. Even the case that never sleeps advances 200 * 5 =
        // 1000 ms, so the wrap falls inside its run.
        VirtualClock clock(0xFFFFFF00ull);  // the 32-bit clock wraps meanwhile
        ScopedKernelClock use(&clock);
        FramePacer pacer;
        pacer.SetRate(c.fps);
        int slept = 0;
        for (int frame = 0; frame < 200; ++frame) {
            clock.AdvanceMs(static_cast<ULONGLONG>(c.workMs));
            const ULONGLONG before = clock.Ms();
            pacer.Pace();
            slept += static_cast<int>(clock.Ms() - before);
            EXPECT_GE(pacer.CurrentSleep(), FramePacer::kMostCredit);
            EXPECT_LE(pacer.CurrentSleep(), pacer.Period());
        }
        EXPECT_GE(pacer.CurrentSleep(), c.settledLow);
        EXPECT_LE(pacer.CurrentSleep(), c.settledHigh);
        if (c.fps <= 0) {
            EXPECT_EQ(slept, 0);
        }
    }
}

TEST(FramePacer, SleepChangesOneMillisecondAFrame) {
    VirtualClock clock(1000);
    clock.SetSleepAdvances(false);  // frames take no time at all
    ScopedKernelClock use(&clock);
    FramePacer pacer;
    EXPECT_EQ(pacer.Period(), 0);
    pacer.SetRate(40);
    EXPECT_EQ(pacer.Period(), 25);
    // Checks -1 to 24 and paces after each check; the 26th call brings the sleep to 25, the period
    // of 1000 / 40.
    for (int expected = 0; expected <= 25; ++expected) {
        // Init's own frame left the sleep at -1.
        EXPECT_EQ(pacer.CurrentSleep(), expected - 1);
        pacer.Pace();
    }
    EXPECT_EQ(pacer.CurrentSleep(), 25);
    pacer.Pace();
    EXPECT_EQ(pacer.CurrentSleep(), 25);
    // Dropping the rate takes the sleep from 25 to 0 in one frame, not by a millisecond.
    pacer.SetRate(0);
    pacer.Pace();
    EXPECT_EQ(pacer.CurrentSleep(), 0);
}

}  // namespace
