#pragma once
// Where the mix goes. DirectSoundCreate asks the installed factory for a
// device (SDL audio unless a test installed another); a device pulls the
// mix from the mixer it is attached to, on its own thread or when a test
// says so, and tells the rules DirectSound applies on top of it.

#include <functional>
#include <memory>

#include "platform/dsound/dsound.h"

class SoundMixer;

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;

    // Output frames per second; the mix is always 16-bit stereo.
    virtual int Rate() const = 0;
    // Frames the device takes from the mixer at once: the write cursor runs
    // this far ahead of the play cursor.
    virtual int LatencyFrames() const = 0;
    // Starts pulling the mix; false when the device cannot run.
    virtual bool Attach(SoundMixer* mixer) = 0;
    // Stops pulling; once it returns the mixer is not called again.
    virtual void Detach() = 0;

    virtual bool IsEmulated() const { return false; }
    virtual bool AcceptsCooperativeLevel(DWORD /*level*/) const { return true; }
    virtual bool AcceptsPrimaryFormat(const WAVEFORMATEX& /*format*/) const { return true; }
    // Asked before every secondary buffer is made.
    virtual bool AcceptsBuffer(const DSBUFFERDESC& /*desc*/) { return true; }
};

// Gives the device for the next DirectSoundCreate, or null for "no device".
using SoundDeviceFactory = std::function<std::shared_ptr<SoundDevice>()>;
// An empty factory restores the SDL audio device.
void SetSoundDeviceFactory(SoundDeviceFactory factory);
SoundDeviceFactory CurrentSoundDeviceFactory();

// The SDL audio device at 44100 Hz (SDL_AUDIODRIVER chooses the driver;
// "disk" records the mix to SDL_DISKAUDIOFILE). Null when SDL has no device.
std::shared_ptr<SoundDevice> OpenSdlSoundDevice();
