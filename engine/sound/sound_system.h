#pragma once
// The one interface all sound goes through. Every sound is named by an int
// handle: 0 is no sound, samples count 1, 2, 3 ..., streams 0x40000001 and
// on. Volumes are 0..100, pans -100 (left) .. 100 (right), fades in ms.

#include <cstdint>

#include "platform/dsound/wave_format.h"

class AudioStream;
class SampleReader;

constexpr int kStreamHandleBit = 0x40000000;

class SoundSystem {
  public:
    virtual ~SoundSystem() = default;

    virtual void FlushSampleCache() = 0;
    virtual void SuspendStreams() = 0;
    virtual void ResumeStreams() = 0;
    // An idle cached sample of that name is reused.
    virtual int LoadSampleFromReader(const WAVEFORMATEX* format, AudioStream* reader, int bytes,
                                     const char* name) = 0;
    virtual int LoadSampleFromMemory(const WAVEFORMATEX* format, const void* data, int bytes) = 0;
    virtual int LoadSample(const char* name) = 0;
    virtual int PlaySampleFromMemory(const WAVEFORMATEX* format, const void* data, int bytes,
                                     int volume, int pan, int fade_ms) = 0;
    virtual int PlaySample(const char* name, int volume, int pan, int fade_ms) = 0;
    virtual int PlaySampleLooped(const char* name, int volume, int pan, int fade_ms) = 0;
    // A stream fed from a reader of any format; with owns_reader the stream
    // deletes the reader.
    virtual int OpenStream(const WAVEFORMATEX* format, AudioStream* reader, bool owns_reader) = 0;
    virtual int OpenPcmStream(const WAVEFORMATEX* format, SampleReader* reader,
                              bool owns_reader) = 0;
    virtual int OpenFileStream(const char* name, int read_ahead_ms) = 0;
    virtual int PlayFileStream(const char* name, int volume, int pan, int fade_ms,
                               int read_ahead_ms) = 0;
    virtual int PlayFileStreamLooped(const char* name, int volume, int pan, int fade_ms,
                                     int read_ahead_ms) = 0;
    virtual void Stop(int handle, int fade_ms) = 0;
    virtual void Pause(int handle, int fade_ms) = 0;
    virtual void Resume(int handle, int fade_ms) = 0;
    // end -1: to the end.
    virtual void SetLoop(int handle, int start, int end) = 0;
    virtual void ClearLoop(int handle) = 0;
    virtual void SetVolume(int handle, int volume, int fade_ms) = 0;
    virtual int GetVolume(int handle) = 0;
    virtual void SetPan(int handle, int pan) = 0;
    virtual int GetPan(int handle) = 0;
    virtual bool IsValid(int handle) = 0;
    // Refills a stream's ring now; any thread may call it.
    virtual void FillStream(int handle) = 0;
    virtual bool IsPlaying(int handle) = 0;
    virtual bool IsInitialised() = 0;
    virtual bool IsEnabled() = 0;
    virtual bool IsAtEnd(int handle) = 0;
};

// Silence that answers every call: loads give 0, nothing plays, every
// sound is at its end.
class NullSoundSystem : public SoundSystem {
  public:
    void FlushSampleCache() override {}
    void SuspendStreams() override {}
    void ResumeStreams() override {}
    int LoadSampleFromReader(const WAVEFORMATEX*, AudioStream*, int, const char*) override {
        return 0;
    }
    int LoadSampleFromMemory(const WAVEFORMATEX*, const void*, int) override { return 0; }
    int LoadSample(const char*) override { return 0; }
    int PlaySampleFromMemory(const WAVEFORMATEX*, const void*, int, int, int, int) override {
        return 0;
    }
    int PlaySample(const char*, int, int, int) override { return 0; }
    int PlaySampleLooped(const char*, int, int, int) override { return 0; }
    int OpenStream(const WAVEFORMATEX*, AudioStream*, bool) override { return 0; }
    int OpenPcmStream(const WAVEFORMATEX*, SampleReader*, bool) override { return 0; }
    int OpenFileStream(const char*, int) override { return 0; }
    int PlayFileStream(const char*, int, int, int, int) override { return 0; }
    int PlayFileStreamLooped(const char*, int, int, int, int) override { return 0; }
    void Stop(int, int) override {}
    void Pause(int, int) override {}
    void Resume(int, int) override {}
    void SetLoop(int, int, int) override {}
    void ClearLoop(int) override {}
    void SetVolume(int, int, int) override {}
    int GetVolume(int) override { return 0; }
    void SetPan(int, int) override {}
    int GetPan(int) override { return 0; }
    bool IsValid(int) override { return true; }
    void FillStream(int) override {}
    bool IsPlaying(int) override { return false; }
    bool IsInitialised() override { return true; }
    bool IsEnabled() override { return false; }
    bool IsAtEnd(int) override { return true; }
};

// The program's sound system; a silent one until the main window sets its
// own, and again after it is cleared.
SoundSystem& TheSoundSystem();
void SetTheSoundSystem(SoundSystem* system);
