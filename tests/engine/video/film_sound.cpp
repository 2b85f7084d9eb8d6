/*
 * Builds a sound system on a virtual device, installs it as the program's, and lets a test move
 * time on and collect the mix.
 */
#include "tests/engine/video/film_sound.h"

#include "engine/sound/direct_sound_system.h"
#include "platform/dsound/virtual_sound_device.h"

struct FilmSound::Parts {
    explicit Parts(VirtualFileSystem* files)
        : device(std::make_shared<VirtualSoundDevice>(44100, 441)),
          scope(device),
          sound(files, nullptr, 1, 100, 100, 0) {}
    // The order matters: scope is built from device, and sound, built last, goes first.
    std::shared_ptr<VirtualSoundDevice> device;
    ScopedSoundDevice scope;
    DirectSoundSystem sound;
};

FilmSound::FilmSound(VirtualFileSystem* files) : parts_(std::make_unique<Parts>(files)) {
    SetTheSoundSystem(&parts_->sound);
}

// Uninstalls the system before parts_ destroys it.
FilmSound::~FilmSound() { SetTheSoundSystem(nullptr); }

void FilmSound::AdvanceMs(int ms) { parts_->device->AdvanceMs(ms); }

std::vector<int16_t> FilmSound::TakeOutput() { return parts_->device->TakeOutput(); }
