#pragma once
// A sound device in virtual time: nothing plays until the test advances it,
// and the mix of every advance is kept for inspection. It can refuse
// cooperative levels, primary formats and buffer creations, and can pose as
// an emulated driver.

#include <mutex>
#include <set>
#include <vector>

#include "platform/dsound/sound_device.h"

class VirtualSoundDevice : public SoundDevice {
  public:
    explicit VirtualSoundDevice(int rate = 44100, int latency_frames = 441);

    int Rate() const override { return rate_; }
    int LatencyFrames() const override { return latency_; }
    bool Attach(SoundMixer* mixer) override;
    void Detach() override;
    bool IsEmulated() const override { return emulated_; }
    bool AcceptsCooperativeLevel(DWORD level) const override;
    bool AcceptsPrimaryFormat(const WAVEFORMATEX& format) const override;
    bool AcceptsBuffer(const DSBUFFERDESC& desc) override;

    // Mixes that many device frames, moving every playing buffer on.
    void Advance(int frames);
    void AdvanceMs(int ms) { Advance(static_cast<int>(static_cast<long long>(ms) * rate_ / 1000)); }
    // Every buffer of the attached mixer loses its memory.
    void LoseBuffers();

    void SetEmulated(bool emulated) { emulated_ = emulated; }
    void RefuseCooperativeLevel(DWORD level) { refused_levels_.insert(level); }
    void RefusePrimaryRate(DWORD rate) { refused_rates_.insert(rate); }
    // The next n buffer creations fail.
    void FailBufferCreations(int n) { failures_ = n; }

    // Flags of every secondary buffer creation asked for, failed ones too.
    std::vector<DWORD> RequestedBufferFlags();
    // The mix so far: interleaved 16-bit stereo frames.
    std::vector<int16_t> TakeOutput();

  private:
    int rate_;
    int latency_;
    bool emulated_ = false;
    std::set<DWORD> refused_levels_;
    std::set<DWORD> refused_rates_;
    int failures_ = 0;
    std::mutex mutex_;
    SoundMixer* mixer_ = nullptr;
    std::vector<DWORD> flags_;
    std::vector<int16_t> output_;
};

// Makes DirectSoundCreate hand out this device (or fail when it is null)
// until the scope ends; then the factory before it is back.
class ScopedSoundDevice {
  public:
    explicit ScopedSoundDevice(std::shared_ptr<SoundDevice> device);
    ~ScopedSoundDevice();
    ScopedSoundDevice(const ScopedSoundDevice&) = delete;
    ScopedSoundDevice& operator=(const ScopedSoundDevice&) = delete;

  private:
    SoundDeviceFactory previous_;
};
