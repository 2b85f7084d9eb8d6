/*
 * Forwards scene sounds to the global sound system, each under the handle of its latest load or
 * playback. Both Play methods leave a sound that is still running alone; otherwise they try the
 * module path first and the language path when the handle comes back 0. If both fail, the handle
 * stays 0.
 */
#include "engine/sound/sound.h"

#include "engine/config/asset_paths.h"
#include "engine/sound/sound_system.h"

Sound::~Sound() { TheSoundSystem().Stop(handle_, 0); }

void Sound::Stop(int fade_ms) { TheSoundSystem().Stop(handle_, fade_ms); }

void Sound::Pause(int fade_ms) { TheSoundSystem().Pause(handle_, fade_ms); }

bool Sound::IsPlaying() { return TheSoundSystem().IsPlaying(handle_); }

void Sound::SetLoop(int start, int end) { TheSoundSystem().SetLoop(handle_, start, end); }

void Sound::SetVolume(int volume, int fade_ms) {
    TheSoundSystem().SetVolume(handle_, volume, fade_ms);
}

void SampleSound::Play() {
    SoundSystem& sound = TheSoundSystem();
    if (sound.IsPlaying(handle_)) return;
    handle_ = sound.PlaySample(WavPath(name_).c_str(), volume_, 0, 0);
    if (handle_ == 0) handle_ = sound.PlaySample(WavLanguagePath(name_).c_str(), volume_, 0, 0);
}

void SampleSound::Preload() {
    SoundSystem& sound = TheSoundSystem();
    // Stores the handle without starting playback; Play later asks for the sample by name again.
    handle_ = sound.LoadSample(WavPath(name_).c_str());
    if (handle_ == 0) handle_ = sound.LoadSample(WavLanguagePath(name_).c_str());
}

void StreamSound::Play() {
    SoundSystem& sound = TheSoundSystem();
    if (sound.IsPlaying(handle_)) return;
    handle_ = sound.PlayFileStream(WavPath(name_).c_str(), volume_, 0, 0, kReadAheadMs);
    if (handle_ == 0)
        handle_ = sound.PlayFileStream(WavLanguagePath(name_).c_str(), volume_, 0, 0, kReadAheadMs);
}
