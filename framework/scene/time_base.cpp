/*
 * Turns elapsed milliseconds into steps and steps into frame numbers. Nothing advances by itself:
 * a query reads the time through ElapsedSteps, and FrameClock asks Playing whether that step lies
 * inside its loops before indexing the sequence.
 */
#include "framework/scene/time_base.h"

#include <cstdint>

#include "engine/files/clock.h"

TimeBase::TimeBase(int speed) : start_(NowMs()), speed_(speed) {}

void TimeBase::Restart() { start_ = NowMs(); }

long long TimeBase::ElapsedSteps() {
    ++queries_;
    // Milliseconds wrap at 32 bits; the difference is taken as signed.
    const auto elapsed = static_cast<std::int32_t>(NowMs() - start_);
    // Widened before multiplying, so that a long run times the speed does not overflow 32 bits. At
    // speed 12, 250 ms give 3000 / 1000 = 3 steps.
    return static_cast<long long>(elapsed) * speed_ / 1000;
}

FrameClock::FrameClock(int speed, int loops, bool keep) : TimeBase(speed), loops_(loops), keep_(keep) {}

void FrameClock::InitDefault() {
    speed_ = 0;
    loops_ = 1;
    keep_ = false;
    sequence_.clear();
}

void FrameClock::AddFrameRange(int first, int last) {
    // The counter is wider than int, so the loop still ends when last is the largest int.
    for (long long f = first; f <= last; ++f) sequence_.push_back(static_cast<int>(f));
}

void FrameClock::Restart() {
    TimeBase::Restart();
    lastFrame_ = -1;
}

long long FrameClock::Total() const {
    return static_cast<long long>(loops_) * static_cast<long long>(sequence_.size());
}

bool FrameClock::Playing(long long e) const {
    // An empty sequence cannot be played: it counts as ended at once.
    if (sequence_.empty() || e < 0) return false;
    // Two loops over three frames make a Total of 6: steps 0 to 5 play, step 6 is past the end.
    return loops_ <= 0 || e < Total();
}

int FrameClock::CurrentFrame() {
    const long long e = ElapsedSteps();
    if (Playing(e)) {
        lastFrame_ = sequence_[static_cast<std::size_t>(e % static_cast<long long>(sequence_.size()))];
        return lastFrame_;
    }
    return keep_ ? lastFrame_ : -1;
}

int FrameClock::CurrentStep() {
    const long long e = ElapsedSteps();
    if (Playing(e)) return static_cast<int>(e);
    return keep_ ? static_cast<int>(Total() - 1) : -1;
}

int FrameClock::SequencePosition() {
    const long long e = ElapsedSteps();
    const long long n = static_cast<long long>(sequence_.size());
    if (Playing(e)) return static_cast<int>(e % n);
    return keep_ ? static_cast<int>(n - 1) : -1;
}

int FrameClock::TotalSteps() { return loops_ <= 0 ? -1 : static_cast<int>(Total()); }

bool FrameClock::IsFinished() {
    // A keeping clock never reports an end, even after its last step.
    if (keep_) return false;
    return !Playing(ElapsedSteps());
}

CyclicFrameClock::CyclicFrameClock(int n, int speed) : TimeBase(speed), n_(n) {}

int CyclicFrameClock::CurrentFrame() { return SequencePosition(); }

int CyclicFrameClock::CurrentStep() { return static_cast<int>(ElapsedSteps()); }

int CyclicFrameClock::SequencePosition() {
    const long long e = ElapsedSteps();
    // A count of 0 would divide by zero, and a negative step would give a negative remainder.
    if (n_ <= 0 || e < 0) return -1;
    return static_cast<int>(e % n_);
}
