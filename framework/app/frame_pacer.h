#pragma once
// Keeps frames near the screen's frame rate: after every frame the sleep grows
// by 1 ms when the frame was quicker than the period and shrinks by 1 ms
// otherwise, with at most 10 ms of credit and never more than the period.

#include <array>
#include <cstdint>

class FramePacer {
public:
    static constexpr int kFrameTimes = 500;
    static constexpr int kMostCredit = -10;

    FramePacer() { Init(); }

    void Init();
    // Frames per second; 0 or less stops pacing.
    void SetRate(int fps);
    // After every presented frame.
    void Pace();

    int Period() const { return period_; }
    int CurrentSleep() const { return sleep_; }

private:
    void Push(uint32_t time);

    std::array<uint32_t, kFrameTimes> times_{};
    int index_ = 0;
    int period_ = 0;
    int largestSleep_ = 0;
    int sleep_ = 0;
};
