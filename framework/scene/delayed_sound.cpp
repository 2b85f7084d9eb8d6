/*
 * Registers itself for a one-shot timer when built, then creates and plays the sample when the
 * timer fires.
 */
#include "framework/scene/delayed_sound.h"

#include "framework/scene/scene_host.h"

DelayedSound::DelayedSound(const char* wavName, int delayMs) : name_(wavName) {
    if (SceneHost* host = TheSceneHost()) host->AddTimerOnce(this, delayMs, 0);
}

void DelayedSound::OnTimer(int, int) {
    sound_ = RefPtr<Sound>(new SampleSound(name_.c_str(), 100));
    sound_->Play();
}
