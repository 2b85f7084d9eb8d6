#pragma once
// Sounds played one after another: each PlayNext starts the next one once
// the current one has ended.

#include <vector>

#include "engine/sound/sound.h"

class SoundSequence : public Sound {
  public:
    explicit SoundSequence(RefPtr<Sound> first);

    void Append(RefPtr<Sound> sound);
    // From the first sound again.
    void Play() override;
    void Preload() override;
    void PlayNext();

    int Index() const { return index_; }
    int Count() const { return static_cast<int>(sounds_.size()); }

  private:
    std::vector<RefPtr<Sound>> sounds_;
    int index_ = -1;
};
