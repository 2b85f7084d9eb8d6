#pragma once
// The mixer behind DirectSound: every secondary buffer keeps its own PCM
// format and is resampled (libswresample) into one 16-bit stereo stream at
// the device's rate. Each buffer has its own lock, so the mixing thread, the
// main thread, stream workers and video threads may all use buffers at once.
// Lock order: the mixer's list, then a buffer.
//
// The play cursor runs in exact steps of the two rates, whatever the
// resampler does; the resampler only makes the sound, reading at most a
// filter's half length ahead of the play cursor (well inside the part between
// the play and the write cursor, which writers leave alone).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/dsound.h"

class SoundMixer;

// The mix being made: one plane per side.
struct MixPlanes {
    int32_t* left;
    int32_t* right;
};

class MixerBuffer : public CountedComObject<IDirectSoundBuffer> {
  public:
    // format must be valid PCM; bytes a multiple of its block alignment.
    MixerBuffer(std::shared_ptr<SoundMixer> mixer, const WAVEFORMATEX& format, DWORD bytes,
                DWORD flags, int latency_frames);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, DWORD* bytes1, LPVOID* ptr2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT Restore() override;

    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);
    // The offsets set, for tests.
    std::vector<DWORD> NotificationOffsets();
    DWORD Flags() const { return flags_; }
    // The memory is gone until Restore.
    void Lose();
    // Adds this buffer's next frames to the mix (left, right pairs). An
    // inaudible buffer moves on without sounding.
    void MixInto(const MixPlanes& mix, int frames, int device_rate, bool audible);

  private:
    class Resampler;

    ~MixerBuffer() override;
    DWORD PlayBytesLocked() const;
    void UpdateGainsLocked();
    // Moves the play cursor over frames device frames; the frames it sounds.
    int AdvanceLocked(int frames);
    // Adds frames device frames of sound from the play position start.
    void RenderLocked(const MixPlanes& mix, int frames, uint64_t start);
    template <int Bits, int Channels>
    void AddDirect(const MixPlanes& mix, int frames, uint32_t first);
    void AddResampled(const MixPlanes& mix, int frames);
    // Whether bytes written at [offset, offset + bytes) reach frames the
    // resampler has read ahead.
    bool OverlapsReadAheadLocked(DWORD offset, DWORD bytes) const;

    struct Staging {
        DWORD offset;
        DWORD bytes;
        std::unique_ptr<uint8_t[]> data;
    };

    std::shared_ptr<SoundMixer> mixer_;
    std::mutex mutex_;
    WAVEFORMATEX format_;
    DWORD flags_;
    DWORD size_;
    DWORD align_;
    uint32_t frames_;
    std::unique_ptr<int16_t[]> words_;  // the buffer's bytes, 16-bit aligned
    uint8_t* bytes_;
    DWORD latency_bytes_;
    uint64_t position_ = 0;   // frames, 32.32 fixed point
    DWORD set_position_ = 0;  // bytes, as last set, until the mixer moves on
    bool position_was_set_ = true;
    uint64_t step_ = 0;
    int step_rate_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    LONG volume_ = 0;
    LONG pan_ = 0;
    int32_t gain_left_ = 65536;
    int32_t gain_right_ = 65536;
    std::vector<DSBPOSITIONNOTIFY> notifications_;
    std::vector<Staging> staging_;
    std::unique_ptr<Resampler> resampler_;
    // The resampler starts again at the play cursor on the next mix.
    bool restart_ = true;
};

class SoundMixer {
  public:
    explicit SoundMixer(int rate) : rate_(rate) {}
    int Rate() const { return rate_; }
    // Fills frames 16-bit stereo frames.
    void Mix(int16_t* out, int frames);
    void Add(MixerBuffer* buffer);
    void Remove(MixerBuffer* buffer);
    void LoseAll();
    // Buffers without DSBCAPS_GLOBALFOCUS or DSBCAPS_STICKYFOCUS are silent
    // while the program is inactive (once a window owns the device).
    void SetFollowsFocus(bool follows) { follows_focus_ = follows; }

  private:
    int rate_;
    std::atomic<bool> follows_focus_{false};
    std::mutex mutex_;
    std::vector<MixerBuffer*> buffers_;
    std::vector<int32_t> left_;
    std::vector<int32_t> right_;
};

// Gain in 1/65536 for hundredths of a decibel (-10000 and below are silent).
int32_t GainFromHundredthsDb(LONG level);
