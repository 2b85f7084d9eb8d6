#pragma once
// Pictures that show the frame a clock selects, and the animation that also
// plays a sound when its sequence reaches a step.

#include "engine/sound/sound.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/time_base.h"

class IndexedPicture : public Picture {
public:
    IndexedPicture(RefPtr<FrameSource> frames, RefPtr<TimeBase> clock);

    // The clock's current frame; a finished clock (-1) keeps the last one.
    int CurrentIndex();

    void Draw(POINT at) override;
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    void GetSize(int* width, int* height) override;
    bool IsReady() override;

    // Restarts the clock.
    void Start() override { clock_->Restart(); }
    bool IsFinished() override { return clock_->IsFinished(); }
    int GetFrameCount() override { return clock_->TotalSteps(); }
    int GetFrameIndex() override;

    const RefPtr<FrameSource>& Frames() const { return frames_; }
    const RefPtr<TimeBase>& Clock() const { return clock_; }

protected:
    RefPtr<Picture> Shown() { return frames_->GetFrame(CurrentIndex()); }

    RefPtr<FrameSource> frames_;
    RefPtr<TimeBase> clock_;
    int lastIndex_ = 0;
};

class AnimationPicture : public IndexedPicture {
public:
    using IndexedPicture::IndexedPicture;

    // The sound plays again each time the sequence reaches the step; with
    // preload it is loaded now.
    void SetSound(RefPtr<Sound> sound, int step, bool preload);
    void Draw(POINT at) override;

    const RefPtr<Sound>& GetSound() const { return sound_; }
    int SoundStep() const { return step_; }

private:
    RefPtr<Sound> sound_;
    int step_ = 0;
    int lastStep_ = -1;
};
