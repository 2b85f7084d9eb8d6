#pragma once
// The timing rules of threaded playback as plain functions of time, so that
// they can be checked without a clock.

#include <algorithm>
#include <cstdint>

// No single wait of a video thread is longer, whatever the film's rate says,
// so that a stop request is always seen soon.
inline constexpr int kMaxVideoWaitMs = 1000;

// Frames to advance: those due by now that were not shown, at least 1 and at
// most cap (itself at least 1, so a film whose rate gives no frames in two
// seconds still moves one frame a pass).
inline int DueFrames(uint32_t framesByNow, int shown, int cap) {
    const int64_t due = int64_t{framesByNow} + 1 - shown;
    return static_cast<int>(std::clamp<int64_t>(due, 1, std::max(cap, 1)));
}

// The lead before each frame's time and the window of present times that
// keep it: a present slower than the window's top raises all three by 1 (to
// a lead of 30 at most), one faster than its bottom lowers them (never
// below 1; whole-millisecond times stop at 2, where the bottom is 0).
struct PlaybackLead {
    static constexpr int kMin = 1;
    static constexpr int kMax = 30;

    int lead = 11;
    int low = 9;
    int high = 13;

    void Adapt(int64_t presentMs) {
        if (presentMs > high && lead < kMax) {
            ++lead, ++low, ++high;
        } else if (presentMs < low && lead > kMin) {
            --lead, --low, --high;
        }
    }
};

// How long to sleep before presenting a frame due at frameMs when elapsedMs
// have passed; negative when the thread is late.
inline int64_t WaitBeforePresent(uint32_t frameMs, int lead, uint32_t elapsedMs) {
    return int64_t{frameMs} - lead - int64_t{elapsedMs} - 3;
}

// The wait between passes: half the last one, 2 when that is below 4.
inline int64_t HalveWait(int64_t wait) {
    const int64_t half = wait / 2;
    return half < 4 ? 2 : half;
}

// A wait as the thread really waits it.
inline int BoundedWait(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, kMaxVideoWaitMs)); }
