/*
 * Plays the mix through SDL's default output: SDL's audio thread calls back for 16-bit stereo and
 * the attached mixer fills it. The mixer pointer is shared with that thread, so it changes only
 * under the device lock. The device opens paused and first runs on Attach.
 */
#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/dsound/sound_device.h"
#include "platform/dsound/sound_mixer.h"

namespace {

class SdlSoundDevice : public SoundDevice {
  public:
    SdlSoundDevice() = default;
    ~SdlSoundDevice() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlSoundDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No format changes are allowed, so SDL converts if it must and the callback can count on
        // 4-byte frames.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) return false;
        rate_ = have.freq;
        latency_ = have.samples;
        return true;
    }

    int Rate() const override { return rate_; }
    int LatencyFrames() const override { return latency_; }

    bool Attach(SoundMixer* mixer) override {
        SDL_LockAudioDevice(device_);
        mixer_ = mixer;
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Detach() override {
        // Waits for a callback in progress, so the mixer may go once this returns; SDL keeps
        // running and gets silence.
        SDL_LockAudioDevice(device_);
        mixer_ = nullptr;
        SDL_UnlockAudioDevice(device_);
    }

  private:
    static void Callback(void* self, Uint8* stream, int length) {
        auto* device = static_cast<SdlSoundDevice*>(self);
        if (device->mixer_) {
            device->mixer_->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
        } else {
            std::memset(stream, 0, static_cast<size_t>(length));
        }
    }

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    int latency_ = 1024;
    SoundMixer* mixer_ = nullptr;
};

}  // namespace

std::shared_ptr<SoundDevice> OpenSdlSoundDevice() {
    // Returns before the object exists, because its destructor quits the subsystem; that same
    // destructor cleans up after a failed Open.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto device = std::make_shared<SdlSoundDevice>();
    if (!device->Open()) return nullptr;
    return device;
}
