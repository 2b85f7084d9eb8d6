#pragma once
// Clocks that pick an animation's frame from the milliseconds elapsed since
// they were (re)started: e = elapsed ms x speed / 1000 steps.

#include <vector>

#include "engine/config/ref_counted.h"
#include "platform/crt/win_types.h"

class TimeBase : public RefCounted {
public:
    // Starts now.
    explicit TimeBase(int speed);

    virtual void Restart();
    // The frame number to show, -1 for none.
    virtual int CurrentFrame() = 0;
    virtual int CurrentStep() = 0;
    // The position inside the sequence.
    virtual int SequencePosition() = 0;
    // -1 for a clock without end.
    virtual int TotalSteps() = 0;
    virtual bool IsFinished() = 0;

    int Speed() const { return speed_; }
    void SetSpeed(int framesPerSecond) { speed_ = framesPerSecond; }
    // How many times the elapsed steps were asked for.
    int ElapsedQueries() const { return queries_; }

protected:
    // Steps since the start, truncated toward zero; counts the query.
    long long ElapsedSteps();

    DWORD start_;
    int speed_;
    int queries_ = 0;
};

// Plays a sequence of frame numbers a number of times, or for ever.
class FrameClock : public TimeBase {
public:
    // loops 0 or less: endless. keep: hold the last frame after the end.
    FrameClock(int speed, int loops, bool keep);

    // Speed 0, one loop, no keep, empty sequence.
    void InitDefault();
    // first, first + 1, ..., last; nothing when last < first.
    void AddFrameRange(int first, int last);
    void AddFrame(int frame) { sequence_.push_back(frame); }

    void Restart() override;
    int CurrentFrame() override;
    int CurrentStep() override;
    int SequencePosition() override;
    int TotalSteps() override;
    bool IsFinished() override;

    void SetLoops(int loops) { loops_ = loops; }
    void SetKeep(bool keep) { keep_ = keep; }
    int Loops() const { return loops_; }
    bool Keeps() const { return keep_; }
    const std::vector<int>& Sequence() const { return sequence_; }

private:
    // Whether step e lies inside the play; an empty sequence has no steps.
    bool Playing(long long e) const;
    long long Total() const;

    int loops_;
    int lastFrame_ = -1;
    bool keep_;
    std::vector<int> sequence_;
};

// Frames 0 .. n - 1 over and over; never finished.
class CyclicFrameClock : public TimeBase {
public:
    CyclicFrameClock(int n, int speed);

    int CurrentFrame() override;
    int CurrentStep() override;
    int SequencePosition() override;
    int TotalSteps() override { return -1; }
    bool IsFinished() override { return false; }

private:
    int n_;
};
