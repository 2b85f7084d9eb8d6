/*
 * Checks frame clocks, which work out the frame to show from the time elapsed since they were
 * created or restarted instead of being stepped forward. The fixture puts a virtual clock in place
 * of the kernel's, so time moves only when a test moves it. A holding clock also depends on
 * earlier queries, because it repeats the last frame it was asked for.
 */
#include "framework/scene/time_base.h"

#include <gtest/gtest.h>

#include "platform/kernel/clock.h"

namespace {

class TimeBaseTest : public ::testing::Test {
protected:
    // Declared before the scoped installer, which keeps its address; members are destroyed in
    // reverse order, so the installer goes first.
    VirtualClock clock_{1000};
    ScopedKernelClock scoped_{&clock_};
};

// Time counts from the construction in here, so the virtual clock must already stand at the
// intended start. The frames play in the order given.
RefPtr<FrameClock> MakeClock(int speed, int loops, bool keep, std::initializer_list<int> frames) {
    auto c = MakeRef<FrameClock>(speed, loops, keep);
    for (int f : frames) c->AddFrame(f);
    return c;
}

TEST_F(TimeBaseTest, AFrameClockPlaysItsSequenceLoopsTimesThenEndsOrHolds) {
    struct Row {
        int ms;
        bool keep;
        int frame, step, position;
        bool finished;
    };
    // speed 10, loops 2, sequence 0 1 2: e = ms / 100, six steps in all.
    const Row rows[] = {
        {0, false, 0, 0, 0, false},   {99, false, 0, 0, 0, false},  {250, false, 2, 2, 2, false},
        {350, false, 0, 3, 0, false}, {599, false, 2, 5, 2, false}, {650, false, -1, -1, -1, true},
        {650, true, 2, 5, 2, false},  {5000, true, 2, 5, 2, false},
    };
    for (const Row& r : rows) {
        clock_.SetMs(1000);
        FrameClock c(10, 2, r.keep);
        c.AddFrameRange(0, 2);
        // The clock holds the last frame it showed.
        clock_.SetMs(1000 + 550);
        // This query at 550 ms reaches step 5, and the holding rows depend on it: at 650 ms they
        // repeat step 5 and frame 2. Time is then set back to the row's own moment.
        c.CurrentFrame();
        clock_.SetMs(1000 + static_cast<ULONGLONG>(r.ms));
        EXPECT_EQ(c.CurrentFrame(), r.frame) << r.ms << " keep " << r.keep;
        // At speed 10 a step lasts 100 ms. 350 ms is step 3, which is position 0 of the second
        // round; 650 ms would be step 6, past the last one.
        EXPECT_EQ(c.CurrentStep(), r.step) << r.ms;
        EXPECT_EQ(c.SequencePosition(), r.position) << r.ms;
        EXPECT_EQ(c.IsFinished(), r.finished) << r.ms;
        EXPECT_EQ(c.TotalSteps(), 6);
    }
}

TEST_F(TimeBaseTest, AClockWithoutLoopsNeverEnds) {
    auto held = MakeClock(8, 0, false, {0, 1, 2, 3, 2, 1});
    FrameClock& c = *held;
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        shown.push_back(c.CurrentFrame());
        clock_.AdvanceMs(125);
    }
    // Speed 8 makes 125 ms a step, so each sample advances by one. Steps 6 and 7 wrap round the
    // six entries to frames 0 and 1.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    clock_.AdvanceMs(3600 * 1000);
    EXPECT_FALSE(c.IsFinished());
    EXPECT_EQ(c.TotalSteps(), -1);
    EXPECT_GE(c.CurrentFrame(), 0);
}

TEST_F(TimeBaseTest, RestartBeginsAgainAndForgetsTheLastFrame) {
    auto held = MakeClock(10, 1, true, {4, 5});
    FrameClock& c = *held;
    clock_.AdvanceMs(150);
    EXPECT_EQ(c.CurrentFrame(), 5);
    clock_.AdvanceMs(1000);
    EXPECT_EQ(c.CurrentFrame(), 5);
    c.Restart();
    EXPECT_EQ(c.CurrentFrame(), 4);
    c.Restart();
    clock_.AdvanceMs(1000);
    EXPECT_EQ(c.CurrentFrame(), -1);  // held, but nothing was shown since the restart
    // Counts the four CurrentFrame calls above; neither restart sets the count back.
    EXPECT_EQ(c.ElapsedQueries(), 4);
}

TEST_F(TimeBaseTest, SequencesAreBuiltFromRangesAndAnEmptyOneIsOverAtOnce) {
    FrameClock c(5, 3, true);
    c.AddFrameRange(3, 5);
    // A range includes both ends, and one whose start lies above its end adds nothing.
    c.AddFrameRange(5, 3);
    EXPECT_EQ(c.Sequence(), (std::vector<int>{3, 4, 5}));
    c.InitDefault();
    EXPECT_EQ(c.Speed(), 0);
    EXPECT_EQ(c.Loops(), 1);
    EXPECT_FALSE(c.Keeps());
    EXPECT_TRUE(c.Sequence().empty());
    // A loop count of 0 normally means no end, but an empty sequence is finished under either
    // count.
    for (int loops : {0, 1}) {
        c.SetLoops(loops);
        EXPECT_EQ(c.CurrentFrame(), -1);
        EXPECT_EQ(c.SequencePosition(), -1);
        EXPECT_TRUE(c.IsFinished());
    }
    c.AddFrame(7);
    clock_.AdvanceMs(100000);  // speed 0: the first step for ever
    EXPECT_EQ(c.CurrentFrame(), 7);
}

TEST_F(TimeBaseTest, ACyclicClockCountsRoundAndNeverFinishes) {
    CyclicFrameClock c(4, 10);
    clock_.AdvanceMs(1230);
    // At speed 10, 1230 ms is step 12, and 12 modulo 4 frames is 0. The step count keeps growing
    // while the frame goes round.
    EXPECT_EQ(c.CurrentStep(), 12);
    EXPECT_EQ(c.CurrentFrame(), 0);
    clock_.AdvanceMs(100);
    EXPECT_EQ(c.SequencePosition(), 1);
    EXPECT_EQ(c.TotalSteps(), -1);
    EXPECT_FALSE(c.IsFinished());
    // With no frames there is nothing to count round, so the answer is -1 and no division by zero
    // may happen.
    CyclicFrameClock none(0, 10);
    EXPECT_EQ(none.CurrentFrame(), -1);
}

TEST_F(TimeBaseTest, ElapsedTimeSurvivesTheMillisecondWrap) {
    // Starts 50 ms before a 32-bit millisecond counter wraps. After 350 ms its low part reads 300,
    // and an unsigned difference still gives 350, which is step 3.
    clock_.SetMs(0xFFFFFFFFull - 49);
    auto held = MakeClock(10, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    FrameClock& c = *held;
    clock_.AdvanceMs(350);
    EXPECT_EQ(c.CurrentStep(), 3);
}

}  // namespace
