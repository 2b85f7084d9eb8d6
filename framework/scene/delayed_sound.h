#pragma once
// A sound played once after a delay, while its creator still holds it.

#include "engine/config/strings.h"
#include "engine/sound/sound.h"
#include "framework/scene/timer_client.h"

class DelayedSound : public RefCounted, public TimerClient {
public:
    // Adds a one-shot timer of the delay for itself.
    DelayedSound(const char* wavName, int delayMs);

    // Plays the sound (a cached sample at volume 100).
    void OnTimer(int elapsedMs, int value) override;
    RefCounted* CountedObject() override { return this; }

    const RefPtr<Sound>& GetSound() const { return sound_; }

private:
    String name_;
    RefPtr<Sound> sound_;
};
