#pragma once
// Volume ramps, stepped by the fade worker every 100 ms. The list's lock
// serialises the worker with the main thread's adds and removals; a sound
// is removed from the list before it is deleted.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/files/stopwatch.h"
#include "engine/files/worker_thread.h"
#include "platform/kernel/win_types.h"

class SoundBuffer;

// End actions, as bits.
constexpr int kFadeStop = 1;
constexpr int kFadeFinish = 2;

class FadeList {
  public:
    // A ramp from the sound's current volume to target (DirectSound units);
    // any earlier ramp of the sound is dropped first.
    void Add(SoundBuffer* sound, LONG target, int duration_ms, int action);
    // The sound's ramp ends harmlessly at the next step.
    void Remove(SoundBuffer* sound);
    // One step at the list's clock.
    void Step();
    // One step at time t (ms of the list's clock).
    void StepAt(DWORD t);
    DWORD Now() const { return clock_.ElapsedMs(); }
    // Live ramps.
    int Count();

  private:
    struct Fade {
        SoundBuffer* sound;
        LONG delta;  // target minus the volume when the ramp began
        LONG target;
        DWORD start;
        int duration;
        int action;
        bool dead;
    };
    void NeutraliseLocked(SoundBuffer* sound);
    void PushLocked(const Fade& fade);

    std::mutex lock_;
    std::vector<Fade> fades_;
    size_t dead_ = 0;
    Stopwatch clock_;
};

// The worker that steps a fade list every 100 ms.
class SoundFadeThread {
  public:
    SoundFadeThread() = default;
    ~SoundFadeThread() { Stop(); }
    // Starts the worker; it waits for Release before its first step.
    bool Start(std::shared_ptr<FadeList> fades);
    void Release() { worker_.Wake(); }
    // Waits for the worker to end.
    void Stop() { worker_.Stop(-1); }

    static constexpr int kStepMs = 100;

  private:
    WorkerThread worker_;
};
