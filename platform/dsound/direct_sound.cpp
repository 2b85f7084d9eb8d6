/*
 * Creates the sound object and its buffers on top of a device and a mixer. DirectSoundCreate gets
 * the device from the installed factory, or from OpenSdlSoundDevice when none is set, and attaches
 * a mixer made for the device's rate. The sound object shares that mixer with its secondary
 * buffers and detaches the device when it is destroyed. A primary buffer needs SetCooperativeLevel
 * to have succeeded first, and changing its format needs at least DSSCL_PRIORITY.
 */
#include <mutex>

#include "platform/dsound/sound_device.h"
#include "platform/dsound/sound_mixer.h"

namespace {

std::mutex factory_mutex;
// Hold factory_mutex while using the returned reference. The local static is built on first use,
// so a call during static initialisation finds it ready.
SoundDeviceFactory& Factory() {
    static SoundDeviceFactory factory;
    return factory;
}

// The block size must agree with the other fields: 16-bit stereo needs 2 x 16 / 8 = 4.
// nAvgBytesPerSec and cbSize are not looked at.
bool IsPlayablePcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec >= 100 &&
           f.nSamplesPerSec <= 200000;
}

class DirectSoundObject;

// The primary buffer only carries the output format; the mixer always runs.
class PrimaryBuffer : public CountedComObject<IDirectSoundBuffer> {
  public:
    explicit PrimaryBuffer(DirectSoundObject* owner);
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (iid != IID_IDirectSoundBuffer) return DSERR_NOINTERFACE;
        // The pointer handed out carries its own reference, which the caller gives back with
        // Release.
        AddRef();
        *object = static_cast<IDirectSoundBuffer*>(this);
        return DS_OK;
    }
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> hold(mutex_);
        *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
        return DS_OK;
    }
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
        if (play) *play = 0;
        if (write) *write = 0;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) override {
        // With a null format the call only reports the size needed, and bytes is then ignored.
        if (format) {
            if (bytes < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
            std::lock_guard<std::mutex> hold(mutex_);
            *format = format_;
        }
        if (written) *written = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT GetVolume(LONG* volume) override {
        if (volume) *volume = 0;
        return DS_OK;
    }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT GetPan(LONG* pan) override {
        if (pan) *pan = 0;
        return DS_OK;
    }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) override {
        return DSERR_INVALIDCALL;
    }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        // Only looping play is accepted, which is why GetStatus can report PLAYING and LOOPING
        // together.
        if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> hold(mutex_);
        playing_ = true;
        return DS_OK;
    }
    HRESULT Stop() override {
        std::lock_guard<std::mutex> hold(mutex_);
        playing_ = false;
        return DS_OK;
    }
    HRESULT Restore() override { return DS_OK; }

  private:
    ~PrimaryBuffer() override;
    // A plain pointer kept valid by the reference taken in the constructor and dropped in the
    // destructor.
    DirectSoundObject* owner_;
    std::mutex mutex_;
    bool playing_ = false;
    // Stereo 16-bit at 22050 Hz until SetFormat succeeds: 4 bytes a frame, so 88200 bytes a
    // second.
    WAVEFORMATEX format_{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
};

class DirectSoundObject : public CountedComObject<IDirectSound> {
  public:
    DirectSoundObject(std::shared_ptr<SoundDevice> device, std::shared_ptr<SoundMixer> mixer)
        : device_(std::move(device)), mixer_(std::move(mixer)) {}

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, LPDIRECTSOUNDBUFFER* buffer,
                              void* outer) override {
        if (!desc || !buffer || outer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // The primary buffer takes no size or format here; its format is changed later through
            // SetFormat.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            // Level 0 means that no SetCooperativeLevel call has succeeded yet.
            if (Level() == 0) return DSERR_PRIOLEVELNEEDED;
            *buffer = new PrimaryBuffer(this);
            return DS_OK;
        }
        if (!device_->AcceptsBuffer(*desc)) return DSERR_ALLOCATED;
        if (!desc->lpwfxFormat || !IsPlayablePcm(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
        const DWORD bytes = desc->dwBufferBytes;
        // The size must be whole frames: 1002 bytes of 16-bit stereo leave a remainder of 2 and
        // are refused. The format check above has to come first, as it rules out a block size of 0
        // in this division.
        if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes % desc->lpwfxFormat->nBlockAlign)
            return DSERR_INVALIDPARAM;
        *buffer = new MixerBuffer(mixer_, *desc->lpwfxFormat, bytes, desc->dwFlags,
                                  device_->LatencyFrames());
        return DS_OK;
    }

    HRESULT GetCaps(DSCAPS* caps) override {
        if (!caps) return DSERR_INVALIDPARAM;
        caps->dwSize = sizeof(DSCAPS);
        caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                        DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO |
                        DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT |
                        (device_->IsEmulated() ? DSCAPS_EMULDRIVER : 0);
        // These two rates repeat the limits in IsPlayablePcm and must change together with them.
        caps->dwMinSecondarySampleRate = 100;
        caps->dwMaxSecondarySampleRate = 200000;
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_EXCLUSIVE) return DSERR_INVALIDPARAM;
        if (!device_->AcceptsCooperativeLevel(level)) return DSERR_ALLOCATED;
        std::lock_guard<std::mutex> hold(mutex_);
        level_ = level;
        // The window's program holds the focus or not; without a window
        // there is no focus to follow.
        mixer_->SetFollowsFocus(window != nullptr);
        return DS_OK;
    }

    // Takes mutex_, which is not recursive, so it must not be called with that mutex held.
    DWORD Level() {
        std::lock_guard<std::mutex> hold(mutex_);
        return level_;
    }
    SoundDevice& Device() { return *device_; }

  private:
    // Runs before the members are destroyed, so the mixer whose raw pointer went to Attach still
    // exists while the device lets go of it.
    ~DirectSoundObject() override { device_->Detach(); }
    std::shared_ptr<SoundDevice> device_;
    std::shared_ptr<SoundMixer> mixer_;
    std::mutex mutex_;
    DWORD level_ = 0;
};

// Defined down here because the owner's class is still incomplete where PrimaryBuffer is declared.
PrimaryBuffer::PrimaryBuffer(DirectSoundObject* owner) : owner_(owner) { owner_->AddRef(); }
PrimaryBuffer::~PrimaryBuffer() { owner_->Release(); }

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!format) return DSERR_INVALIDPARAM;
    // The owner's level is read before this buffer's own mutex is taken, so the two locks are not
    // held together.
    if (owner_->Level() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!IsPlayablePcm(*format) || !owner_->Device().AcceptsPrimaryFormat(*format))
        return DSERR_BADFORMAT;
    std::lock_guard<std::mutex> hold(mutex_);
    format_ = *format;
    // No extra format bytes are stored after the structure, so the kept copy must not announce
    // any.
    format_.cbSize = 0;
    return DS_OK;
}

}  // namespace

void SetSoundDeviceFactory(SoundDeviceFactory factory) {
    std::lock_guard<std::mutex> hold(factory_mutex);
    Factory() = std::move(factory);
}

SoundDeviceFactory CurrentSoundDeviceFactory() {
    std::lock_guard<std::mutex> hold(factory_mutex);
    return Factory();
}

HRESULT DirectSoundCreate(const GUID* guid, LPDIRECTSOUND* sound, void* outer) {
    if (!sound || outer || guid) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    SoundDeviceFactory factory;
    {
        std::lock_guard<std::mutex> hold(factory_mutex);
        // Copied under the lock and called after it is released, so a factory that itself sets or
        // reads the current factory does not deadlock.
        factory = Factory();
    }
    std::shared_ptr<SoundDevice> device = factory ? factory() : OpenSdlSoundDevice();
    if (!device) return DSERR_NODRIVER;
    auto mixer = std::make_shared<SoundMixer>(device->Rate());
    // On failure the local shared pointers drop the device and the mixer, and the caller's pointer
    // stays null.
    if (!device->Attach(mixer.get())) return DSERR_NODRIVER;
    *sound = new DirectSoundObject(std::move(device), std::move(mixer));
    return DS_OK;
}
