/*
 * Steps through a list of sounds with an index that stands at -1 before the first.
 */
#include "activities/learning/frog_arithmetic/sound_sequence.h"

SoundSequence::SoundSequence(RefPtr<Sound> first) : Sound("", 100) {
    if (first) sounds_.push_back(std::move(first));
}

void SoundSequence::Append(RefPtr<Sound> sound) {
    // Null sounds are left out, so Preload and PlayNext need no test.
    if (sound) sounds_.push_back(std::move(sound));
}

void SoundSequence::Play() {
    index_ = -1;
    Stop(0);
    PlayNext();
}

void SoundSequence::Preload() {
    for (const RefPtr<Sound>& sound : sounds_) sound->Preload();
}

void SoundSequence::PlayNext() {
    // An empty list ends here too, as -1 >= -1.
    if (index_ >= Count() - 1 || IsPlaying()) return;
    ++index_;
    Sound& sound = *sounds_[static_cast<size_t>(index_)];
    sound.Play();
    handle_ = sound.Handle();
}
