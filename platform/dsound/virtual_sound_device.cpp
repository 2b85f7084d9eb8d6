/*
 * Plays the part of a sound card under the caller's control: Advance has the attached mixer fill
 * the next frames at the end of the stored output, and TakeOutput hands that output over and
 * leaves it empty. One mutex guards the mixer pointer, the output and the recorded flags. It stays
 * held while the mixer works, so Detach cannot return in the middle of a mix.
 */
#include "platform/dsound/virtual_sound_device.h"

#include <utility>

#include "platform/dsound/sound_mixer.h"

VirtualSoundDevice::VirtualSoundDevice(int rate, int latency_frames)
    : rate_(rate), latency_(latency_frames) {}

bool VirtualSoundDevice::Attach(SoundMixer* mixer) {
    std::lock_guard<std::mutex> hold(mutex_);
    mixer_ = mixer;
    return true;
}

void VirtualSoundDevice::Detach() {
    std::lock_guard<std::mutex> hold(mutex_);
    mixer_ = nullptr;
}

bool VirtualSoundDevice::AcceptsCooperativeLevel(DWORD level) const {
    return refused_levels_.count(level) == 0;
}

bool VirtualSoundDevice::AcceptsPrimaryFormat(const WAVEFORMATEX& format) const {
    return refused_rates_.count(format.nSamplesPerSec) == 0;
}

bool VirtualSoundDevice::AcceptsBuffer(const DSBUFFERDESC& desc) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Recorded before the refusal is decided, so that refused requests are listed too.
    flags_.push_back(desc.dwFlags);
    if (failures_ > 0) {
        --failures_;
        return false;
    }
    return true;
}

void VirtualSoundDevice::Advance(int frames) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (frames <= 0) return;
    const size_t at = output_.size();
    // The new part is zero-filled, so an advance without a mixer adds silence.
    output_.resize(at + static_cast<size_t>(frames) * 2);
    if (mixer_) {
        mixer_->Mix(output_.data() + at, frames);
    }
}

void VirtualSoundDevice::LoseBuffers() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (mixer_) mixer_->LoseAll();
}

std::vector<DWORD> VirtualSoundDevice::RequestedBufferFlags() {
    std::lock_guard<std::mutex> hold(mutex_);
    return flags_;
}

std::vector<int16_t> VirtualSoundDevice::TakeOutput() {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::exchange(output_, {});
}

ScopedSoundDevice::ScopedSoundDevice(std::shared_ptr<SoundDevice> device)
    : previous_(CurrentSoundDeviceFactory()) {
    // The lambda holds its own reference, keeping the device alive while this factory is
    // installed.
    SetSoundDeviceFactory([device] { return device; });
}

ScopedSoundDevice::~ScopedSoundDevice() { SetSoundDeviceFactory(std::move(previous_)); }
