/*
 * Paces frames by timing each call to Pace against the one before and nudging the sleep by a step.
 */
#include "framework/app/frame_pacer.h"

#include <algorithm>

#include "engine/files/clock.h"
#include "platform/kernel/clock.h"

void FramePacer::Init() {
    index_ = 0;
    sleep_ = 0;
    times_.fill(NowMs());
    period_ = 0;
    largestSleep_ = 0;
    Pace();
}

void FramePacer::SetRate(int fps) {
    period_ = largestSleep_ = fps <= 0 ? 0 : 1000 / fps;
}

void FramePacer::Push(uint32_t time) {
    index_ = (index_ + 1) % kFrameTimes;
    times_[index_] = time;
}

void FramePacer::Pace() {
    Push(NowMs());
    const int previous = (index_ + kFrameTimes - 1) % kFrameTimes;
    // The clock wraps: the difference of two readings is what counts.
    const int d = static_cast<int>(times_[index_] - times_[previous]);
    // At 60 frames a second the period is 16: an interval of 15 ms adds 1, one of 16 takes 1 away.
    // The interval includes the previous sleep.
    sleep_ += period_ - d < 1 ? -1 : 1;
    sleep_ = std::min(std::max(sleep_, kMostCredit), largestSleep_);
    if (sleep_ > 0) Sleep(static_cast<DWORD>(sleep_));
}
