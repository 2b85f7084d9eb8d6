/*
 * Declares the device flags, the DirectSound form of SoundSystem and the functions that create a
 * sound system. Handles carry the routing: those with kStreamHandleBit lead to the stream list,
 * other nonzero ones to the cache, and 0 means no sound. Samples and streams share one device
 * record and one fade list. Only the stream list has a lock here; the cache has none, so calls on
 * samples belong on one thread.
 */
#pragma once
// The sound system over DirectSound: a sample cache, the streams, and a
// fade worker that ramps volumes.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/fade_list.h"
#include "engine/sound/sample_cache.h"
#include "engine/sound/sound_system.h"
#include "engine/sound/stream_buffer.h"
#include "engine/sound/volume_conversion.h"

class Registry;
class VirtualFileSystem;

// Device flags.
constexpr int kSoundNoFocus = 1;   // buffers without focus flags
// Has no say over the focus flags when kSoundNoFocus is also set.
constexpr int kSoundPriority = 2;  // no exclusive level; global focus
// DirectSound refuses SetPan on a buffer created without the control flag.
constexpr int kSoundPan = 4;       // buffers with pan control
// A request only: 22050 Hz is used if the device refuses, and the rate is left alone at the normal
// cooperative level.
constexpr int kSoundHighRate = 8;  // output at 44100 Hz

// Owns the device, the sounds and the fade worker. The file system is borrowed and has to outlive
// it.
class DirectSoundSystem : public SoundSystem {
  public:
    DirectSoundSystem(VirtualFileSystem* file_system, HWND window, int flags, int amp, int scale,
                      int cache_limit);
    ~DirectSoundSystem() override;
    DirectSoundSystem(const DirectSoundSystem&) = delete;
    DirectSoundSystem& operator=(const DirectSoundSystem&) = delete;

    void FlushSampleCache() override;
    void SuspendStreams() override;
    void ResumeStreams() override;
    int LoadSampleFromReader(const WAVEFORMATEX* format, AudioStream* reader, int bytes,
                             const char* name) override;
    int LoadSampleFromMemory(const WAVEFORMATEX* format, const void* data, int bytes) override;
    int LoadSample(const char* name) override;
    int PlaySampleFromMemory(const WAVEFORMATEX* format, const void* data, int bytes, int volume,
                             int pan, int fade_ms) override;
    int PlaySample(const char* name, int volume, int pan, int fade_ms) override;
    int PlaySampleLooped(const char* name, int volume, int pan, int fade_ms) override;
    int OpenStream(const WAVEFORMATEX* format, AudioStream* reader, bool owns_reader) override;
    int OpenPcmStream(const WAVEFORMATEX* format, SampleReader* reader, bool owns_reader) override;
    int OpenFileStream(const char* name, int read_ahead_ms) override;
    int PlayFileStream(const char* name, int volume, int pan, int fade_ms,
                       int read_ahead_ms) override;
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade_ms,
                             int read_ahead_ms) override;
    void Stop(int handle, int fade_ms) override;
    void Pause(int handle, int fade_ms) override;
    void Resume(int handle, int fade_ms) override;
    void SetLoop(int handle, int start, int end) override;
    void ClearLoop(int handle) override;
    void SetVolume(int handle, int volume, int fade_ms) override;
    int GetVolume(int handle) override;
    void SetPan(int handle, int pan) override;
    int GetPan(int handle) override;
    bool IsValid(int handle) override;
    void FillStream(int handle) override;
    bool IsPlaying(int handle) override;
    // True once the device is open, even if no primary buffer could be had.
    bool IsInitialised() override { return device_.device != nullptr; }
    bool IsEnabled() override { return true; }
    bool IsAtEnd(int handle) override;

    // The sound object of a handle; the silent object when it names nothing.
    SoundBuffer* FindSound(int handle);
    const SoundDeviceRecord& Device() const { return device_; }
    FadeList& Fades() { return *fades_; }
    SampleCache& Cache() { return *cache_; }

  private:
    bool StartDirectSound(HWND window, int flags);
    int Start(int handle, int volume, int pan, int fade_ms, bool looped);
    int AddStream(std::shared_ptr<StreamBuffer> stream);
    void DropStreamsAtEnd();
    std::shared_ptr<StreamBuffer> FindStream(int handle);

    // A dead entry keeps its stream and is passed over by lookups until AddStream compacts the
    // list.
    struct StreamEntry {
        int handle;
        std::shared_ptr<StreamBuffer> stream;
        // Set when the stream is stopped for good; dead_streams_ must be raised in the same locked
        // section.
        bool dead;
    };

    VirtualFileSystem* file_system_;
    // The worker holds its own reference. Declared before cache_, which keeps a raw pointer to the
    // list and flushes through it when destroyed.
    std::shared_ptr<FadeList> fades_;
    SoundFadeThread fade_thread_;
    VolumeConversion conversion_;
    // What FindSound returns for a handle that names nothing; callers compare with its address to
    // skip work.
    SoundBuffer silent_;
    // Declared before the cache and the streams, so it is destroyed after them.
    SoundDeviceRecord device_;
    std::unique_ptr<SampleCache> cache_;
    // Lookups also come from video threads (FillStream).
    std::mutex streams_lock_;
    // Guarded by streams_lock_, as are the two counters below.
    std::vector<StreamEntry> streams_;  // oldest first
    // Must equal the number of dead entries, since the compaction test relies on it; a sweep sets
    // it back to 0.
    size_t dead_streams_ = 0;
    // Starting above the bit keeps stream handles apart from sample handles, which count up from
    // 1. Each accepted stream takes the next number.
    int next_stream_ = kStreamHandleBit + 1;
};

// A DirectSoundSystem; device flags 0 become kSoundNoFocus.
std::unique_ptr<SoundSystem> CreateSoundSystem(VirtualFileSystem* file_system, HWND window,
                                               int flags, int amp, int scale, int cache_limit);
// The sound system the configuration asks for ("\TROVIK\SoundInit",
// "SoundHQ", "VolumeAmp", "SampleCacheSize"); the silent one when sound is
// off or cannot start.
std::unique_ptr<SoundSystem> CreateConfiguredSoundSystem(Registry& registry,
                                                         VirtualFileSystem* file_system,
                                                         HWND window);
