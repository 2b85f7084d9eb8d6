/*
 * Moves sound volumes in steps on a worker thread. Add records a ramp from the sound's present
 * volume, StepAt advances the live ramps by elapsed time, and a finished ramp runs its end actions
 * and is marked dead for a later push to erase. One mutex is held through a whole step, so a sound
 * may be freed once Remove has returned.
 */
#include "engine/sound/fade_list.h"

#include <algorithm>

#include "engine/sound/sound_buffer.h"

// Clearing the action keeps a replaced ramp from running its pending stop; duration 0 lets the
// next step retire the entry.
void FadeList::NeutraliseLocked(SoundBuffer* sound) {
    for (Fade& f : fades_) {
        if (!f.dead && f.sound == sound) {
            f.sound = nullptr;
            f.duration = 0;
            f.action = 0;
        }
    }
}

void FadeList::PushLocked(const Fade& fade) {
    if (fades_.size() < 2 * dead_) {
        fades_.erase(
            std::remove_if(fades_.begin(), fades_.end(), [](const Fade& f) { return f.dead; }),
            fades_.end());
        dead_ = 0;
    }
    fades_.push_back(fade);
}

void FadeList::Add(SoundBuffer* sound, LONG target, int duration_ms, int action) {
    if (!sound) return;
    std::lock_guard<std::mutex> hold(lock_);
    NeutraliseLocked(sound);
    const LONG current = sound->GetVolume();
    if (current == target) {
        // Nothing to ramp, but an end action still has to happen.
        if (action & kFadeStop) sound->Stop();
        if (action & kFadeFinish) sound->Finish();
        return;
    }
    PushLocked(Fade{sound, target - current, target, Now(), duration_ms, action, false});
}

void FadeList::Remove(SoundBuffer* sound) {
    std::lock_guard<std::mutex> hold(lock_);
    NeutraliseLocked(sound);
}

void FadeList::Step() { StepAt(Now()); }

void FadeList::StepAt(DWORD t) {
    std::lock_guard<std::mutex> hold(lock_);
    for (Fade& f : fades_) {
        if (f.dead) continue;
        // The clock is read before the lock is taken, so a ramp added in between may start after
        // t. The signed difference makes that slightly negative instead of huge.
        const int64_t elapsed = static_cast<int32_t>(t - f.start);
        if (elapsed < f.duration) {
            // Must precede the division, as a neutralised ramp has duration 0.
            if (!f.sound) continue;
            // From -3000 to -1000 over 400 ms delta is 2000, so after 100 ms this gives 500 - 1000
            // - 2000 = -2500.
            LONG v = static_cast<LONG>(static_cast<int64_t>(f.delta) * elapsed / f.duration) +
                     f.target - f.delta;
            if ((f.delta > 0 && v > f.target) || (f.delta < 0 && v < f.target)) v = f.target;
            f.sound->SetVolume(v);
            continue;
        }
        if (f.sound) {
            f.sound->SetVolume(f.target);
            if (f.action & kFadeStop) f.sound->Stop();
            if (f.action & kFadeFinish) f.sound->Finish();
        }
        f.dead = true;
        ++dead_;
    }
}

int FadeList::Count() {
    std::lock_guard<std::mutex> hold(lock_);
    int n = 0;
    for (const Fade& f : fades_) n += !f.dead && f.sound;
    return n;
}

// The lambda's own reference keeps the list alive while the worker runs.
bool SoundFadeThread::Start(std::shared_ptr<FadeList> fades) {
    return worker_.Start([fades](WorkerControl& control) -> unsigned {
        control.Publish(fades.get());
        if (control.WaitForStart()) {
            do {
                fades->Step();
            } while (control.WaitForWake(kStepMs));
        }
        control.Publish(nullptr);
        return 0;
    });
}
