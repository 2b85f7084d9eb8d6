#pragma once
// The scene's sounds: a file name, a volume and the handle of the current
// playback. Sounds are tried under the module's sound folder first, then
// under the language's.

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"

class Sound : public RefCounted {
  public:
    Sound(const char* name, int volume) : volume_(volume), name_(name) {}
    ~Sound() override;

    virtual void Play() = 0;
    virtual void Preload() {}

    void Stop(int fade_ms);
    void Pause(int fade_ms);
    bool IsPlaying();
    void SetLoop(int start, int end);
    void SetVolume(int volume, int fade_ms);

    int Handle() const { return handle_; }
    int Volume() const { return volume_; }
    const String& FileName() const { return name_; }

  protected:
    int handle_ = 0;
    int volume_;
    String name_;
};

// A short sound, played from the sample cache.
class SampleSound : public Sound {
  public:
    using Sound::Sound;
    void Play() override;
    void Preload() override;
};

// A long sound, streamed from its file.
class StreamSound : public Sound {
  public:
    using Sound::Sound;
    void Play() override;

    static constexpr int kReadAheadMs = 5000;
};
